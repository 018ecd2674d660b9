// The instrument formats: UniDat block files and "NNN (Spek)" spectra.
#pragma once

#include <string>

#include "model/curves.h"

// Walks the block headers from the start to the end of the file: 0 when
// all are valid (blocks then holds their number), -2 for a short or bad
// header (also one without all fixed fields, with a type code outside 0..7
// or with data past the end of the file) and for a file larger than 128
// blocks of 16383 points can be, -6 for no such file or one that cannot
// be read (a pipe, a device).
int CheckUniDat(const std::string& diskName, int& blocks);
// The type detection's test: true when the block headers from the start to
// the end of the file carry a UniDat length and magic (a defective block
// is left to the reader to refuse).
bool IsUniDatFile(const std::string& diskName);
// The readers; each appends curves or returns why it cannot.
// For UniDat, "Kurvenanzahl:" 0 or 1 reads every block, a higher number
// only that block ("Kein Block N im UNI-File!" when the file has fewer).
ReadResult ReadUniDatFile(const std::string& diskName, bool wasEmpty);
ReadResult ReadSpectrumFile(const std::string& diskName, bool wasEmpty);

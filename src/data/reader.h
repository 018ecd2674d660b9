// Reading data files into the curve table: the reader options, the
// "Einlesen" command, the load flow, type detection, the column text reader
// and the flat binary reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/readeroptions.h"

// Bytes per value of the binary types 1..8, 0 for the others.
int BytesPerValue(int fileType);

// X + X error + curves x (Y + Y error) with the current options.
int ValuesPerPoint();

// "Einlesen..." (F3): the options dialog, then the load.
void LoadCommand();
// Reads loadName with the current options, shows a failure once, and
// updates the screen (a full redraw into an empty table, else only the new
// curves onto the existing axes).
void LoadDataFile();
// The reading alone, without notice, message or drawing: sets errorCode
// and errorText of the curve table; the table is unchanged on failure.
// wasEmpty tells whether new curves need converting to display units.
bool ReadDataFile(bool wasEmpty);
// Sets config.fileType from the content of the file and returns it.
int DetectFileType(const std::string& name);
// MESS007 -> MESS008, A9B -> A10B, X99 -> X100; no digits: unchanged.
void NextFileName(std::string& name);
// A data line yields its first `needed` numbers into values; false for
// every other line (headers, comments, bad tokens, too few numbers).
bool ParseDataLine(std::string_view line, float* values, int needed);

// The readers behind ReadDataFile; each appends curves or sets the error.
bool ReadTextFile(const std::string& diskName, bool wasEmpty);
bool ReadBinaryFile(const std::string& diskName, bool wasEmpty);

// Decoding of the binary number formats (p points at the value's bytes).
long double DecodeReal48(const uint8_t* p);
long double DecodeExtended(const uint8_t* p);

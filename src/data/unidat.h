// The instrument formats: UniDat block files and "NNN (Spek)" spectra.
#pragma once

#include <string>

// True when every block of the file has a valid UniDat header.
bool IsUniDatFile(const std::string& diskName);
// The readers; each appends curves or sets the error of the curve table.
bool ReadUniDatFile(const std::string& diskName, bool wasEmpty);
bool ReadSpectrumFile(const std::string& diskName, bool wasEmpty);

// The load of one fuzzed data file with the reader options taken from the
// first bytes, shared by the data file targets.
#pragma once

#include "fuzz_world.h"

// Options byte: bit 0 with X, bit 1 X errors, bit 2 Y errors, bit 3 sort,
// bit 4 a second load onto the first one; the next byte gives the number
// of curves per file. Returns false when too short to hold the options.
inline bool FuzzLoad(const uint8_t* data, size_t size, int fileType, const char* extension)
{
    if (size < 2)
        return false;
    FuzzStartOnce(true);
    FuzzResetWorld();
    const uint8_t options = data[0];
    readerOptions.withX = options & 1;
    readerOptions.withXErrors = options & 2;
    readerOptions.withYErrors = options & 4;
    readerOptions.autoSort = options & 8;
    config.curvesPerFile = static_cast<int16_t>(1 + data[1] % 128);
    config.fileType = static_cast<uint8_t>(fileType);
    config.autoDetect = false;
    FuzzWriteFile(std::string("input.") + extension, data + 2, size - 2);
    baseName = "input";
    config.extension = extension;
    try {
        FuzzCheckResult(ReadDataFile(curveTable.curveCount == 0));
        FuzzCheckTable();
        if (options & 16) {
            FuzzCheckResult(ReadDataFile(curveTable.curveCount == 0));
            FuzzCheckTable();
        }
    } catch (const FuzzScriptUsedUp&) {}
    return true;
}

// The options of the reader that are not saved, and the name to load.
#pragma once

#include <cstdint>
#include <string>

struct ReaderOptions {
    bool withX = true;        // "Mit X-Werten:"
    bool withXErrors = false; // "X-Fehlerbalken:"
    bool withYErrors = false; // "Y-Fehlerbalken:"
    bool autoSort = true;     // "Auto-Sort:"
};

// The options of the "Einlesen" dialog that are not saved. The saved ones
// live in the configuration block, where the dialog edits them in place:
// config.fileType ("Datei-Typ:", 0..11), config.curvesPerFile
// ("Kurvenanzahl:"), config.autoDetect ("Auto-Detekt:") and
// config.searchMask ("Such-Maske:"). Written by the dialog, the command
// line switches and the readers of instrument files (which set withX and
// the error flags to their own layout); read by every reader and by
// AllocateCurves (withX). loadName is the name the user typed or picked (at
// most 79 characters, code page 437), which LoadDataFile splits into
// directory, baseName and extension. ResetReaderOptions gives both their
// start values.
extern ReaderOptions readerOptions;
extern std::string loadName;

void ResetReaderOptions();

// The file types of "Datei-Typ:".
enum class FileType : uint8_t {
    Text = 0,
    Byte,
    Word,
    Integer,
    LongInteger,
    Real,
    Single,
    Double,
    Extended,
    UniDat,
    Spectrum,
    Graphic
};

// The failures of a load beyond those of AllocateCurves, as the result the
// readers return.
#pragma once

#include <string>

#include "model/curves.h"

class DataFile;

enum class ReadError {
    ReadFailure, // 5 "Auslesefehler in Zeile N": the file could not be read on
    Missing,     // 7 "<name>  existiert nicht!"
    Refused,     // 8 "Datei wurde nicht eingelesen!"
    OpenFailure, // 9 the system's text of why the file cannot be opened or read
    //   ("Lesefehler von Diskette/Platte" for a pipe or a device)
    NotFiniteLine,  // 9 a text value no single can hold
    NotFinitePoint, // 9 a binary value no single can hold (NaN, infinite, too large)
    NoValues,       // 9 the options give no value per point
    BadCurveCount,  // 9 a negative "Kurvenanzahl:"
    NoSuchBlock,    // 9 "Kurvenanzahl:" names a block behind the last of a UniDat file
};

// The code and text of a failure; number is the line, point or error number
// the text names.
ReadResult ReadErrorOf(ReadError kind, long number, const std::string& name = std::string());

// The checks both column readers (text and binary) make before they read:
// a curve count and values per point the options allow, and the file open
// as a regular file. Code 0 when the reader may go on.
ReadResult OpenColumnFile(const std::string& diskName, DataFile& file);

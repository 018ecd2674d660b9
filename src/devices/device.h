// What every output device gives the output command: its result code, the
// names it writes to, and what its run reports back.
#pragma once

#include <cstdint>
#include <string>

// The devices' result codes, as the output command shows them behind
// "Grafik-Fehler: ". The numbers are the graphics library's error codes.
enum class DeviceResult : int16_t {
    Ok = 0,
    FontNotFound = 8,
    NoMemory = 9,
    NotOpened = 11,
    CannotCreate = 12,
    InvalidFont = 13,
    BadTextSize = 14,
};

// The stroke font loader's code (0, 8 or 13) as a device result.
inline DeviceResult FontLoadResult(int code) { return static_cast<DeviceResult>(code); }

// Where one output goes.
struct OutputTarget {
    std::string full;  // code page 437, as the user sees it
    std::string title; // the name without directory (PostScript's header)
    std::string disk;  // UTF-8, the file the device opens
};

// What a device run reports: the device result, a failed write (the
// partial file stays), and the printer's conversion code (0, 1, or 101 a
// failed write). A run that writes its file whole gives the failed write's
// error number (as ErrorText knows them) in writeError, 0 otherwise.
struct RunOutcome {
    DeviceResult result = DeviceResult::Ok;
    bool writeFailed = false;
    int conversion = 0;
    int writeError = 0;
    // A chosen stroke font that could not be loaded (the texts went on in
    // font 1) and the loader's code for it (8 missing, 13 invalid); 0 none.
    int missingFont = 0;
    int missingFontCode = 0;
};

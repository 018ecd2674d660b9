// Reading data files into the curve table: the reader options, the
// "Einlesen" command, the load flow, type detection, the column text reader
// and the flat binary reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/curves.h"
#include "model/readeroptions.h"
#include "ui/menu.h"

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
// The reading alone, without notice, message or drawing: returns the code
// and text of a failure; the table is unchanged on failure.
// wasEmpty tells whether new curves need converting to display units.
ReadResult ReadDataFile(bool wasEmpty);
// Sets config.fileType from the content of the file and returns it.
int DetectFileType(const std::string& name);
// MESS007 -> MESS008, A9B -> A10B, X99 -> X100; no digits: unchanged.
void NextFileName(std::string& name);
// A data line yields its first `needed` numbers into values; false for
// every other line (headers, comments, bad tokens, too few numbers).
bool ParseDataLine(std::string_view line, float* values, int needed);

// A data file opened for reading. Opening never waits (a pipe without a
// writer, a device) and holds only regular files, so that no reader blocks
// for good or runs on through an endless device.
class DataFile {
public:
    DataFile() = default;
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;
    ~DataFile();
    // 0, or the error number (as ErrorText knows them) of why the file
    // cannot be read: the system's reason, 100 for what is no regular file.
    int Open(const std::string& diskName);
    int Fd() const { return fd_; }
    long long Size() const { return size_; }
    // Up to n bytes from offset on (fewer only at the end of the file);
    // -1 on a read error.
    long long ReadAt(long long offset, void* buffer, size_t n) const;

private:
    int fd_ = -1;
    long long size_ = 0;
};
// The error number for a name that is there but is no regular file.
constexpr int kNotReadable = 100;

// The readers behind ReadDataFile; each appends curves or returns why it cannot.
ReadResult ReadTextFile(const std::string& diskName, bool wasEmpty);
ReadResult ReadBinaryFile(const std::string& diskName, bool wasEmpty);

// Decoding of the binary number formats (p points at the value's bytes).
long double DecodeReal48(const uint8_t* p);
long double DecodeExtended(const uint8_t* p);

// The rows of the "Einlesen" dialog as the runner sees them (the README's glossary).
std::vector<RowView> LoadRowViews();

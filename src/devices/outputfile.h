// The buffered output file of the devices: bytes and fixed-point numbers
// written without streams, and the first write error remembered so that a
// full disk stops the output instead of the program.
#pragma once

#include <string>
#include <string_view>

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() { Close(); }

    // Creates (or truncates) the file; diskName is the name on disk. A pipe
    // or device is opened and written without blocking for good.
    bool Open(const std::string& diskName);
    bool IsOpen() const { return fd_ >= 0; }
    // Once a write has failed, nothing more is written.
    bool Failed() const { return failed_; }
    // The errno of the failed open or write, 0 when none failed.
    int Error() const { return error_; }

    void Put(std::string_view text);
    void Put(char c)
    {
        if (used_ == sizeof(buffer_))
            Flush();
        buffer_[used_++] = c;
    }
    // value with exactly three decimals, no blanks ("12.000", "-0.250").
    void PutFixed3(double value);
    void PutFixed4(double value);
    void PutInt(long value);
    // Writes the rest and closes; false when any write failed.
    bool Close();

private:
    void Flush();
    void Write(const char* data, size_t size);

    int fd_ = -1;
    bool failed_ = false;
    int error_ = 0;
    size_t used_ = 0;
    char buffer_[1 << 16];
};

// The errno of the last failed write of any output file since
// ClearOutputFailure (0: none), so that a command can name the reason.
int LastOutputFailure();
void ClearOutputFailure();

// The text of a number with three decimals, as PutFixed3 writes it.
std::string Fixed3(double value);
// The same with 0..9 decimals.
std::string Fixed(double value, int decimals);
// Nearest integer, halves away from zero (as the devices round sizes).
long Nearest(double value);

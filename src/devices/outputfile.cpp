// The buffered output file of the devices.
#include "devices/outputfile.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "data/filewrite.h"

namespace {

// Shared by every OutputFile. A failed write or close sets it, a failed open does not, and a later
// successful file leaves it standing until ClearOutputFailure.
int lastFailure = 0;

// Appends the digits of a non-negative integer to out; returns the length.
int Digits(unsigned long long value, char* out)
{
    char reversed[24];
    int n = 0;
    // Digits come lowest first, and the loop runs at least once so that 0 still gives "0".
    do {
        reversed[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = 0; i < n; ++i)
        out[i] = reversed[n - 1 - i];
    return n;
}

// value in fixed point with the given decimals (at most 9), halves away
// from zero; no sign when the written value is zero.
int FormatFixed(double value, int decimals, char* out)
{
    static const double kPowers[10] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    int n = 0;
    if (!std::isfinite(value))
        value = 0.0;
    const unsigned long long unit = static_cast<unsigned long long>(kPowers[decimals]);
    const double scaled = std::round(std::fabs(value) * kPowers[decimals]);
    // The cap keeps the cast in range and the number at 18 digits; with three decimals, 1e15 or
    // more is written as 999999999999999.999.
    const unsigned long long units = scaled < 1e18 ? static_cast<unsigned long long>(scaled) : 999999999999999999ULL;
    // Tested after rounding: -0.0004 with three decimals has 0 units and is written "0.000".
    if (value < 0 && units != 0)
        out[n++] = '-';
    n += Digits(units / unit, out + n);
    if (decimals > 0) {
        out[n++] = '.';
        unsigned long long frac = units % unit;
        // Filled from the right so that leading zeros survive: 0.005 leaves frac 5, written "005".
        for (int i = decimals - 1; i >= 0; --i) {
            out[n + i] = static_cast<char>('0' + frac % 10);
            frac /= 10;
        }
        n += decimals;
    }
    return n;
}

int FormatFixed3(double value, char* out) { return FormatFixed(value, 3, out); }

} // namespace

int LastOutputFailure() { return lastFailure; }

void ClearOutputFailure() { lastFailure = 0; }

long Nearest(double value) { return std::lround(value); }

std::string Fixed3(double value) { return Fixed(value, 3); }

std::string Fixed(double value, int decimals)
{
    char text[48];
    // The clamp keeps the index inside the ten entries of kPowers.
    if (decimals < 0)
        decimals = 0;
    if (decimals > 9)
        decimals = 9;
    return std::string(text, static_cast<size_t>(FormatFixed(value, decimals, text)));
}

bool OutputFile::Open(const std::string& diskName)
{
    Close();
    failed_ = false;
    used_ = 0;
    error_ = 0;
    fd_ = OpenDirectOutput(diskName);
    if (fd_ < 0)
        error_ = errno;
    return fd_ >= 0;
}

void OutputFile::Write(const char* data, size_t size)
{
    // Output after a failure is dropped, so error_ keeps the first errno.
    if (fd_ < 0 || failed_)
        return;
    error_ = WriteFully(fd_, data, size);
    if (error_ != 0) {
        failed_ = true;
        lastFailure = error_;
    }
}

void OutputFile::Flush()
{
    if (used_ == 0)
        return;
    Write(buffer_, used_);
    // Emptied even when the write failed, because the number writers and Put(char) go on filling
    // the buffer without checking failed_.
    used_ = 0;
}

void OutputFile::Put(std::string_view text)
{
    if (failed_)
        return;
    if (used_ + text.size() > sizeof(buffer_))
        Flush();
    // The flush above has already emptied the buffer, so writing directly keeps the bytes in
    // order.
    if (text.size() > sizeof(buffer_)) {
        Write(text.data(), text.size());
        return;
    }
    std::memcpy(buffer_ + used_, text.data(), text.size());
    used_ += text.size();
}

void OutputFile::PutFixed3(double value)
{
    // A formatted number takes at most 20 characters: sign, 18 digits and point.
    if (used_ + 40 > sizeof(buffer_))
        Flush();
    used_ += static_cast<size_t>(FormatFixed3(value, buffer_ + used_));
}

void OutputFile::PutFixed4(double value)
{
    if (used_ + 40 > sizeof(buffer_))
        Flush();
    used_ += static_cast<size_t>(FormatFixed(value, 4, buffer_ + used_));
}

void OutputFile::PutInt(long value)
{
    if (used_ + 24 > sizeof(buffer_))
        Flush();
    if (value < 0) {
        buffer_[used_++] = '-';
        // Adding 1 before negating avoids overflow for the smallest long; -5 becomes 4, then 5.
        used_ += static_cast<size_t>(Digits(static_cast<unsigned long long>(-(value + 1)) + 1, buffer_ + used_));
    } else {
        used_ += static_cast<size_t>(Digits(static_cast<unsigned long long>(value), buffer_ + used_));
    }
}

bool OutputFile::Close()
{
    // A repeated call, such as the destructor's, returns the same result. After a failed Open this
    // is true, so Open's own result must be checked.
    if (fd_ < 0)
        return !failed_;
    Flush();
    // The descriptor is closed even after a failed write, but the earlier error is kept.
    if (::close(fd_) != 0 && !failed_) {
        failed_ = true;
        error_ = errno;
        lastFailure = error_;
    }
    fd_ = -1;
    return !failed_;
}

// The column text reader: line splitting (CR LF, LF, Ctrl-Z), the number
// tokens of a data line, and the two passes that count and then fill.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <unistd.h>
#include <vector>

#include "data/handout.h"
#include "data/reader.h"
#include "data/readerror.h"
#include "model/curves.h"

#include "model/config.h"

namespace {

// The fifteen number characters: "+-.0123456789Ee".
struct NumberCharTable {
    bool is[256] = {};
    constexpr NumberCharTable()
    {
        for (const char c : std::string_view("+-.0123456789Ee"))
            is[static_cast<unsigned char>(c)] = true;
    }
};
constexpr NumberCharTable kNumberChars;

inline bool IsNumber(char c) { return kNumberChars.is[static_cast<unsigned char>(c)]; }

// The longest line the reader looks at; the rest of a longer line is
// skipped. Far above 255 characters, so that a
// file with 128 curves (some 1500 characters a line) can be read at all.
constexpr size_t kMaxLine = 65535;

// One token to a value: optional sign, digits with an optional point,
// optional exponent; anything else (a second sign or point, a dangling
// exponent) fails. Values beyond the double range but inside the 80-bit
// range are taken (they become infinite as singles, which the caller
// refuses); values beyond even that fail the token.
bool ConvertToken(const char* begin, const char* end, float& value, bool& finite)
{
    const char* p = begin;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p == end || *p == '+' || *p == '-')
        return false;
    double d = 0.0;
    const auto result = std::from_chars(p, end, d, std::chars_format::general);
    if (result.ptr != end)
        return false;
    if (result.ec == std::errc()) {
        const float f = static_cast<float>(negative ? -d : d);
        finite = std::isfinite(f);
        value = f;
        return true;
    }
    if (result.ec != std::errc::result_out_of_range)
        return false;
    // Outside the double range: look again in extended precision.
    std::string text(p, end);
    errno = 0;
    char* stop = nullptr;
    const long double e = std::strtold(text.c_str(), &stop);
    if (stop != text.c_str() + text.size())
        return false;
    if (errno == ERANGE && (std::isinf(e) || e == 0.0L)) {
        // Beyond the 80-bit range in either direction.
        if (std::isinf(e))
            return false;
    }
    const float f = static_cast<float>(negative ? -e : e);
    finite = std::isfinite(f);
    value = f;
    return true;
}

// Splits a file into lines, reading it in large blocks. A line ends at
// CR LF, at a lone LF or at a lone CR; a Ctrl-Z ends the file. A line that
// runs across two blocks is put together in `partial_`.
class LineSource {
public:
    explicit LineSource(int fd) : fd_(fd), buffer_(kBlock + 1) {}

    // The next line (its first kMaxLine characters); false at the end or
    // after a read error (Failed() tells which). The view lives until the
    // next call, and the character behind it is never a number character
    // (a line end or a NUL), so token scans need no bounds check.
    bool Next(std::string_view& line)
    {
        for (;;) {
            if (pos_ < fill_) {
                if (skipLf_) {
                    skipLf_ = false;
                    if (buffer_[pos_] == '\n') {
                        ++pos_;
                        continue;
                    }
                }
                const char* start = buffer_.data() + pos_;
                const size_t avail = fill_ - pos_;
                const char* lf = static_cast<const char*>(std::memchr(start, '\n', avail));
                const size_t span = lf ? static_cast<size_t>(lf - start) : avail;
                const char* cr = static_cast<const char*>(std::memchr(start, '\r', span));
                const char* stop = cr ? cr : lf;
                if (stop != nullptr) {
                    const size_t len = static_cast<size_t>(stop - start);
                    pos_ += len + 1;
                    if (*stop == '\r') {
                        if (pos_ < fill_) {
                            if (buffer_[pos_] == '\n')
                                ++pos_;
                        } else {
                            skipLf_ = true;
                        }
                    }
                    if (inPartial_) {
                        inPartial_ = false;
                        Append(start, len);
                        line = partial_;
                    } else {
                        if (len > kMaxLine) {
                            // Cut: the copy ends in a NUL like every line.
                            partial_.assign(start, kMaxLine);
                            line = partial_;
                        } else {
                            line = std::string_view(start, len);
                        }
                    }
                    return true;
                }
                if (!inPartial_) {
                    partial_.clear();
                    inPartial_ = true;
                }
                Append(start, avail);
                pos_ = fill_;
            }
            if (eof_) {
                if (inPartial_) {
                    inPartial_ = false;
                    line = partial_;
                    return true;
                }
                return false;
            }
            if (!Refill())
                return false;
        }
    }

    bool Failed() const { return failed_; }

private:
    static constexpr size_t kBlock = 1 << 20;

    void Append(const char* start, size_t len)
    {
        const size_t room = kMaxLine - partial_.size();
        partial_.append(start, len < room ? len : room);
    }

    bool Refill()
    {
        pos_ = fill_ = 0;
        for (;;) {
            const ssize_t got = ::read(fd_, buffer_.data(), kBlock);
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                failed_ = true;
                return false;
            }
            if (got == 0) {
                eof_ = true;
                return true;
            }
            fill_ = static_cast<size_t>(got);
            const void* ctrlZ = std::memchr(buffer_.data(), 0x1A, fill_);
            if (ctrlZ != nullptr) {
                fill_ = static_cast<size_t>(static_cast<const char*>(ctrlZ) - buffer_.data());
                eof_ = true;
            }
            buffer_[fill_] = '\n'; // the last line's end when the file has none
            return true;
        }
    }

    int fd_;
    std::vector<char> buffer_;
    size_t pos_ = 0, fill_ = 0;
    bool eof_ = false;
    bool failed_ = false;
    bool skipLf_ = false;    // the last line ended in a CR at the block's end
    bool inPartial_ = false; // a line is being put together in partial_
    std::string partial_;
};

// The core of ParseDataLine; also reports whether every value is finite
// as a single.
// Powers of ten a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

enum class Token { Value, Bad, Slow };

inline bool IsDigit(char c) { return static_cast<unsigned>(c - '0') < 10; }

// The common token of measured data in one pass: at most 15 digits and a
// power of ten up to 22, where one multiplication or division of exact
// doubles gives the correctly rounded value (the same as the general
// conversion). Anything else is Slow and goes to ConvertToken. p is moved
// behind the token on Value and Bad. The character behind the line is no
// number character, so the scans stop there by themselves.
inline Token FastToken(const char*& p, float& value)
{
    const char* q = p;
    const bool negative = *q == '-';
    if (*q == '+' || *q == '-')
        ++q;
    uint64_t mantissa = 0;
    const char* first = q;
    while (IsDigit(*q)) {
        mantissa = mantissa * 10 + static_cast<unsigned>(*q - '0');
        ++q;
    }
    long digits = q - first;
    int exponent = 0;
    if (*q == '.') {
        ++q;
        const char* fraction = q;
        while (IsDigit(*q)) {
            mantissa = mantissa * 10 + static_cast<unsigned>(*q - '0');
            ++q;
        }
        exponent = -static_cast<int>(q - fraction);
        digits -= exponent;
    }
    if (digits > 15)
        return Token::Slow;
    bool bad = digits == 0;
    if (!bad && (*q == 'E' || *q == 'e')) {
        ++q;
        const bool negativeExponent = *q == '-';
        if (*q == '+' || *q == '-')
            ++q;
        const char* start = q;
        int e = 0;
        while (IsDigit(*q)) {
            if (e < 100000)
                e = e * 10 + (*q - '0');
            ++q;
        }
        bad = q == start;
        exponent += negativeExponent ? -e : e;
    }
    if (bad || IsNumber(*q)) {
        // No digits, a dangling exponent, a second sign or point.
        while (IsNumber(*q))
            ++q;
        p = q;
        return Token::Bad;
    }
    double d = static_cast<double>(mantissa);
    if (mantissa != 0) {
        if (exponent < -22 || exponent > 22)
            return Token::Slow;
        d = exponent < 0 ? d / kExactPowers[-exponent] : d * kExactPowers[exponent];
    }
    value = static_cast<float>(negative ? -d : d);
    p = q;
    return Token::Value;
}

// A data line whose character behind its end is no number character.
bool ParseLine(std::string_view line, float* values, int needed, bool& allFinite)
{
    const char* p = line.data();
    const char* end = p + line.size();
    while (p < end && *p == ' ')
        ++p;
    if (p == end || !IsNumber(*p) || *p == 'E' || *p == 'e')
        return false;
    allFinite = true;
    for (int got = 0; got < needed; ++got) {
        while (p < end && !IsNumber(*p))
            ++p;
        if (p == end)
            return false;
        const Token kind = FastToken(p, values[got]);
        if (kind == Token::Value)
            continue;
        if (kind == Token::Bad)
            return false;
        const char* start = p;
        while (IsNumber(*p))
            ++p;
        bool finite = true;
        if (!ConvertToken(start, p, values[got], finite))
            return false;
        allFinite = allFinite && finite;
    }
    return true;
}

// The values of pass one, uninitialised until a line fills them.
class KeptValues {
public:
    bool Reserve(size_t n)
    {
        float* fresh = new (std::nothrow) float[n];
        if (fresh == nullptr)
            return false;
        if (used_ > 0)
            std::memcpy(fresh, data_.get(), used_ * sizeof(float));
        data_.reset(fresh);
        capacity_ = n;
        return true;
    }
    // Room for n values behind those taken; nullptr when memory runs out.
    float* Room(size_t n)
    {
        if (used_ + n > capacity_ && !Reserve(2 * capacity_ + n))
            return nullptr;
        return data_.get() + used_;
    }
    void Take(size_t n) { used_ += n; }
    const float* Data() const { return data_.get(); }

private:
    std::unique_ptr<float[]> data_;
    size_t used_ = 0, capacity_ = 0;
};

} // namespace

bool ParseDataLine(std::string_view line, float* values, int needed)
{
    bool allFinite = true;
    const std::string copy(line); // ends in a NUL
    return ParseLine(copy, values, needed, allFinite);
}

ReadResult ReadTextFile(const std::string& diskName, bool wasEmpty)
{
    CurveTable& t = curveTable;
    DataFile file;
    if (ReadResult refused = OpenColumnFile(diskName, file); refused.code != 0)
        return refused;
    const int k = config.curvesPerFile;
    const int perPoint = ValuesPerPoint();
    const int fd = file.Fd();
    // Pass one reads every line once and keeps the values of the data
    // lines that can still be used; pass two only hands them out.
    // Room for every value a file of this size can hold in usable lines
    // (each value takes at least two characters), so that it rarely moves.
    size_t expected = static_cast<size_t>(perPoint) * 64;
    if (file.Size() > 0) {
        const size_t most = static_cast<size_t>(perPoint) * (kMaxPoints + 1);
        expected = std::min(most, static_cast<size_t>(file.Size()) / 2 + static_cast<size_t>(perPoint));
    }
    KeptValues kept;
    if (!kept.Reserve(expected)) {
        return {4, "Kein Platz im Hauptspeicher"};
    }
    LineSource source(fd);
    std::string_view line;
    int32_t lines = 0;
    int32_t dataLines = 0;
    int32_t firstBadLine = 0;
    bool first = true;
    while (source.Next(line)) {
        ++lines;
        if (first) {
            first = false;
            // A UTF-8 byte order mark in front of the first line is no text.
            if (line.size() >= 3 && line.substr(0, 3) == "\xEF\xBB\xBF")
                line.remove_prefix(3);
        }
        // The values go straight behind those kept so far; a line that
        // is no data line, or one past the limit, gives its room back.
        float* room = kept.Room(static_cast<size_t>(perPoint));
        if (room == nullptr) {
            return {4, "Kein Platz im Hauptspeicher"};
        }
        bool allFinite = true;
        const bool data = ParseLine(line, room, perPoint, allFinite);
        if (!data)
            continue;
        if (dataLines < kMaxPoints)
            kept.Take(static_cast<size_t>(perPoint));
        ++dataLines;
        if (dataLines <= kMaxPoints && !allFinite && firstBadLine == 0)
            firstBadLine = lines;
        // One data line more than a curve can hold decides the load: the
        // rest of the file is not read.
        if (dataLines > kMaxPoints)
            break;
    }
    const bool failed = source.Failed();
    if (failed) {
        return ReadErrorOf(ReadError::ReadFailure, lines);
    }
    if (firstBadLine != 0 && dataLines >= 2 && dataLines <= kMaxPoints) {
        return ReadErrorOf(ReadError::NotFiniteLine, firstBadLine);
    }
    const int before = t.curveCount;
    if (ReadResult allocated = AllocateCurves(k, dataLines, readerOptions.withXErrors, readerOptions.withYErrors);
        !allocated)
        return allocated;

    // Pass two hands the kept values out.
    HandOutPoints(kept.Data(), static_cast<size_t>(perPoint), dataLines, before, k, wasEmpty);
    return {};
}

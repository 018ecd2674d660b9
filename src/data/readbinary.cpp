// The flat binary reader: values of one of eight number formats, point by
// point, converted to singles.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "data/handout.h"
#include "data/reader.h"
#include "data/readerror.h"
#include "model/config.h"
#include "model/curves.h"

// Turns a flat file of equal-sized binary numbers into new curves in the curve table. The file
// size, the bytes per value and the values per point give the point count; then the values are
// read as one block, decoded to singles and handed out to the curves. The table is touched only
// after the read and the decoding have succeeded, so an earlier failure leaves it as it was. The
// options and the curve count come from the shared reader options and config.
int BytesPerValue(int fileType)
{
    static const int kBytes[] = {0, 1, 2, 2, 4, 6, 4, 8, 10};
    return fileType >= 1 && fileType <= 8 ? kBytes[fileType] : 0;
}

int ValuesPerPoint()
{
    // With X, Y errors and three curves, a point takes 1 + 0 + 3 * 2 = 7 values.
    const ReaderOptions& o = readerOptions;
    return (o.withX ? 1 : 0) + (o.withXErrors ? 1 : 0) + config.curvesPerFile * (1 + (o.withYErrors ? 1 : 0));
}

long double DecodeReal48(const uint8_t* p)
{
    const int e = p[0];
    // A zero exponent byte means zero, whatever the other five bytes hold.
    if (e == 0)
        return 0.0L;
    uint64_t field = 0;
    for (int i = 5; i >= 1; --i)
        field = (field << 8) | p[i];
    // Bit 39 is the sign and the 39 bits below it are the fraction behind an implied leading 1.
    // Exponent 130 with fraction 2^37 gives 1.25 * 2^1 = 2.5.
    const bool negative = (field >> 39) & 1;
    const uint64_t fraction = field & ((uint64_t{1} << 39) - 1);
    const long double mantissa = 1.0L + std::ldexp(static_cast<long double>(fraction), -39);
    const long double v = std::ldexp(mantissa, e - 129);
    return negative ? -v : v;
}

// The 80-bit format decoded field by field, so that every bit pattern has
// a defined meaning: the all-ones exponent and the unnormals (integer bit
// clear with a non-zero exponent, which the coprocessor refuses) are NaN.
long double DecodeExtended(const uint8_t* p)
{
    uint64_t mantissa = 0;
    for (int i = 7; i >= 0; --i)
        mantissa = (mantissa << 8) | p[i];
    const int top = p[8] | (p[9] << 8);
    const bool negative = (top & 0x8000) != 0;
    const int exponent = top & 0x7FFF;
    long double v;
    if (exponent == 0x7FFF)
        return std::nanl("");
    if (exponent == 0) {
        // Denormals use the exponent -16382, not -16383. The further 63 turns the integer mantissa
        // into one with a single bit before the point.
        v = std::ldexp(static_cast<long double>(mantissa), -16382 - 63);
    } else {
        if ((mantissa >> 63) == 0)
            return std::nanl("");
        v = std::ldexp(static_cast<long double>(mantissa), exponent - 16383 - 63);
    }
    return negative ? -v : v;
}

namespace {

long double DecodeValue(int type, const uint8_t* p)
{
    switch (type) {
    case 1: return p[0];
    case 2: return static_cast<uint16_t>(p[0] | (p[1] << 8));
    case 3: return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
    case 4: {
        // Each byte is widened to unsigned before the shift, because a high byte shifted by 24
        // could overflow an int.
        const uint32_t u = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
        return static_cast<int32_t>(u);
    }
    case 5: return DecodeReal48(p);
    case 6: {
        float f;
        std::memcpy(&f, p, 4);
        return f;
    }
    case 7: {
        double d;
        std::memcpy(&d, p, 8);
        return d;
    }
    default: return DecodeExtended(p);
    }
}

} // namespace

ReadResult ReadBinaryFile(const std::string& diskName, bool wasEmpty)
{
    CurveTable& t = curveTable;
    const int type = config.fileType;
    const int size = BytesPerValue(type);
    DataFile file;
    // This must come before the divisions below, since it refuses options that give no value per
    // point.
    if (ReadResult refused = OpenColumnFile(diskName, file); refused.code != 0)
        return refused;
    const int k = config.curvesPerFile;
    const int perPoint = ValuesPerPoint();
    // The size alone decides whether the file fits the table; only the
    // points that are used are read.
    const long long total = file.Size() / size;
    // Both divisions round down, so an incomplete last point is ignored: 58 bytes of 4-byte values
    // at 3 per point give 14 values and 4 points.
    const long long points = total / perPoint;
    // The checks of AllocateCurves come first; only a possible table is read.
    const int32_t n = points > kMaxPoints ? kMaxPoints + 1 : static_cast<int32_t>(points);
    // The count was capped at one above the limit, so it fits 32 bits and is still refused.
    // AllocateCurves supplies the error before a buffer is sized.
    if (n < 2 || n > kMaxPoints)
        return AllocateCurves(k, n, readerOptions.withXErrors, readerOptions.withYErrors);
    const size_t bytes = static_cast<size_t>(n) * static_cast<size_t>(perPoint) * static_cast<size_t>(size);
    std::vector<uint8_t> data(bytes);
    if (file.ReadAt(0, data.data(), bytes) != static_cast<long long>(bytes)) {
        return ReadErrorOf(ReadError::ReadFailure, 0);
    }
    std::vector<float> values(static_cast<size_t>(n) * static_cast<size_t>(perPoint));
    // The type is fixed for the whole file: one loop per type.
    size_t bad = SIZE_MAX;
    auto decodeAll = [&](auto decode) {
        const uint8_t* p = data.data();
        for (size_t i = 0; i < values.size(); ++i, p += size) {
            const float f = static_cast<float>(decode(p));
            // Tested after narrowing, so a double such as 1e39, infinite as a single, counts as
            // bad too. Only the first bad index is kept.
            if (!std::isfinite(f) && bad == SIZE_MAX)
                bad = i;
            values[i] = f;
        }
    };
    switch (type) {
    case 1: decodeAll([](const uint8_t* p) { return DecodeValue(1, p); }); break;
    case 2: decodeAll([](const uint8_t* p) { return DecodeValue(2, p); }); break;
    case 3: decodeAll([](const uint8_t* p) { return DecodeValue(3, p); }); break;
    case 4: decodeAll([](const uint8_t* p) { return DecodeValue(4, p); }); break;
    case 5: decodeAll([](const uint8_t* p) { return DecodeReal48(p); }); break;
    case 6:
        decodeAll([](const uint8_t* p) {
            float f;
            std::memcpy(&f, p, 4);
            return f;
        });
        break;
    case 7:
        decodeAll([](const uint8_t* p) {
            double d;
            std::memcpy(&d, p, 8);
            return d;
        });
        break;
    default: decodeAll([](const uint8_t* p) { return DecodeExtended(p); }); break;
    }
    // The value index becomes a point number from 1: index 7 at 3 values per point is point 3.
    if (bad != SIZE_MAX) {
        return ReadErrorOf(ReadError::NotFinitePoint, static_cast<long>(bad / static_cast<size_t>(perPoint)) + 1);
    }
    // Taken before AllocateCurves adds the new curves, so that HandOutPoints knows where they
    // begin.
    const int before = t.curveCount;
    if (ReadResult allocated = AllocateCurves(k, n, readerOptions.withXErrors, readerOptions.withYErrors); !allocated)
        return allocated;
    HandOutPoints(values.data(), static_cast<size_t>(perPoint), n, before, k, wasEmpty);
    return {};
}

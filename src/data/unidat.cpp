// The instrument formats: UniDat block files, one curve per block, and
// the fixed-size "NNN (Spek)" spectra of 512 singles.
#include "data/unidat.h"

#include <cassert>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "data/reader.h"
#include "data/readerror.h"
#include "model/config.h"
#include "model/curves.h"
#include "platform/cp437.h"

namespace {

constexpr int kFixedHeader = 51; // length, magic, count, types, four extendeds
constexpr int kLongestHeader = 307;

// Bytes per stored value of the type codes 0..7; -1 for the codes the
// format does not have.
int TypeBytes(int code)
{
    static const int kBytes[] = {1, 1, 2, 2, 4, 2, 0, 4};
    return code >= 0 && code <= 7 ? kBytes[code] : -1;
}

struct BlockHeader {
    uint16_t length = 0;
    uint16_t count = 0;
    int8_t xType = 0, yType = 0;
    long double x0 = 0, dx = 0, y0 = 0, dy = 0;
    long long dataOffset = 0; // file position of the block's data
    long long dataSize = 0;
};

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The most a UniDat file can hold that the table takes whole: 128 blocks of
// the longest header and 16383 points of the widest types. The size of a
// larger file alone refuses it, so that nothing of it is walked or read.
constexpr long long kMostBytes = static_cast<long long>(kMaxCurves) * (kLongestHeader + kMaxPoints * 8LL);

// The header at `offset` of the file; false for a short or bad one.
// Headers without all fixed fields and type codes the format lacks are
// refused, and so is a block whose data run past the end of the file.
bool ReadHeader(const DataFile& file, long long offset, BlockHeader& h)
{
    const long long size = file.Size();
    if (offset + 2 > size)
        return false;
    uint8_t p[kLongestHeader];
    const long long got = file.ReadAt(offset, p, sizeof p);
    if (got < 2)
        return false;
    h.length = Word(p);
    if (h.length < kFixedHeader || h.length > kLongestHeader || offset + h.length > size || got < h.length)
        return false;
    if (std::memcmp(p + 2, "\x04UniD", 5) != 0)
        return false;
    h.count = Word(p + 7);
    h.xType = static_cast<int8_t>(p[9]);
    h.yType = static_cast<int8_t>(p[10]);
    if (TypeBytes(h.xType) < 0 || TypeBytes(h.yType) < 0)
        return false;
    h.x0 = DecodeExtended(p + 11);
    h.dx = DecodeExtended(p + 21);
    h.y0 = DecodeExtended(p + 31);
    h.dy = DecodeExtended(p + 41);
    h.dataOffset = offset + h.length;
    h.dataSize = static_cast<long long>(h.count) * (TypeBytes(h.xType) + TypeBytes(h.yType));
    return h.dataOffset + h.dataSize <= size;
}

// Walks the blocks, reading only their headers; 0 or -2 (a bad header).
int CheckBlocks(const DataFile& file, std::vector<BlockHeader>& blocks)
{
    long long offset = 0;
    do {
        BlockHeader h;
        if (!ReadHeader(file, offset, h))
            return -2;
        blocks.push_back(h);
        offset = h.dataOffset + h.dataSize;
    } while (offset < file.Size());
    return 0;
}

// Value i (0-based) of a block's column in its type code.
long double ColumnValue(const uint8_t* column, int type, int i, long double offset, long double step)
{
    const uint8_t* p = column + static_cast<size_t>(i) * static_cast<size_t>(TypeBytes(type));
    switch (type) {
    case 0: return static_cast<int8_t>(p[0]);
    case 1: return p[0];
    case 2: return Word(p);
    case 3: return static_cast<int16_t>(Word(p));
    case 4: {
        const uint32_t u = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
        return static_cast<int32_t>(u);
    }
    case 5: return Word(p) * step + offset;
    case 6: return i * step + offset;
    default: {
        float f;
        std::memcpy(&f, p, 4);
        return f;
    }
    }
}

// One block as a new curve, or the failure.
ReadResult ReadBlock(const DataFile& file, const BlockHeader& h)
{
    const int n = h.count;
    std::vector<uint8_t> data(static_cast<size_t>(h.dataSize));
    if (file.ReadAt(h.dataOffset, data.data(), data.size()) != h.dataSize) {
        return ReadErrorOf(ReadError::OpenFailure, kNotReadable);
    }
    std::vector<float> x(static_cast<size_t>(n) + 1), y(static_cast<size_t>(n) + 1);
    const uint8_t* xs = data.data();
    const uint8_t* ys = xs + static_cast<size_t>(n) * static_cast<size_t>(TypeBytes(h.xType));
    for (int i = 0; i < n; ++i) {
        x[static_cast<size_t>(i) + 1] = static_cast<float>(ColumnValue(xs, h.xType, i, h.x0, h.dx));
        y[static_cast<size_t>(i) + 1] = static_cast<float>(ColumnValue(ys, h.yType, i, h.y0, h.dy));
        if (n >= 2 &&
            (!std::isfinite(x[static_cast<size_t>(i) + 1]) || !std::isfinite(y[static_cast<size_t>(i) + 1]))) {
            return ReadErrorOf(ReadError::NotFinitePoint, i + 1);
        }
    }
    const bool wasEmpty = curveTable.curveCount == 0;
    if (ReadResult allocated = AllocateCurves(1, n, false, false); !allocated)
        return allocated;
    Curve& c = curveTable[curveTable.curveCount];
    c.x = std::move(x);
    c.y = std::move(y);
    assert(ArraysHoldCount(c));
    if (!wasEmpty)
        ToDisplayUnits(curveTable.curveCount);
    return {};
}

} // namespace

int CheckUniDat(const std::string& diskName, int& blocks)
{
    blocks = 0;
    DataFile file;
    if (file.Open(diskName) != 0)
        return -6;
    if (file.Size() > kMostBytes)
        return -2;
    std::vector<BlockHeader> headers;
    const int status = CheckBlocks(file, headers);
    blocks = static_cast<int>(headers.size());
    return status;
}

bool IsUniDatFile(const std::string& diskName)
{
    // Only the lengths and magics of the headers decide here. A file whose
    // headers say UniDat but whose fields are short, whose type codes are
    // unknown or whose data end early is still taken as one, so that the
    // reader refuses it with "Kein UNI-File!" instead of its bytes being
    // read as a flat binary file. One larger than any the table can take
    // is left to the other types.
    DataFile file;
    if (file.Open(diskName) != 0 || file.Size() > kMostBytes)
        return false;
    const long long size = file.Size();
    long long offset = 0;
    do {
        if (offset + 2 > size)
            return false;
        uint8_t p[11];
        const long long got = file.ReadAt(offset, p, sizeof p);
        if (got < 2)
            return false;
        const int length = Word(p);
        if (length < 7 || length > kLongestHeader || offset + length > size || got < 7 ||
            std::memcmp(p + 2, "\x04UniD", 5) != 0)
            return false;
        if (length < 11 || TypeBytes(static_cast<int8_t>(p[9])) < 0 || TypeBytes(static_cast<int8_t>(p[10])) < 0)
            return true;
        offset += length + static_cast<long long>(Word(p + 7)) *
                               (TypeBytes(static_cast<int8_t>(p[9])) + TypeBytes(static_cast<int8_t>(p[10])));
    } while (offset < size);
    return true;
}

ReadResult ReadUniDatFile(const std::string& diskName, bool)
{
    DataFile file;
    if (const int error = file.Open(diskName); error != 0) {
        return ReadErrorOf(ReadError::OpenFailure, error);
    }
    if (file.Size() > kMostBytes) {
        return {2, "Zu Viele Werte"};
    }
    std::vector<BlockHeader> blocks;
    if (CheckBlocks(file, blocks) != 0) {
        return {6, "Kein UNI-File!"};
    }
    const int wanted = config.curvesPerFile;
    if (wanted < 0) {
        return ReadErrorOf(ReadError::BadCurveCount, 0);
    }
    readerOptions.withX = true;
    readerOptions.withXErrors = false;
    readerOptions.withYErrors = false;
    // "Kurvenanzahl:" names the one block to read; 1, and 0 (as a graphic
    // file leaves it), read every block. It is 1 afterwards.
    config.curvesPerFile = 1;
    size_t from = 0, to = blocks.size();
    if (wanted > 1) {
        if (wanted > static_cast<int>(blocks.size())) {
            return ReadErrorOf(ReadError::NoSuchBlock, wanted);
        }
        from = static_cast<size_t>(wanted) - 1;
        to = from + 1;
    }
    for (size_t b = from; b < to; ++b)
        if (ReadResult block = ReadBlock(file, blocks[b]); !block)
            return block;
    return {};
}

ReadResult ReadSpectrumFile(const std::string& diskName, bool wasEmpty)
{
    // The record is the first 2093 bytes; a longer file (chosen as this
    // type by hand) is read as far as the record goes.
    DataFile in;
    if (const int error = in.Open(diskName); error != 0) {
        return ReadErrorOf(ReadError::OpenFailure, error);
    }
    std::vector<uint8_t> file(2093);
    if (in.ReadAt(0, file.data(), file.size()) != static_cast<long long>(file.size())) {
        return {9, "Kein Spektrum-File (2093 Bytes)!"};
    }
    const bool calibrated = file[2060] != 0;
    const long double a = DecodeExtended(file.data() + 2061);
    const long double b = DecodeExtended(file.data() + 2071);
    config.curvesPerFile = 1;
    readerOptions.withX = calibrated;
    readerOptions.withXErrors = false;
    readerOptions.withYErrors = false;
    std::vector<float> x(513), y(513);
    for (int i = 1; i <= 512; ++i) {
        float v;
        std::memcpy(&v, file.data() + static_cast<size_t>(i - 1) * 4, 4);
        y[static_cast<size_t>(i)] = v;
        x[static_cast<size_t>(i)] = calibrated ? static_cast<float>(a + b * (i - 1)) : static_cast<float>(i - 1);
        if (!std::isfinite(x[static_cast<size_t>(i)]) || !std::isfinite(v)) {
            return ReadErrorOf(ReadError::NotFinitePoint, i);
        }
    }
    if (ReadResult allocated = AllocateCurves(1, 512, false, false); !allocated)
        return allocated;
    Curve& c = curveTable[curveTable.curveCount];
    c.x = std::move(x);
    c.y = std::move(y);
    assert(ArraysHoldCount(c));
    if (!wasEmpty)
        ToDisplayUnits(curveTable.curveCount);
    return {};
}

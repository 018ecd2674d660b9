// The instrument formats: UniDat block files, one curve per block, and
// the fixed-size "NNN (Spek)" spectra of 512 singles.
#include "data/unidat.h"

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>

#include "model/config.h"
#include "model/curves.h"
#include "data/readerror.h"
#include "data/reader.h"
#include "platform/cp437.h"

namespace {

constexpr int kFixedHeader = 51;      // length, magic, count, types, four extendeds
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
    long long dataOffset = 0;   // file position of the block's data
    long long dataSize = 0;
};

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The header at `offset` of the file's bytes; false for a short or bad one.
// Headers without all fixed fields and type codes the format lacks are
// refused, and so is a block whose data run past the end of the file.
bool ReadHeader(const std::vector<uint8_t>& file, long long offset, BlockHeader& h)
{
    const long long size = static_cast<long long>(file.size());
    if (offset + 2 > size)
        return false;
    const uint8_t* p = file.data() + offset;
    h.length = Word(p);
    if (h.length < kFixedHeader || h.length > kLongestHeader || offset + h.length > size)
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

bool ReadWholeFile(const std::string& diskName, std::vector<uint8_t>& bytes)
{
    struct stat info {};
    if (::stat(diskName.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    std::ifstream in(diskName, std::ios::binary);
    if (!in)
        return false;
    bytes.resize(static_cast<size_t>(info.st_size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return true;
}

// Walks the blocks; 0, -2 (a bad header) or -6 (no such file).
int CheckBlocks(const std::vector<uint8_t>& file, std::vector<BlockHeader>& blocks)
{
    long long offset = 0;
    do {
        BlockHeader h;
        if (!ReadHeader(file, offset, h))
            return -2;
        blocks.push_back(h);
        offset = h.dataOffset + h.dataSize;
    } while (offset < static_cast<long long>(file.size()));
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
        const uint32_t u = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8)
                           | (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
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

// One block as a new curve; false with the error set.
bool ReadBlock(const std::vector<uint8_t>& file, const BlockHeader& h)
{
    const int n = h.count;
    std::vector<float> x(static_cast<size_t>(n) + 1), y(static_cast<size_t>(n) + 1);
    const uint8_t* xs = file.data() + h.dataOffset;
    const uint8_t* ys = xs + static_cast<size_t>(n) * static_cast<size_t>(TypeBytes(h.xType));
    for (int i = 0; i < n; ++i) {
        x[static_cast<size_t>(i) + 1] = static_cast<float>(ColumnValue(xs, h.xType, i, h.x0, h.dx));
        y[static_cast<size_t>(i) + 1] = static_cast<float>(ColumnValue(ys, h.yType, i, h.y0, h.dy));
        if (n >= 2 && (!std::isfinite(x[static_cast<size_t>(i) + 1]) || !std::isfinite(y[static_cast<size_t>(i) + 1]))) {
            SetReadError(ReadError::NotFinitePoint, i + 1);
            return false;
        }
    }
    const bool wasEmpty = curveTable.curveCount == 0;
    if (!AllocateCurves(1, n, false, false))
        return false;
    Curve& c = curveTable[curveTable.curveCount];
    c.x = std::move(x);
    c.y = std::move(y);
    if (!wasEmpty)
        ToDisplayUnits(curveTable.curveCount);
    return true;
}

} // namespace

int CheckUniDat(const std::string& diskName, int& blocks)
{
    blocks = 0;
    std::vector<uint8_t> file;
    if (!ReadWholeFile(diskName, file))
        return -6;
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
    // read as a flat binary file.
    std::vector<uint8_t> file;
    if (!ReadWholeFile(diskName, file))
        return false;
    const long long size = static_cast<long long>(file.size());
    long long offset = 0;
    do {
        if (offset + 2 > size)
            return false;
        const uint8_t* p = file.data() + offset;
        const int length = Word(p);
        if (length < 7 || length > kLongestHeader || offset + length > size
            || std::memcmp(p + 2, "\x04UniD", 5) != 0)
            return false;
        if (length < 11 || TypeBytes(static_cast<int8_t>(p[9])) < 0 || TypeBytes(static_cast<int8_t>(p[10])) < 0)
            return true;
        offset += length + static_cast<long long>(Word(p + 7)) * (TypeBytes(static_cast<int8_t>(p[9])) + TypeBytes(static_cast<int8_t>(p[10])));
    } while (offset < size);
    return true;
}

bool ReadUniDatFile(const std::string& diskName, bool)
{
    std::vector<uint8_t> file;
    std::vector<BlockHeader> blocks;
    if (!ReadWholeFile(diskName, file) || CheckBlocks(file, blocks) != 0) {
        curveTable.errorCode = 6;
        curveTable.errorText = "Kein UNI-File!";
        return false;
    }
    readerOptions.withX = true;
    readerOptions.withXErrors = false;
    readerOptions.withYErrors = false;
    size_t from = 0, to = blocks.size();
    if (config.curvesPerFile != 1) {
        // "Kurvenanzahl:" names the one block to read.
        const int wanted = config.curvesPerFile;
        config.curvesPerFile = 1;
        if (wanted < 1 || wanted > static_cast<int>(blocks.size()))
            return true;
        from = static_cast<size_t>(wanted) - 1;
        to = from + 1;
    }
    for (size_t b = from; b < to; ++b)
        if (!ReadBlock(file, blocks[b]))
            return false;
    return true;
}

bool ReadSpectrumFile(const std::string& diskName, bool wasEmpty)
{
    // The record is the first 2093 bytes; a longer file (chosen as this
    // type by hand) is read as far as the record goes.
    std::vector<uint8_t> file;
    if (!ReadWholeFile(diskName, file) || file.size() < 2093) {
        curveTable.errorCode = 9;
        curveTable.errorText = "Kein Spektrum-File (2093 Bytes)!";
        return false;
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
            SetReadError(ReadError::NotFinitePoint, i);
            return false;
        }
    }
    if (!AllocateCurves(1, 512, false, false))
        return false;
    Curve& c = curveTable[curveTable.curveCount];
    c.x = std::move(x);
    c.y = std::move(y);
    if (!wasEmpty)
        ToDisplayUnits(curveTable.curveCount);
    return true;
}

// PCX pictures: the header and row coding of the printer's PCX output, and
// the decoder that draws a monochrome picture on the screen.
#include "platform/pcx.h"

#include <new>

#include "platform/graph.h"

namespace {

// Codes and decodes 1-bit, one-plane PCX pictures. Towards a file, PcxHeader builds the leading
// 128 bytes and PcxEncodeRow appends one coded row per call to a string. Towards the screen,
// DrawPcxPicture checks the header, expands the runs into a buffer and hands the black pixels to
// PutPixel, so the current viewport applies to them. Header words are little-endian, and the word
// helpers need both bytes present, which is why the readers test for 128 bytes first.
unsigned Word(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }

void PutWord(std::vector<uint8_t>& b, size_t at, unsigned value)
{
    b[at] = static_cast<uint8_t>(value & 0xff);
    b[at + 1] = static_cast<uint8_t>((value >> 8) & 0xff);
}

// The colour map of the header. Entry 1 is white rather than blue: viewers
// that honour the map of a 1-bit picture show set bits in entry 1.
constexpr uint8_t kColourMap[48] = {0, 0,   0,   252, 252, 252, 36,  252, 36, 0,   252, 252, 252, 20,  20,  176,
                                    0, 252, 112, 72,  0,   196, 196, 196, 52, 52,  52,  0,   0,   112, 0,   112,
                                    0, 0,   112, 112, 112, 0,   0,   112, 0,  112, 252, 252, 36,  252, 252, 252};

} // namespace

std::vector<uint8_t> PcxHeader(int rowBytes, int rows)
{
    std::vector<uint8_t> h(128, 0);
    h[0] = 10;
    h[1] = 3;
    h[2] = 1;
    h[3] = 1;
    // The corners are inclusive: 80 bytes per row give 639 as the last column.
    PutWord(h, 8, static_cast<unsigned>(8 * rowBytes - 1));
    PutWord(h, 10, static_cast<unsigned>(rows - 1));
    PutWord(h, 12, 300);
    PutWord(h, 14, 300);
    for (int i = 0; i < 48; ++i)
        h[16 + i] = kColourMap[i];
    h[65] = 1;
    // Rounds the row length up to an even number of bytes: 3 bytes give (23 / 16 + 1) * 2 = 4.
    PutWord(h, 66, static_cast<unsigned>(((8 * rowBytes - 1) / 16 + 1) * 2));
    return h;
}

void PcxEncodeRow(const uint8_t* row, int length, std::string& out)
{
    int p = 0;
    while (p < length) {
        const uint8_t v = row[p];
        const bool last = p == length - 1;
        // Bytes from 192 up look like a run count, so even a single one needs a count before it.
        // Testing for the last byte first keeps row[p + 1] inside the row. The row 5 5 5 7 becomes
        // 195 5 193 7.
        if (v >= 192 || last || row[p + 1] == v) {
            int run = 1;
            // A count has six bits, so a longer run is split after 63 bytes.
            while (p + run < length && row[p + run] == v && run < 63)
                ++run;
            out.push_back(static_cast<char>(192 + run));
            out.push_back(static_cast<char>(v));
            p += run;
        } else {
            out.push_back(static_cast<char>(v));
            ++p;
        }
    }
}

int PcxPictureSize(const std::vector<uint8_t>& pcx, int& width, int& height)
{
    width = height = 0;
    if (pcx.size() < 128 || pcx[0] != 10)
        return 221;
    width = static_cast<int>(Word(pcx, 8)) - static_cast<int>(Word(pcx, 4));
    height = static_cast<int>(Word(pcx, 10)) - static_cast<int>(Word(pcx, 6));
    return 0;
}

int DrawPcxPicture(const std::vector<uint8_t>& pcx, int x, int y, int colour)
{
    if (pcx.size() < 128 || pcx[0] != 10 || pcx[1] != 3 || pcx[2] != 1 || pcx[3] != 1 || pcx[65] != 1)
        return 221;
    const int xmin = static_cast<int>(Word(pcx, 4));
    const int ymin = static_cast<int>(Word(pcx, 6));
    const long rows = static_cast<long>(Word(pcx, 10)) + 1;
    const long bpl = Word(pcx, 66);
    if (bpl > 256)
        return 221;
    const long size = rows * bpl;
    // The decoding buffer was counted in 16 bits: larger pictures do not fit.
    if (size + 64 > 65535)
        return 203;
    std::vector<uint8_t> buffer;
    try {
        // Bytes the data never reaches stay 0xff, that is white, and so transparent. The 64 extra
        // bytes take a last run that overshoots: it starts at size - 1 at the latest and writes at
        // most 63 bytes.
        buffer.assign(static_cast<size_t>(size + 64), 0xff);
    } catch (const std::bad_alloc&) {
        return 203;
    }
    long produced = 0;
    size_t at = 128;
    while (produced < size && at < pcx.size()) {
        const uint8_t c = pcx[at++];
        // Two set top bits mark a count in the low six bits; the value follows in the next byte.
        if ((c & 0xc0) == 0xc0) {
            if (at >= pcx.size())
                break;
            const uint8_t v = pcx[at++];
            for (int k = 0; k < (c & 0x3f); ++k)
                buffer[static_cast<size_t>(produced++)] = v;
        } else {
            buffer[static_cast<size_t>(produced++)] = c;
        }
    }
    for (long r = 0; r < rows; ++r)
        for (long j = 0; j < bpl; ++j) {
            const uint8_t v = buffer[static_cast<size_t>(r * bpl + j)];
            if (v == 255)
                continue;
            // The top bit is the leftmost pixel, and a clear bit is black.
            for (int k = 0; k < 8; ++k)
                if ((v & (0x80 >> k)) == 0)
                    PutPixel(x + 8 * static_cast<int>(j) + k - xmin, y + static_cast<int>(r) - ymin, colour);
        }
    return 0;
}

// Stroke fonts: the .chr loader and the text measurement, for both units.
#include "platform/strokefont.h"

#include <fstream>
#include <iterator>

namespace {

// Turns a .chr file into a checked StrokeFontImage and measures text with it. LoadFont reads the
// file through ReadFont, ParseStrokeFont checks the layout, and the result enters the caller's
// font only after every check has passed. Later readers, StrokeTextWidth here and WalkGlyph in the
// header, index the image's tables without checks of their own and rely on that. Results are 0, 8
// for a file that cannot be read and 13 for invalid contents.
const char* const kBaseNames[10] = {"TRIP", "LITT", "SANS", "GOTH", "SCRI", "SIMP", "TSCR", "LCOM", "EURO", "BOLD"};

// Low byte first: 0x34, 0x12 gives 0x1234. There is no bounds check, so callers must know that at
// + 1 lies inside b.
unsigned Word(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }

// Reads the file into bytes; false when it cannot be opened or read.
bool ReadFontFile(const std::string& name, std::vector<uint8_t>& bytes)
{
    std::ifstream in(name, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file sets eofbit and not badbit, so a complete read counts as
    // success.
    return !in.bad();
}

// Common part of both loaders: 0 and the new image, or 8 / 13.
int ReadFont(const std::string& directory, int number, StrokeFontImage& image)
{
    std::vector<uint8_t> bytes;
    if (!ReadFontFile(directory + StrokeFontBaseName(number) + ".chr", bytes))
        return 8;
    return ParseStrokeFont(bytes, image);
}

} // namespace

std::string StrokeFontBaseName(int number)
{
    if (number < 1 || number > 10)
        return {};
    return kBaseNames[number - 1];
}

std::string StrokeFontDirectory(const std::string& path)
{
    if (path.empty() || path.back() == '/')
        return path;
    return path + "/";
}

int ParseStrokeFont(const std::vector<uint8_t>& bytes, StrokeFontImage& image)
{
    // Files larger than the devices' file image are rejected rather than cut.
    if (bytes.size() > kStrokeFontMaxBytes)
        return 13;
    size_t mark = 0;
    while (mark < bytes.size() && mark < 128 && bytes[mark] != 26)
        ++mark;
    if (mark >= bytes.size() || mark >= 128)
        return 13;
    if (mark + 3 > bytes.size())
        return 13;
    // Filled locally, so a rejected file leaves the caller's image untouched.
    StrokeFontImage read;
    read.headerOffset = Word(bytes, mark + 1);
    if (static_cast<size_t>(read.headerOffset) + 16 > bytes.size())
        return 13;
    const std::vector<uint8_t>& b = bytes;
    const unsigned h = read.headerOffset;
    read.charCount = b[h + 1];
    read.firstChar = b[h + 4];
    read.strokeBase = h + Word(b, h + 5);
    read.capitalHeight = b[h + 8];
    read.descender = static_cast<int8_t>(b[h + 10]);
    read.offsetTable = h + 16;
    read.widthTable = read.offsetTable + 2 * read.charCount;
    // The capital height is the divisor in ScaleStroke.
    if (read.capitalHeight == 0)
        return 13;
    // The width table follows the offset table, so this covers both: header at 128 with 3
    // characters puts offsets at 144 and widths at 150, needing 153 bytes.
    if (static_cast<size_t>(read.widthTable) + read.charCount > b.size())
        return 13;
    if (read.strokeBase > b.size())
        return 13;
    for (unsigned i = 0; i < read.charCount; ++i) {
        const size_t start = static_cast<size_t>(read.strokeBase) + Word(b, read.offsetTable + 2 * i);
        if (start + 2 > b.size())
            return 13;
    }
    read.bytes = bytes;
    image = std::move(read);
    return 0;
}

template <class Unit>
int LoadFont(StrokeFontIn<Unit>& font, const std::string& directory, int number, int direction,
             StrokeMeasure<Unit> size)
{
    if (number >= 1 && number <= 10 && number != font.number) {
        // Cleared before reading, so after a failure a request for any font number, even the
        // previous one, reads its file again.
        font.number = kNoFont;
        StrokeFontImage image;
        const int result = ReadFont(directory, number, image);
        if (result != 0)
            return result; // the previous image and scales stay
        font.image = std::move(image);
        font.number = number;
        font.hJustify = font.vJustify = 0;
    }
    if (font.image.bytes.empty()) {
        font.direction = direction;
        return 0;
    }
    if constexpr (std::is_integral_v<Unit>) {
        // Scale equal to capital height makes ScaleStroke return font units unchanged.
        const int scale = size == 0 ? static_cast<int>(font.image.capitalHeight) : size;
        font.xScale = font.yScale = static_cast<Unit>(scale);
    } else {
        font.xScale = font.yScale = size == 0.0f ? static_cast<float>(font.image.capitalHeight) : size;
    }
    font.direction = direction;
    return 0;
}

template <class Unit>
StrokeMeasure<Unit> StrokeTextWidth(const StrokeFontIn<Unit>& font, const std::string& text)
{
    const StrokeFontImage& image = font.image;
    StrokeMeasure<Unit> width{0};
    if (image.bytes.empty())
        return width;
    for (unsigned char c : text) {
        if (c < image.firstChar || c >= image.firstChar + image.charCount)
            continue;
        // Scaled per character, as OutStrokeText advances: in whole dots, width 10 at scale 15 and
        // capital 20 gives 7, so two characters measure 14, not 15.
        width += ScaleStroke(image.bytes[image.widthTable + c - image.firstChar], font.xScale, image.capitalHeight);
    }
    return width;
}

// The template bodies exist only in this file, so another Unit needs its own instantiations here.
template int LoadFont(StrokeFont&, const std::string&, int, int, float);
template int LoadFont(IntStrokeFont&, const std::string&, int, int, int);
template float StrokeTextWidth(const StrokeFont&, const std::string&);
template int StrokeTextWidth(const IntStrokeFont&, const std::string&);

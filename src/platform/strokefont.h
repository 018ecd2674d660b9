// Stroke fonts (.chr files): loading, measuring and drawing texts as pen
// strokes, in single-float device units (vector devices, the screen) and in
// whole printer dots (the printer bitmap).
//
// Use: keep one StrokeFont per device; LoadFont(font, directory, number,
// direction, size) reads "<directory><name>.chr" (result 0, 8 missing file,
// 13 invalid file; after a failure the previous font stays in use).
// SetStrokeJustify sets the justification, StrokeTextWidth/StrokeTextHeight
// measure, and OutStrokeText draws through two callables moveTo(x, y) and
// lineTo(x, y) that the device supplies, e.g.
//     OutStrokeText(font, x, y, text,
//         [&](float px, float py) { ... }, [&](float px, float py) { ... });
// The same functions serve the integer form (IntStrokeFont), which works in
// whole printer dots; StrokePenWidthInt gives the printer's pen thickness
// for the duration of a text.
// Only the standard library is used, so the graphics library can draw its
// stroke fonts 1-10 through this file as well.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

// The image of a font file: the fields the renderer reads and the bytes.
struct StrokeFontImage {
    unsigned headerOffset = 0;
    unsigned firstChar = 0;
    unsigned offsetTable = 0; // headerOffset + 16
    unsigned charCount = 0;
    unsigned widthTable = 0; // offsetTable + 2 * charCount
    unsigned strokeBase = 0;
    unsigned capitalHeight = 1;
    int descender = 0;          // read, not used
    std::vector<uint8_t> bytes; // the whole file
};

// The largest font file the loader accepts (the devices' file image).
constexpr size_t kStrokeFontMaxBytes = 20001;
constexpr int kNoFont = 255;

// One device's stroke font. Unit is float for device units (vector
// devices, the screen) and int16_t for whole printer dots; the scales are
// the capital height in those units.
template <class Unit>
struct StrokeFontIn {
    int number = kNoFont; // 1..10, kNoFont when none is loaded
    int direction = 0;    // 0 horizontal, 1 vertical
    int hJustify = 0;     // 0 left, 1 centre, 2 right
    int vJustify = 0;     // 0 bottom, 1 centre, 2 top
    Unit xScale{}, yScale{};
    StrokeFontImage image;
};
using StrokeFont = StrokeFontIn<float>;
using IntStrokeFont = StrokeFontIn<int16_t>;

// What sizes and coordinates of a font are measured in: float, or whole
// dots as int (the printer's integer quotients).
template <class Unit>
using StrokeMeasure = std::conditional_t<std::is_integral_v<Unit>, int, float>;

// f font units at the given scale in device units. The integer form keeps
// 64-bit quotients, truncated; the float form multiplies, then divides.
template <class Unit>
StrokeMeasure<Unit> ScaleStroke(int f, Unit scale, unsigned capitalHeight)
{
    if constexpr (std::is_integral_v<Unit>)
        return static_cast<int>(static_cast<int64_t>(f) * scale / static_cast<int64_t>(capitalHeight));
    else
        return f * scale / static_cast<float>(capitalHeight);
}

// File base names of fonts 1..10 ("TRIP" ... "BOLD"); empty for others.
std::string StrokeFontBaseName(int number);
// The directory with "/" appended unless it is empty or ends in "/".
std::string StrokeFontDirectory(const std::string& path);

// Checks a font file and fills the image; 0 or 13. Every offset is checked
// against the bytes, so nothing is ever read outside them.
int ParseStrokeFont(const std::vector<uint8_t>& bytes, StrokeFontImage& image);

// Loads font number (1..10) from directory (already ending in "/" or
// empty). A number outside 1..10 or the loaded one only sets size and
// direction. size 0 means one device unit per font unit.
template <class Unit>
int LoadFont(StrokeFontIn<Unit>& font, const std::string& directory, int number, int direction,
             StrokeMeasure<Unit> size);
extern template int LoadFont(StrokeFont&, const std::string&, int, int, float);
extern template int LoadFont(IntStrokeFont&, const std::string&, int, int, int);

template <class Unit>
void SetStrokeJustify(StrokeFontIn<Unit>& font, int horizontal, int vertical)
{
    font.hJustify = horizontal;
    font.vJustify = vertical;
}

template <class Unit>
StrokeMeasure<Unit> StrokeTextWidth(const StrokeFontIn<Unit>& font, const std::string& text);
extern template float StrokeTextWidth(const StrokeFont&, const std::string&);
extern template int StrokeTextWidth(const IntStrokeFont&, const std::string&);

template <class Unit>
StrokeMeasure<Unit> StrokeTextHeight(const StrokeFontIn<Unit>& font, const std::string&)
{
    return font.yScale;
}

// The stroke commands of one character: calls visit(draw, fx, fy) for
// each move (draw false) or line (draw true) in font units, and returns
// the advance width in font units, or -1 when the character is not in the
// font. Stops at the end of the image.
template <class Visit>
int WalkGlyph(const StrokeFontImage& image, unsigned char code, Visit&& visit)
{
    if (code < image.firstChar || code >= image.firstChar + image.charCount)
        return -1;
    const unsigned index = code - image.firstChar;
    const std::vector<uint8_t>& b = image.bytes;
    const unsigned entry = image.offsetTable + 2 * index;
    unsigned pos = image.strokeBase + (b[entry] | (b[entry + 1] << 8));
    while (pos + 1 < b.size()) {
        const uint8_t first = b[pos], second = b[pos + 1];
        pos += 2;
        const int command = ((first >> 7) << 1) | (second >> 7);
        if (command == 0)
            break;
        if (command == 1)
            continue;
        int fx = first & 0x7f, fy = second & 0x7f;
        if (fx >= 64)
            fx -= 128;
        if (fy >= 64)
            fy -= 128;
        visit(command == 3, fx, fy);
    }
    return b[image.widthTable + index];
}

// Draws text justified at (x, y) through moveTo(x, y) and lineTo(x, y), in
// the font's measure. The integer form starts at (x, y) rounded to whole
// dots; the printer sets its pen to StrokePenWidthInt for the text.
template <class Unit, class MoveFn, class LineFn>
void OutStrokeText(const StrokeFontIn<Unit>& font, float x, float y, const std::string& text, MoveFn&& moveTo,
                   LineFn&& lineTo)
{
    using M = StrokeMeasure<Unit>;
    if (font.image.bytes.empty())
        return;
    const unsigned capital = font.image.capitalHeight;
    const bool vertical = font.direction == 1;
    const M width = StrokeTextWidth(font, text);
    const M height = StrokeTextHeight(font, text);
    const M ex = vertical ? height : width;
    const M ey = vertical ? width : height;
    const M dx = font.hJustify == 1 ? ex / 2 : font.hJustify == 2 ? ex : M{0};
    const M dy = font.vJustify == 1 ? ey / 2 : font.vJustify == 2 ? ey : M{0};
    M a, b;
    if constexpr (std::is_integral_v<Unit>) {
        a = static_cast<int>(x < 0 ? x - 0.5f : x + 0.5f);
        b = static_cast<int>(y < 0 ? y - 0.5f : y + 0.5f);
    } else {
        a = x;
        b = y;
    }
    for (unsigned char c : text) {
        const int advance = WalkGlyph(font.image, c, [&](bool draw, int fx, int fy) {
            const M u = ScaleStroke(fx, font.xScale, capital);
            const M v = ScaleStroke(fy, font.yScale, capital);
            M tx, ty;
            if (vertical) {
                tx = a - dx + ex - v;
                ty = b + dy - u;
            } else {
                tx = a - dx + u;
                ty = b + dy - v;
            }
            if (draw)
                lineTo(tx, ty);
            else
                moveTo(tx, ty);
        });
        if (advance < 0)
            continue;
        const M step = ScaleStroke(advance, font.xScale, capital);
        if (vertical)
            b -= step;
        else
            a += step;
        moveTo(a, b);
    }
}

// The pen thickness the printer uses while it draws a text of this font.
inline int StrokePenWidthInt(const IntStrokeFont& font)
{
    const int width = font.image.capitalHeight ? font.yScale / static_cast<int>(font.image.capitalHeight) : 1;
    return width < 1 ? 1 : width;
}

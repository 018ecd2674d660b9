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
// The integer variant (IntStrokeFont, ...Int functions) works in whole
// printer dots and reports the pen thickness for the duration of a text.
// Only the standard library is used, so the graphics library can draw its
// stroke fonts 1-10 through this file as well.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The image of a font file: the fields the renderer reads and the bytes.
struct StrokeFontImage {
    unsigned headerOffset = 0;
    unsigned firstChar = 0;
    unsigned offsetTable = 0;      // headerOffset + 16
    unsigned charCount = 0;
    unsigned widthTable = 0;       // offsetTable + 2 * charCount
    unsigned strokeBase = 0;
    unsigned capitalHeight = 1;
    int descender = 0;             // read, not used
    std::vector<uint8_t> bytes;    // the whole file
};

// The largest font file the loader accepts (the devices' file image).
constexpr size_t kStrokeFontMaxBytes = 20001;
constexpr int kNoFont = 255;

// One device's stroke font in single-float device units.
struct StrokeFont {
    int number = kNoFont;          // 1..10, kNoFont when none is loaded
    int direction = 0;             // 0 horizontal, 1 vertical
    int hJustify = 0;              // 0 left, 1 centre, 2 right
    int vJustify = 0;              // 0 bottom, 1 centre, 2 top
    float xScale = 0.0f, yScale = 0.0f;   // capital height in device units
    StrokeFontImage image;
};

// The same for the printer: scales and coordinates in whole dots.
struct IntStrokeFont {
    int number = kNoFont;
    int direction = 0;
    int hJustify = 0;
    int vJustify = 0;
    int16_t xScale = 0, yScale = 0;
    StrokeFontImage image;
};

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
int LoadFont(StrokeFont& font, const std::string& directory, int number, int direction, float size);
int LoadFontInt(IntStrokeFont& font, const std::string& directory, int number, int direction, int size);

inline void SetStrokeJustify(StrokeFont& font, int horizontal, int vertical)
{
    font.hJustify = horizontal;
    font.vJustify = vertical;
}
inline void SetStrokeJustifyInt(IntStrokeFont& font, int horizontal, int vertical)
{
    font.hJustify = horizontal;
    font.vJustify = vertical;
}

float StrokeTextWidth(const StrokeFont& font, const std::string& text);
inline float StrokeTextHeight(const StrokeFont& font, const std::string&) { return font.yScale; }
int StrokeTextWidthInt(const IntStrokeFont& font, const std::string& text);
inline int StrokeTextHeightInt(const IntStrokeFont& font, const std::string&) { return font.yScale; }

// The stroke commands of one character: calls visit(draw, fx, fy) for
// each move (draw false) or line (draw true) in font units, and returns
// the advance width in font units, or -1 when the character is not in the
// font. Stops at the end of the image.
template <class Visit>
int WalkGlyph(const StrokeFontImage& image, unsigned char code, Visit&& visit)
{
    if (code < image.firstChar || code >= image.firstChar + image.charCount) return -1;
    const unsigned index = code - image.firstChar;
    const std::vector<uint8_t>& b = image.bytes;
    const unsigned entry = image.offsetTable + 2 * index;
    unsigned pos = image.strokeBase + (b[entry] | (b[entry + 1] << 8));
    while (pos + 1 < b.size()) {
        const uint8_t first = b[pos], second = b[pos + 1];
        pos += 2;
        const int command = ((first >> 7) << 1) | (second >> 7);
        if (command == 0) break;
        if (command == 1) continue;
        int fx = first & 0x7f, fy = second & 0x7f;
        if (fx >= 64) fx -= 128;
        if (fy >= 64) fy -= 128;
        visit(command == 3, fx, fy);
    }
    return b[image.widthTable + index];
}

// Draws text justified at (x, y) through moveTo(x, y) and lineTo(x, y).
template <class MoveFn, class LineFn>
void OutStrokeText(const StrokeFont& font, float x, float y, const std::string& text,
                   MoveFn&& moveTo, LineFn&& lineTo)
{
    if (font.image.bytes.empty()) return;
    const float capital = static_cast<float>(font.image.capitalHeight);
    const bool vertical = font.direction == 1;
    const float width = StrokeTextWidth(font, text);
    const float height = StrokeTextHeight(font, text);
    const float ex = vertical ? height : width;
    const float ey = vertical ? width : height;
    const float dx = font.hJustify == 1 ? ex / 2 : font.hJustify == 2 ? ex : 0.0f;
    const float dy = font.vJustify == 1 ? ey / 2 : font.vJustify == 2 ? ey : 0.0f;
    float a = x, b = y;
    for (unsigned char c : text) {
        const int advance = WalkGlyph(font.image, c, [&](bool draw, int fx, int fy) {
            const float u = fx * font.xScale / capital;
            const float v = fy * font.yScale / capital;
            float tx, ty;
            if (vertical) {
                tx = a - dx + ex - v;
                ty = b + dy - u;
            } else {
                tx = a - dx + u;
                ty = b + dy - v;
            }
            if (draw) lineTo(tx, ty);
            else moveTo(tx, ty);
        });
        if (advance < 0) continue;
        const float step = advance * font.xScale / capital;
        if (vertical) b -= step;
        else a += step;
        moveTo(a, b);
    }
}

// The printer variant: whole dots, integer quotients. penWidth(n) is called
// with the pen thickness for the text (y scale div capital height, at least
// 1) before drawing and must be restored by the caller afterwards.
template <class MoveFn, class LineFn>
void OutStrokeTextInt(const IntStrokeFont& font, float x, float y, const std::string& text,
                      MoveFn&& moveTo, LineFn&& lineTo)
{
    if (font.image.bytes.empty()) return;
    const int64_t capital = font.image.capitalHeight;
    const bool vertical = font.direction == 1;
    const int width = StrokeTextWidthInt(font, text);
    const int height = StrokeTextHeightInt(font, text);
    const int ex = vertical ? height : width;
    const int ey = vertical ? width : height;
    const int dx = font.hJustify == 1 ? ex / 2 : font.hJustify == 2 ? ex : 0;
    const int dy = font.vJustify == 1 ? ey / 2 : font.vJustify == 2 ? ey : 0;
    int a = static_cast<int>(x < 0 ? x - 0.5f : x + 0.5f);
    int b = static_cast<int>(y < 0 ? y - 0.5f : y + 0.5f);
    for (unsigned char c : text) {
        const int advance = WalkGlyph(font.image, c, [&](bool draw, int fx, int fy) {
            const int u = static_cast<int>(static_cast<int64_t>(fx) * font.xScale / capital);
            const int v = static_cast<int>(static_cast<int64_t>(fy) * font.yScale / capital);
            int tx, ty;
            if (vertical) {
                tx = a - dx + ex - v;
                ty = b + dy - u;
            } else {
                tx = a - dx + u;
                ty = b + dy - v;
            }
            if (draw) lineTo(tx, ty);
            else moveTo(tx, ty);
        });
        if (advance < 0) continue;
        const int step = static_cast<int>(static_cast<int64_t>(advance) * font.xScale / capital);
        if (vertical) b -= step;
        else a += step;
        moveTo(a, b);
    }
}

// The pen thickness the printer uses while it draws a text of this font.
inline int StrokePenWidthInt(const IntStrokeFont& font)
{
    const int width = font.image.capitalHeight ? font.yScale / static_cast<int>(font.image.capitalHeight) : 1;
    return width < 1 ? 1 : width;
}

// Text on the framebuffer: the built-in 8x8 font magnified by the size, in
// both directions, with the justification rules of the graphics library;
// fonts 1..10 are the .chr stroke fonts of the driver path, drawn by the
// same renderer the output devices use.
#include "platform/graph.h"

#include "platform/graphstate.h"
#include "platform/strokefont.h"

#include <algorithm>
#include <cmath>

#include "font8x8.inc" // kFont8x8[256][8], generated at build time

namespace {

// The screen's stroke font: loaded by SetTextStyle, in pixels. Its number
// is kNoFont until a font file has been read.
StrokeFont screenFont;

bool StrokeActive() { return graph.font != DefaultFont && !screenFont.image.bytes.empty(); }

// The library's magnification for stroke fonts: capitals 8 pixels high per
// step of the size, like the built-in font's cell; size 0 draws the font at
// one pixel per font unit.
float StrokeSize(int size) { return 8.0f * static_cast<float>(size); }

void StrokeText(int x, int y, const std::string& text)
{
    screenFont.direction = graph.direction;
    SetStrokeJustify(screenFont, graph.hJustify, graph.vJustify);
    const int keepX = graph.curX, keepY = graph.curY;
    auto round = [](float v) { return static_cast<int>(std::lround(v)); };
    int penX = x, penY = y;
    OutStrokeText(
        screenFont, static_cast<float>(x), static_cast<float>(y), text,
        [&](float px, float py) {
            penX = round(px);
            penY = round(py);
        },
        [&](float px, float py) {
            const int nx = round(px), ny = round(py);
            Line(penX, penY, nx, ny);
            penX = nx;
            penY = ny;
        });
    graph.curX = keepX;
    graph.curY = keepY;
}

// One glyph with its cell's top left corner at screen (x0, y0) for horizontal
// text; for vertical text (x0, y0) is the cell's bottom left corner on the
// screen and the glyph is turned a quarter counter-clockwise.
void DrawGlyph(unsigned char c, int x0, int y0, int size, bool vertical, uint8_t colour)
{
    const uint8_t* rows = kFont8x8[c];
    for (int gy = 0; gy < 8; ++gy) {
        const uint8_t bits = rows[gy];
        if (bits == 0)
            continue;
        for (int gx = 0; gx < 8; ++gx) {
            if (!(bits & (0x80u >> gx)))
                continue;
            int px, py;
            if (!vertical) {
                px = x0 + gx * size;
                py = y0 + gy * size;
            } else {
                // glyph right -> screen up, glyph down -> screen right
                px = x0 + gy * size;
                py = y0 - gx * size - (size - 1);
            }
            FillScreenRect(px, py, px + size - 1, py + size - 1, colour);
        }
    }
}

void BitmapText(int x, int y, const std::string& text)
{
    const int size = std::max(1, graph.size);
    const int w = 8 * size * static_cast<int>(text.size());
    const int h = 8 * size;
    x += graph.view.x1;
    y += graph.view.y1;
    const auto colour = static_cast<uint8_t>(graph.colour);
    if (graph.direction != VertDir) {
        int x0 = x, y0 = y;
        if (graph.hJustify == CenterText)
            x0 = x - w / 2;
        else if (graph.hJustify == RightText)
            x0 = x - w + 1;
        if (graph.vJustify == BottomText)
            y0 = y - h + 1;
        else if (graph.vJustify == 1)
            y0 = y - h / 2;
        for (size_t i = 0; i < text.size(); ++i)
            DrawGlyph(static_cast<unsigned char>(text[i]), x0 + static_cast<int>(i) * 8 * size, y0, size, false,
                      colour);
    } else {
        // Turned a quarter counter-clockwise: across x the box is h wide, the
        // text runs upwards over w pixels.
        int x0 = x, yStart = y;
        if (graph.hJustify == CenterText)
            x0 = x - h / 2;
        else if (graph.hJustify == RightText)
            x0 = x - h + 1;
        if (graph.vJustify == 1)
            yStart = y + w / 2;
        else if (graph.vJustify == TopText)
            yStart = y + w - 1;
        for (size_t i = 0; i < text.size(); ++i)
            DrawGlyph(static_cast<unsigned char>(text[i]), x0, yStart - static_cast<int>(i) * 8 * size, size, true,
                      colour);
    }
}

} // namespace

void ResetScreenStrokeFont() { screenFont = StrokeFont{}; }

const uint8_t* BitmapGlyph(unsigned char code) { return kFont8x8[code]; }

void SetTextStyle(int font, int direction, int size)
{
    graph.direction = direction == VertDir ? VertDir : HorizDir;
    graph.size = std::clamp(size, 0, 10);
    if (font == DefaultFont) {
        graph.font = DefaultFont;
        if (graph.size == 0)
            graph.size = 1;
        return;
    }
    if (font < 1 || font > 10) {
        SetGraphResult(grInvalidFontNum);
        return;
    }
    const int result =
        LoadFont(screenFont, StrokeFontDirectory(graph.driverPath), font, graph.direction, StrokeSize(graph.size));
    if (result != 0) {
        // The previous font, with its scale, stays in use.
        SetGraphResult(result == 8 ? grFontNotFound : grInvalidFont);
        if (graph.font == DefaultFont && graph.size == 0)
            graph.size = 1;
        return;
    }
    graph.font = font;
}

void SetTextJustify(int horizontal, int vertical)
{
    graph.hJustify = std::clamp(horizontal, 0, 2);
    graph.vJustify = std::clamp(vertical, 0, 2);
}

void GetTextSettings(int& font, int& direction, int& size, int& horizontal, int& vertical)
{
    font = graph.font;
    direction = graph.direction;
    size = graph.size;
    horizontal = graph.hJustify;
    vertical = graph.vJustify;
}

int TextWidth(const std::string& text)
{
    if (StrokeActive())
        return static_cast<int>(std::lround(StrokeTextWidth(screenFont, text)));
    return 8 * std::max(1, graph.size) * static_cast<int>(text.size());
}

int TextHeight(const std::string& text)
{
    if (StrokeActive())
        return static_cast<int>(std::lround(StrokeTextHeight(screenFont, text)));
    return 8 * std::max(1, graph.size);
}

void OutTextXY(int x, int y, const std::string& text)
{
    if (graph.width == 0)
        ResetGraphState();
    if (StrokeActive()) {
        StrokeText(x, y, text);
        return;
    }
    BitmapText(x, y, text);
}

// The current position moves on only for left-justified horizontal text.
void OutText(const std::string& text)
{
    OutTextXY(graph.curX, graph.curY, text);
    if (graph.direction == HorizDir && graph.hJustify == LeftText)
        graph.curX += TextWidth(text);
}

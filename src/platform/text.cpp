// Text on the framebuffer: the built-in 8x8 font magnified by the size, in
// both directions, with the justification rules of the graphics library;
// fonts 1..10 go through the stroke font renderer when one is registered.
#include "platform/graph.h"

#include "platform/graphstate.h"
#include "platform/strokehook.h"

#include <algorithm>

#include "font8x8.inc"   // kFont8x8[256][8], generated at build time

namespace {

const StrokeTextRenderer* strokeRenderer = nullptr;

bool StrokeActive() { return graph.font != DefaultFont && strokeRenderer != nullptr; }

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
            DrawGlyph(static_cast<unsigned char>(text[i]), x0 + static_cast<int>(i) * 8 * size, y0,
                      size, false, colour);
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
            DrawGlyph(static_cast<unsigned char>(text[i]), x0,
                      yStart - static_cast<int>(i) * 8 * size, size, true, colour);
    }
}

} // namespace

void SetStrokeTextRenderer(const StrokeTextRenderer* renderer) { strokeRenderer = renderer; }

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
    if (strokeRenderer == nullptr || !strokeRenderer->load(font, graph.driverPath)) {
        SetGraphResult(grFontNotFound);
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
        return strokeRenderer->width(graph.font, graph.size, text);
    return 8 * std::max(1, graph.size) * static_cast<int>(text.size());
}

int TextHeight(const std::string& text)
{
    if (StrokeActive())
        return strokeRenderer->height(graph.font, graph.size, text);
    return 8 * std::max(1, graph.size);
}

void OutTextXY(int x, int y, const std::string& text)
{
    if (graph.width == 0)
        ResetGraphState();
    if (StrokeActive()) {
        strokeRenderer->draw(graph.font, graph.size, graph.direction, graph.hJustify,
                             graph.vJustify, x, y, text);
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

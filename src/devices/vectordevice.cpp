// The common part of the vector devices: grouping of moves and draws and
// the stroke texts drawn through them.
#include "devices/vectordevice.h"

#include "model/config.h"

void VectorDevice::StartPage(float width, float height, const std::string& fontPath)
{
    fontDirectory_ = StrokeFontDirectory(fontPath);
    font_ = StrokeFont{};
    maxX_ = width - 1.0f;
    maxY_ = height - 1.0f;
    hasPoint_ = false;
    movePending_ = false;
    hasWritten_ = false;
    cx_ = cy_ = 0.0f;
    colour_ = 0;
    written_ = 0;
    missingFont_ = missingCode_ = 0;
}

std::optional<PrintRgb> VectorDevice::PenChange(int colour, bool drawing)
{
    colour_ = colour;
    if (!colourPage_ || !drawing)
        return std::nullopt;
    const int palette = colour < 0 ? 0 : colour & 15;
    const PrintRgb rgb = PrintColour(palette);
    const PrintRgb now = PrintColour(written_);
    written_ = palette;
    if (rgb.r == now.r && rgb.g == now.g && rgb.b == now.b)
        return std::nullopt;
    return rgb;
}

void VectorDevice::SetTextStyle(int font, int direction, float size)
{
    // A font that cannot be loaded leaves the texts in font 1 at the chosen
    // size (font 1 was loaded when the page was opened); the output command
    // names the missing font afterwards.
    const int result = LoadFont(font_, fontDirectory_, font, direction, size);
    if (result == 0)
        return;
    missingFont_ = font;
    missingCode_ = result;
    LoadFont(font_, fontDirectory_, 1, direction, size);
}

void VectorDevice::SetTextJustify(int horizontal, int vertical)
{
    PlotDevice::SetTextJustify(horizontal, vertical);
    SetStrokeJustify(font_, horizontal, vertical);
}

void VectorDevice::OutTextXY(float x, float y, const std::string& text)
{
    OutStrokeText(
        font_, x, y, text, [this](float px, float py) { MoveTo(px, py); },
        [this](float px, float py) { LineTo(px, py); });
}

void VectorDevice::MoveTo(float x, float y)
{
    if (hasPoint_ && x == cx_ && y == cy_)
        return;
    hasPoint_ = true;
    cx_ = x;
    cy_ = y;
    movePending_ = !hasWritten_ || x != writtenX_ || y != writtenY_;
}

void VectorDevice::FlushMove()
{
    if (!movePending_)
        return;
    movePending_ = false;
    hasWritten_ = true;
    writtenX_ = cx_;
    writtenY_ = cy_;
    WriteMove(cx_, cy_);
}

void VectorDevice::Line(float x1, float y1, float x2, float y2)
{
    if (!hasPoint_ || x1 != cx_ || y1 != cy_)
        MoveTo(x1, y1);
    FlushMove();
    cx_ = x2;
    cy_ = y2;
    hasWritten_ = true;
    writtenX_ = x2;
    writtenY_ = y2;
    WriteDraw(x2, y2);
}

void VectorDevice::Rectangle(float x1, float y1, float x2, float y2)
{
    Line(x1, y1, x1, y2);
    Line(x1, y2, x2, y2);
    Line(x2, y2, x2, y1);
    Line(x2, y1, x1, y1);
}

PrintRgb PrintColour(int palette)
{
    // Black, blue, green, cyan, red, magenta, brown, light grey, dark grey,
    // light blue, light green, light cyan, light red, light magenta,
    // yellow, white.
    static constexpr PrintRgb kPaper[16] = {
        {0.0, 0.0, 0.0}, {0.0, 0.0, 0.67},   {0.0, 0.5, 0.0},  {0.0, 0.5, 0.5}, {0.67, 0.0, 0.0}, {0.6, 0.0, 0.6},
        {0.6, 0.3, 0.0}, {0.45, 0.45, 0.45}, {0.3, 0.3, 0.3},  {0.2, 0.3, 1.0}, {0.0, 0.65, 0.0}, {0.0, 0.6, 0.7},
        {0.9, 0.1, 0.1}, {0.8, 0.0, 0.8},    {0.8, 0.55, 0.0}, {0.0, 0.0, 0.0},
    };
    return kPaper[palette & 15];
}

std::array<int16_t, 16> PrintColours(const std::array<int16_t, 16>& screen)
{
    std::array<int16_t, 16> colours = screen;
    colours[ColText] = 0;
    colours[ColFrame] = 0;
    return colours;
}

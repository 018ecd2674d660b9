// The screen as a plot device: device coordinates rounded to pixels of the
// current window, drawn through the graphics library.
#include "plot/screen.h"

#include <cmath>

#include "platform/graph.h"

namespace {

// Pixel coordinates far outside any screen are held at this bound, so a
// point mapped from a wild value neither overflows nor wraps round.
constexpr float kPixelLimit = 30000.0f;

bool Pixel(float v, int& out)
{
    if (std::isnan(v))
        return false;
    if (v > kPixelLimit)
        v = kPixelLimit;
    if (v < -kPixelLimit)
        v = -kPixelLimit;
    // Half away from zero, as lround; exact in double for these magnitudes.
    const double d = v;
    out = static_cast<int>(d < 0.0 ? d - 0.5 : d + 0.5);
    return true;
}

} // namespace

bool ScreenPixel(float v, int& out) { return Pixel(v, out); }

void ScreenDevice::SetColor(int colour)
{
    lastValid_ = false;
    ::SetColor(colour);
}

int ScreenDevice::GetColor() { return ::GetColor(); }

void ScreenDevice::SetTextStyle(int font, int direction, float size)
{
    int magnification = 1;
    Pixel(size, magnification);
    ::SetTextStyle(font, direction, magnification);
}

void ScreenDevice::SetTextJustify(int horizontal, int vertical)
{
    PlotDevice::SetTextJustify(horizontal, vertical);
    ::SetTextJustify(horizontal, vertical);
}

float ScreenDevice::TextWidth(const std::string& text) { return static_cast<float>(::TextWidth(text)); }

float ScreenDevice::TextHeight(const std::string& text) { return static_cast<float>(::TextHeight(text)); }

void ScreenDevice::OutTextXY(float x, float y, const std::string& text)
{
    int ix, iy;
    if (!Pixel(x, ix) || !Pixel(y, iy))
        return;
    lastValid_ = false;
    ::OutTextXY(ix, iy, text);
}

void ScreenDevice::Line(float x1, float y1, float x2, float y2)
{
    int a, b, c, d;
    if (!Pixel(x1, a) || !Pixel(y1, b) || !Pixel(x2, c) || !Pixel(y2, d))
        return;
    if (writeMode_ == 0) {
        // A line of one dot on the end of the previous line paints nothing new.
        if (a == c && b == d && lastValid_ && a == lastX_ && b == lastY_)
            return;
        lastX_ = c;
        lastY_ = d;
        lastValid_ = true;
    }
    ::Line(a, b, c, d);
}

void ScreenDevice::Rectangle(float x1, float y1, float x2, float y2)
{
    int a, b, c, d;
    if (!Pixel(x1, a) || !Pixel(y1, b) || !Pixel(x2, c) || !Pixel(y2, d))
        return;
    lastValid_ = false;
    ::Rectangle(a, b, c, d);
}

void ScreenDevice::PutPixel(float x, float y, int colour)
{
    int a, b;
    if (!Pixel(x, a) || !Pixel(y, b))
        return;
    lastValid_ = false;
    ::PutPixel(a, b, colour);
}

void ScreenDevice::SetFillStyle(int pattern, int colour)
{
    PlotDevice::SetFillStyle(pattern, colour);
    ::SetFillStyle(pattern, colour);
}

void ScreenDevice::Bar(float x1, float y1, float x2, float y2)
{
    int a, b, c, d;
    if (!Pixel(x1, a) || !Pixel(y1, b) || !Pixel(x2, c) || !Pixel(y2, d))
        return;
    lastValid_ = false;
    ::Bar(a, b, c, d);
}

void ScreenDevice::SetWriteMode(int mode)
{
    writeMode_ = mode;
    lastValid_ = false;
    ::SetWriteMode(mode);
}

ScreenDevice& Screen()
{
    static ScreenDevice screen;
    return screen;
}

// The HP-GL plotter device: set-up, pen selection, moves and draws.
#include "devices/hpgl.h"

#include <cmath>

#include "model/config.h"
#include "platform/cp437.h"
#include "plot/screen.h"

// Font 1 is loaded before the output is opened, so a font failure returns without opening
// diskName. The commands written at the end set up the page, and every later coordinate relies on
// them.
void PlotterDevice::Open(const std::string& diskName, float width, float height, float xOffset, float yOffset,
                         float penSpeed, int fixedPen, const std::string& fontPath)
{
    result_ = DeviceResult::NoMemory;
    StartPage(width, height, fontPath);
    const int fontResult = LoadFont(font_, fontDirectory_, 1, 0, 0.0f);
    if (fontResult != 0) {
        result_ = FontLoadResult(fontResult);
        return;
    }
    if (!out_.Open(diskName)) {
        result_ = DeviceResult::CannotCreate;
        return;
    }
    // Reduces to 0..6 for a non-negative setting, where 0 lets the colour choose the pen; 7 also
    // gives 0.
    fixedPen_ = fixedPen % 7;
    // No real pen has number 0, so the first SetColor is sure to write an SP.
    pen_ = 0;
    result_ = DeviceResult::Ok;
    out_.Put("IN;DF;PS4;IP ");
    // IP takes plotter units of 0.025 mm, hence 40 per mm. An offset of 10 and a width of 150 give
    // 400 and 6400; SC then maps that span to 0..150, making one user unit a millimetre.
    out_.PutInt(Nearest(40.0 * xOffset));
    out_.Put(',');
    out_.PutInt(Nearest(40.0 * yOffset));
    out_.Put(',');
    out_.PutInt(Nearest(40.0 * (xOffset + width)));
    out_.Put(',');
    out_.PutInt(Nearest(40.0 * (yOffset + height)));
    out_.Put(";SC 0,");
    out_.PutInt(Nearest(width));
    out_.Put(",0,");
    out_.PutInt(Nearest(height));
    out_.Put(";VS ");
    float speed = std::fabs(penSpeed);
    if (speed > 127.0f)
        speed = 127.0f;
    out_.PutFixed3(speed);
    out_.Put(';');
}

bool PlotterDevice::Close()
{
    if (!out_.IsOpen())
        return !out_.Failed();
    out_.Put("PU0,0;SP0;");
    return out_.Close();
}

void PlotterDevice::SetColor(int colour)
{
    // The unsigned cast keeps the remainder non-negative: colour 7 gives pen 2, and -1 becomes
    // 65535, giving pen 4.
    int pen = static_cast<int>(static_cast<uint16_t>(colour) % 6) + 1;
    if (fixedPen_ != 0)
        pen = fixedPen_;
    // Repeated colours write nothing, which spares needless pen changes.
    if (pen == pen_)
        return;
    pen_ = pen;
    out_.Put("SP");
    out_.PutInt(pen);
    out_.Put(';');
}

void PlotterDevice::PutPoint(float x, float y)
{
    out_.PutFixed3(x);
    out_.Put(',');
    // Y is mirrored because HP-GL counts upwards from the bottom edge.
    out_.PutFixed3(maxY_ - y);
    out_.Put(';');
}

void PlotterDevice::WriteMove(float x, float y)
{
    out_.Put("PU");
    PutPoint(x, y);
}

void PlotterDevice::WriteDraw(float x, float y)
{
    out_.Put("PD");
    PutPoint(x, y);
}

// A point is a cross of two strokes kPointMark long: a pen-down without
// a stroke leaves nothing on most plotters and viewers.
void PlotterDevice::PutPixel(float x, float y, int)
{
    constexpr float half = kPointMark / 2.0f;
    Line(x - half, y, x + half, y);
    Line(x, y - half, x, y + half);
}

RunOutcome PlotterOutputRun(const OutputTarget& target)
{
    const int font = config.plotFont;
    // Only the magnitude of the configured size counts.
    const float size = std::fabs(config.plotTextSize);
    PlotterDevice device;
    device.Open(target.disk, config.plotWidth, config.plotHeight, config.plotXOffset, config.plotYOffset,
                config.penSpeed, config.plotPen, ToUtf8(screenSettings.driverPath.Str()));
    return ComposeAndClose(device, font, size);
}

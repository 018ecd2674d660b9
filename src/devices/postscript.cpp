// The PostScript device: header, path segments and the output run.
#include "devices/postscript.h"

#include <cmath>

#include "model/config.h"
#include "model/curves.h"
#include "model/plotsettings.h"
#include "platform/cp437.h"
#include "plot/screen.h"

namespace {

void PutLine(OutputFile& out, std::string_view text)
{
    out.Put(text);
    out.Put("\r\n");
}

} // namespace

void PostScriptDevice::Open(const std::string& diskName, const std::string& title, float width, float height,
                            float xOffset, float yOffset, bool eps, const std::string& fontPath)
{
    // Holds until the file is open, so that an opening broken off before then does not pass for a
    // success.
    result_ = DeviceResult::NoMemory;
    eps_ = eps;
    // An encapsulated picture starts at the origin: its bounding box begins at 0 0, and no
    // translate is written below.
    if (eps)
        xOffset = yOffset = 0.0f;
    StartPage(width, height, fontPath);
    if (!out_.Open(diskName)) {
        result_ = DeviceResult::CannotCreate;
        return;
    }
    result_ = DeviceResult::Ok;
    // Loaded before the header is written, so a failure closes a file that is still empty.
    const int fontResult = LoadFont(font_, fontDirectory_, 1, 0, 0.0f);
    if (fontResult != 0) {
        out_.Close();
        result_ = FontLoadResult(fontResult);
        return;
    }
    // Points per millimetre, the same ratio as in the scale line below; the two must change
    // together or the box no longer fits the drawing. A width of 210 mm gives 595 points.
    constexpr double kPoints = 119.0 / 42.0;
    PutLine(out_, "%!PS-Adobe-2.0 EPSF-1.2");
    PutLine(out_, "%%Title: " + title);
    PutLine(out_, "%%Creator: Kurvo");
    PutLine(out_, "%%Pages: 1");
    out_.Put("%%BoundingBox: ");
    out_.PutInt(Nearest(xOffset * kPoints));
    out_.Put(' ');
    out_.PutInt(Nearest(yOffset * kPoints));
    out_.Put(' ');
    out_.PutInt(Nearest((xOffset + width) * kPoints));
    out_.Put(' ');
    out_.PutInt(Nearest((yOffset + height) * kPoints));
    out_.Put("\r\n");
    PutLine(out_, "%%EndComments");
    PutLine(out_, "/MT { moveto } def");
    PutLine(out_, "/LT { lineto } def");
    PutLine(out_, "/ST { stroke } def");
    // Takes the x and y that PutPixel writes before it as the centre of a circle of radius 0.15
    // mm.
    PutLine(out_, "/PT { 0.15 0 360 arc } def");
    PutLine(out_, "gsave");
    PutLine(out_, "1 setlinecap");
    PutLine(out_, "1 setlinejoin");
    PutLine(out_, "119 42 div dup scale");
    // Written after the scale, so the width is in millimetres; the translate below relies on the
    // same order.
    out_.PutFixed3(0.12);
    PutLine(out_, " setlinewidth");
    if (!eps) {
        out_.PutInt(Nearest(xOffset));
        out_.Put(' ');
        out_.PutInt(Nearest(yOffset));
        PutLine(out_, " translate");
    }
}

bool PostScriptDevice::Close()
{
    if (!out_.IsOpen())
        return !out_.Failed();
    // The last path has no later move or colour change to stroke it. The grestore pairs with the
    // header's gsave.
    PutLine(out_, "ST grestore");
    // An encapsulated file leaves the page to the document that embeds it.
    if (!eps_)
        PutLine(out_, "showpage");
    return out_.Close();
}

void PostScriptDevice::SetColor(int colour)
{
    const std::optional<PrintRgb> rgb = PenChange(colour, out_.IsOpen());
    if (!rgb)
        return;
    // The path so far keeps the colour it was drawn in; the next line
    // starts a new path with its move.
    out_.Put("ST ");
    out_.PutFixed3(rgb->r);
    out_.Put(' ');
    out_.PutFixed3(rgb->g);
    out_.Put(' ');
    out_.PutFixed3(rgb->b);
    out_.Put(" setrgbcolor\r\n");
    EndPath();
}

void PostScriptDevice::PutPoint(float x, float y)
{
    out_.PutFixed3(x);
    out_.Put(' ');
    // Device y runs downwards and PostScript's upwards: with maxY_ at 180, a y of 30 is written as
    // 150.
    out_.PutFixed3(maxY_ - y);
}

void PostScriptDevice::WriteMove(float x, float y)
{
    // Each move first strokes the path before it; at the start of the page that path is empty and
    // paints nothing.
    out_.Put("ST ");
    PutPoint(x, y);
    out_.Put(" MT\r\n");
}

void PostScriptDevice::WriteDraw(float x, float y)
{
    PutPoint(x, y);
    out_.Put(" LT\r\n");
}

void PostScriptDevice::PutPixel(float x, float y, int)
{
    MoveTo(x, y);
    // The arc of PT draws a line from the current point to its start, so the move to the centre
    // must be in the file first, or the dot would be joined to the line before it.
    FlushMove();
    PutPoint(x, y);
    out_.Put(" PT\r\n");
}

RunOutcome PostScriptOutputRun(const OutputTarget& target)
{
    const int font = config.psFont;
    // Points become millimetres (25.4 / 72) and are then reduced by 0.72; the sign of the setting
    // is dropped. A size of 10 gives 2.54 mm.
    const float size = static_cast<float>(std::abs(config.psTextSize) * 0.3527777777777778 * 0.72);
    PostScriptDevice device;
    device.Open(target.disk, target.title, config.psWidth, config.psHeight, config.psXOffset, config.psYOffset,
                config.psEncapsulated, ToUtf8(screenSettings.driverPath.Str()));
    if (!config.psColour)
        return ComposeAndClose(device, font, size);
    device.UseColour(true);
    const std::array<int16_t, 16> colours = PrintColours(config.colours);
    return ComposeAndClose(device, Scene{plot, curveTable, colours}, font, size);
}

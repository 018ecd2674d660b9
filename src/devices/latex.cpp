// The LaTeX picture device: preamble, style lines, lines, rectangles,
// dots and texts of the picture.
#include "devices/latex.h"

#include <cmath>
#include <cstdlib>

#include "model/config.h"

namespace {

constexpr float kPoint = 0.35146f;   // a printer's point in mm (25.4 / 72.27)

std::string F3(double v)
{
    return Fixed(v, 3);
}

} // namespace

std::string RomanSize(int size)
{
    static const char* const kTens[4] = {"", "x", "xx", "xxx"};
    static const char* const kOnes[10] = {"", "i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix"};
    if (size < 1 || size > 30) return {};
    return std::string(kTens[size / 10]) + kOnes[size % 10];
}

void LatexDevice::PutLine(const std::string& text)
{
    out_.Put(text);
    out_.Put("\r\n");
    if (out_.Failed()) result_ = DeviceResult::CannotCreate;
}

void LatexDevice::Open(const std::string& diskName, float width, float height, bool emlines, bool fragment,
                       const std::string& fontCommand)
{
    width_ = width;
    height_ = height;
    emlines_ = emlines;
    fragment_ = fragment;
    composerFont_ = fontCommand.substr(0, 8);
    currentFont_ = "\\rm";
    currentSize_ = 10;
    dotStyle_ = false;
    lineNumber_ = 1;
    colour_ = 0;
    if (!out_.Open(diskName)) {
        result_ = DeviceResult::CannotCreate;
        return;
    }
    result_ = DeviceResult::Ok;
    if (!fragment) {
        PutLine(std::string("\\documentstyle") + (emlines ? "[emlines2]" : "") + "{article}");
        PutLine("\\pagestyle{empty}");
        PutLine("\\begin{document}");
        if (emlines) {
            PutLine("\\special{em:linewidth 0.4pt}");
            PutLine("\\linethickness{0.4pt}");
        }
        PutLine("\\begin{center}");
    }
    PutLine("\\unitlength 1mm");
    PutLine("\\begin{picture}(" + F3(width) + "," + F3(height) + ")");
    if (!out_.Failed()) result_ = DeviceResult::Ok;
}

bool LatexDevice::Close()
{
    if (!out_.IsOpen()) return !out_.Failed();
    PutLine("\\end{picture}");
    if (!fragment_) {
        PutLine("\\end{center}");
        PutLine("\\end{document}");
    }
    if (!out_.Close()) result_ = DeviceResult::CannotCreate;
    return !out_.Failed();
}

void LatexDevice::SetStyle(const std::string& fontCommand, int size)
{
    const std::string font = fontCommand.substr(0, 8);
    if (size == currentSize_ && font == currentFont_) return;
    if (size < 1 || size > 30) {
        result_ = DeviceResult::BadTextSize;
        return;
    }
    currentSize_ = size;
    currentFont_ = font;
    dotStyle_ = false;
    PutLine("\\protect\\" + RomanSize(size) + "pt" + font);
}

void LatexDevice::SetTextStyle(int, int, float size)
{
    SetStyle(composerFont_, static_cast<int>(size));
}

float LatexDevice::TextWidth(const std::string& text)
{
    return static_cast<float>(text.size()) * currentSize_ * kPoint / 2;
}

float LatexDevice::TextHeight(const std::string&)
{
    return currentSize_ * kPoint * 0.75f;
}

void LatexDevice::DotStyle()
{
    if (dotStyle_) return;
    SetStyle("\\rm", 5);
    dotStyle_ = currentSize_ == 5 && currentFont_ == "\\rm";
}

void LatexDevice::PutPixel(float x, float y, int)
{
    DotStyle();
    const float px = x, py = height_ - y;
    PutLine("\\put(" + F3(px - 0.45f) + "," + F3(py - 0.13f) + "){.}");
}

void LatexDevice::Line(float x1, float y1, float x2, float y2)
{
    const float ax = x1, ay = height_ - y1, bx = x2, by = height_ - y2;
    if (emlines_) {
        PutLine("\\emline{" + F3(ax) + "}{" + F3(ay) + "}{" + std::to_string(lineNumber_) + "}{" + F3(bx) + "}{" +
                F3(by) + "}{" + std::to_string(lineNumber_ + 1) + "}");
        lineNumber_ += 2;
        return;
    }
    DotStyle();
    const double length = std::sqrt(static_cast<double>(bx - ax) * (bx - ax) + static_cast<double>(by - ay) * (by - ay));
    long k = std::lrint(length / 0.12);   // halves to the even neighbour
    if (k < 1) k = 1;
    PutLine("\\multiput(" + F3(ax - 0.45f) + "," + F3(ay - 0.13f) + ")(" + Fixed((bx - ax) / k, 5) + "," +
            Fixed((by - ay) / k, 5) + "){" + std::to_string(k) + "}{.}");
}

void LatexDevice::Rectangle(float x1, float y1, float x2, float y2)
{
    float ax = x1, ay = height_ - y1, bx = x2, by = height_ - y2;
    if (ax > bx) std::swap(ax, bx);
    if (ay > by) std::swap(ay, by);
    const std::string w = F3(bx - ax), h = F3(by - ay);
    PutLine("\\put(" + F3(ax) + "," + F3(ay) + "){\\line(1,0){" + w + "}}");
    PutLine("\\put(" + F3(ax) + "," + F3(ay) + "){\\line(0,1){" + h + "}}");
    PutLine("\\put(" + F3(bx) + "," + F3(by) + "){\\line(-1,0){" + w + "}}");
    PutLine("\\put(" + F3(bx) + "," + F3(by) + "){\\line(0,-1){" + h + "}}");
}

void LatexDevice::OutTextXY(float x, float y, const std::string& text)
{
    std::string letters;
    if (hJustify_ == 0) letters += "l";
    else if (hJustify_ == 2) letters += "r";
    if (vJustify_ == 0) letters += "b";
    else if (vJustify_ == 2) letters += "t";
    PutLine("\\put(" + F3(x) + "," + F3(height_ - y) + "){\\makebox(0,0)[" + letters + "]{" + text + "}}");
}

RunOutcome LatexOutputRun(const OutputTarget& target)
{
    LatexDevice device;
    device.Open(target.disk, config.texWidth, config.texHeight, config.texEmlines, config.texInputFile,
                config.texFont.Str());
    RunOutcome outcome;
    outcome.result = device.Result();
    if (outcome.result != DeviceResult::Ok) return outcome;
    Compose(device, CurrentScene(), 1, static_cast<float>(std::abs(config.texFontSize)));
    outcome.writeFailed = !device.Close();
    return outcome;
}

// The PDF page and the SVG picture as text: page set-up, paths in
// micrometre numbers, colours, and the PDF's cross-reference table.
#include "devices/picturetext.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// The PostScript page's scale, 119/42 points to the millimetre.
constexpr double kPointsPerMm = 119.0 / 42.0;
constexpr const char* kScale = "2.833333333";
// The control points of a quarter circle drawn as a cubic curve.
constexpr double kQuarter = 0.5522847498307936;
// Numbers beyond this are no place on any page; they are written as it.
constexpr double kLargest = 1e9;

std::string PdfDate(std::time_t when)
{
    std::tm parts{};
    gmtime_r(&when, &parts);
    char text[32];
    std::strftime(text, sizeof(text), "D:%Y%m%d%H%M%SZ", &parts);
    return text;
}

void AppendInt(std::string& text, long long value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof(digits), value).ptr;
    text.append(digits, end);
}

} // namespace

void PictureText::Reserve(size_t points)
{
    // A point is at most two numbers of "123.456" and three more characters.
    constexpr size_t kPointBytes = 18;
    const size_t wanted = points < (size_t{1} << 30) / kPointBytes ? points * kPointBytes + 65536 : 0;
    if (wanted > text_.capacity())
        text_.reserve(wanted);
}

void PictureText::StartPdf(double width, double height, double maxY, std::time_t created)
{
    pdf_ = true;
    maxY_ = maxY;
    pathOpen_ = false;
    red_ = green_ = blue_ = 0.0;
    // The second line's bytes above 127 tell a reader the file is binary.
    text_ = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    offsets_[1] = text_.size();
    text_ += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    offsets_[2] = text_.size();
    text_ += "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n";
    offsets_[3] = text_.size();
    text_ += "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
    Number(width);
    text_ += ' ';
    Number(height);
    text_ += "] /Resources << >> /Contents 4 0 R >>\nendobj\n";
    offsets_[4] = text_.size();
    text_ += "4 0 obj\n<< /Length 5 0 R >>\nstream\n";
    streamStart_ = text_.size();
    text_ += "q\n";
    text_ += kScale;
    text_ += " 0 0 ";
    text_ += kScale;
    text_ += " 0 0 cm\n1 J 1 j 0.12 w\n";
    created_ = PdfDate(created);
}

void PictureText::StartSvg(double width, double height, double maxY)
{
    pdf_ = false;
    maxY_ = maxY;
    pathOpen_ = false;
    red_ = green_ = blue_ = 0.0;
    text_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
    Number(width);
    text_ += "pt\" height=\"";
    Number(height);
    text_ += "pt\" viewBox=\"0 0 ";
    Number(width);
    text_ += ' ';
    Number(height);
    text_ += "\" version=\"1.1\">\n";
    // The device's millimetres: y downwards from the point maxY mm above
    // the lower edge.
    translateY_ = height - maxY * kPointsPerMm;
    OpenGroup();
}

// A group of paths in one colour; the transform makes its units the
// device's, so the line width is in millimetres as well.
void PictureText::OpenGroup()
{
    text_ += "<g style=\"fill:none;stroke-width:0.12;stroke-linecap:round;stroke-linejoin:round;stroke:rgb(";
    Number(red_ * 100.0);
    text_ += "%,";
    Number(green_ * 100.0);
    text_ += "%,";
    Number(blue_ * 100.0);
    text_ += "%);stroke-opacity:1;stroke-miterlimit:10;\" transform=\"matrix(";
    text_ += kScale;
    text_ += ",0,0,";
    text_ += kScale;
    text_ += ",0,";
    Number(translateY_);
    text_ += ")\">\n";
}

void PictureText::MoveTo(double x, double y)
{
    moveX_ = x;
    moveY_ = y;
    movePending_ = true;
}

void PictureText::LineTo(double x, double y)
{
    if (movePending_) {
        // The move is written with the first line from it: a path that
        // draws nothing leaves no trace in the file.
        movePending_ = false;
        if (pdf_) {
            Point(moveX_, moveY_);
            text_ += " m\n";
        } else {
            text_ += pathOpen_ ? " M " : "<path d=\"M ";
            Point(moveX_, moveY_);
        }
        pathOpen_ = true;
    }
    if (!pathOpen_)
        return;
    if (pdf_) {
        Point(x, y);
        text_ += " l\n";
    } else {
        text_ += " L ";
        Point(x, y);
    }
}

void PictureText::Circle(double x, double y, double radius)
{
    LineTo(x + radius, y);
    if (!pathOpen_)
        return;
    const double k = kQuarter * radius;
    const double curves[4][6] = {
        {x + radius, y + k, x + k, y + radius, x, y + radius},
        {x - k, y + radius, x - radius, y + k, x - radius, y},
        {x - radius, y - k, x - k, y - radius, x, y - radius},
        {x + k, y - radius, x + radius, y - k, x + radius, y},
    };
    for (const auto& c : curves) {
        text_ += pdf_ ? "" : " C ";
        for (int i = 0; i < 6; i += 2) {
            if (i > 0)
                text_ += ' ';
            Point(c[i], c[i + 1]);
        }
        if (pdf_)
            text_ += " c\n";
    }
}

void PictureText::Stroke()
{
    movePending_ = false;
    if (!pathOpen_)
        return;
    pathOpen_ = false;
    text_ += pdf_ ? "S\n" : "\"/>\n";
}

void PictureText::SetColour(double r, double g, double b)
{
    Stroke();
    if (r == red_ && g == green_ && b == blue_)
        return;
    red_ = r;
    green_ = g;
    blue_ = b;
    if (pdf_) {
        Number(r);
        text_ += ' ';
        Number(g);
        text_ += ' ';
        Number(b);
        text_ += " RG\n";
    } else {
        text_ += "</g>\n";
        OpenGroup();
    }
}

std::string PictureText::Finish()
{
    Stroke();
    if (!pdf_) {
        text_ += "</g>\n</svg>\n";
        return std::move(text_);
    }
    text_ += "Q\n";
    const size_t length = text_.size() - streamStart_;
    text_ += "endstream\nendobj\n";
    offsets_[5] = text_.size();
    text_ += "5 0 obj\n";
    AppendInt(text_, static_cast<long long>(length));
    text_ += "\nendobj\n";
    offsets_[6] = text_.size();
    text_ += "6 0 obj\n<< /Creator (Kurvo) /Producer (Kurvo) /CreationDate (" + created_ + ") >>\nendobj\n";
    const size_t table = text_.size();
    text_ += "xref\n0 7\n0000000000 65535 f\r\n";
    for (int i = 1; i <= 6; ++i) {
        char entry[24];
        std::snprintf(entry, sizeof(entry), "%010zu 00000 n\r\n", offsets_[i]);
        text_ += entry;
    }
    text_ += "trailer\n<< /Size 7 /Root 1 0 R /Info 6 0 R >>\nstartxref\n";
    AppendInt(text_, static_cast<long long>(table));
    text_ += "\n%%EOF\n";
    return std::move(text_);
}

// A device point: on the PDF page y counts upwards from maxY.
void PictureText::Point(double x, double y)
{
    char digits[64];
    char* at = Format(x, digits);
    *at++ = ' ';
    at = Format(pdf_ ? maxY_ - y : y, at);
    text_.append(digits, at);
}

void PictureText::Number(double value)
{
    char digits[32];
    text_.append(digits, Format(value, digits));
}

// value to the thousandth, halves away from zero, without trailing zeros
// ("12.5", "-3", "0.004"); no sign when the written value is zero. Returns
// the end of the at most 16 characters written at out.
char* PictureText::Format(double value, char* out)
{
    if (!(std::fabs(value) <= kLargest))
        value = std::isnan(value) ? 0.0 : std::copysign(kLargest, value);
    const long long units = static_cast<long long>(std::fabs(value) * 1000.0 + 0.5);
    if (value < 0.0 && units != 0)
        *out++ = '-';
    long long whole = units / 1000;
    int frac = static_cast<int>(units - whole * 1000);
    if (whole < 1000) {
        // The page's millimetres: written without a general conversion.
        if (whole >= 100)
            *out++ = static_cast<char>('0' + whole / 100);
        if (whole >= 10)
            *out++ = static_cast<char>('0' + whole / 10 % 10);
        *out++ = static_cast<char>('0' + whole % 10);
    } else {
        out = std::to_chars(out, out + 16, whole).ptr;
    }
    if (frac != 0) {
        *out++ = '.';
        *out++ = static_cast<char>('0' + frac / 100);
        frac %= 100;
        if (frac != 0) {
            *out++ = static_cast<char>('0' + frac / 10);
            frac %= 10;
            if (frac != 0)
                *out++ = static_cast<char>('0' + frac);
        }
    }
    return out;
}

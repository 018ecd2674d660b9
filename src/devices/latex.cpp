// The LaTeX picture device: preamble, style lines, lines, rectangles,
// dots and texts of the picture.
#include "devices/latex.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "model/config.h"

namespace {

constexpr float kPoint = 0.35146f; // a printer's point in mm (25.4 / 72.27)

std::string F3(double v) { return Fixed(v, 3); }

// How a code page 437 sign above 127 is written: a text form (an accent
// or a letter command, put into \mbox{} inside math), a math form (put
// between $ signs outside math) or one that serves both. Every form is
// plain LaTeX, so it prints in a complete document (compatibility mode) and
// in a fragment of a document that loads no further package.
enum class FormKind { Text, Math, Both };
struct TexForm {
    FormKind kind;
    const char* form;
};

constexpr TexForm T(const char* form) { return {FormKind::Text, form}; }
constexpr TexForm M(const char* form) { return {FormKind::Math, form}; }
constexpr TexForm B(const char* form) { return {FormKind::Both, form}; }

// The signs 128..255 in code page order; "?" where plain LaTeX has no form
// (box drawing, shades, currency signs it lacks), laid out by hand in rows
// of the code page.
// clang-format off
const std::array<TexForm, 128> kCp437Forms = {{
    // 0x80
    T("\\c{C}"), T("\\\"u"), T("\\'e"), T("\\^a"), T("\\\"a"), T("\\`a"), T("\\aa{}"), T("\\c{c}"),
    T("\\^e"), T("\\\"e"), T("\\`e"), T("\\\"\\i{}"), T("\\^\\i{}"), T("\\`\\i{}"), T("\\\"A"), T("\\AA{}"),
    // 0x90
    T("\\'E"), T("\\ae{}"), T("\\AE{}"), T("\\^o"), T("\\\"o"), T("\\`o"), T("\\^u"), T("\\`u"),
    T("\\\"y"), T("\\\"O"), T("\\\"U"), B("?"), T("\\pounds{}"), B("?"), B("Pts"), M("f"),
    // 0xA0
    T("\\'a"), T("\\'\\i{}"), T("\\'o"), T("\\'u"), T("\\~n"), T("\\~N"), M("^{\\rm a}"), M("^{\\rm o}"),
    T("?`"), B("?"), M("\\neg "), M("\\frac{1}{2}"), M("\\frac{1}{4}"), T("!`"), M("\\ll "), M("\\gg "),
    // 0xB0..0xDF: shades and box drawing
    B("?"), B("?"), B("?"), B("?"), B("?"), B("?"), B("?"), B("?"), B("?"), B("?"), B("?"), B("?"), B("?"), B("?"), B("?"), B("?"),
    B("?"), B("?"), B("?"), B("?"), B("?"), B("?"), B("?"), B("?"), B("?"), B("?"), B("?"), B("?"), B("?"), B("?"), B("?"), B("?"),
    B("?"), B("?"), B("?"), B("?"), B("?"), B("?"), B("?"), B("?"), B("?"), B("?"), B("?"), B("?"), B("?"), B("?"), B("?"), B("?"),
    // 0xE0
    M("\\alpha "), T("\\ss{}"), M("\\Gamma "), M("\\pi "), M("\\Sigma "), M("\\sigma "), M("\\mu "), M("\\tau "),
    M("\\Phi "), M("\\Theta "), M("\\Omega "), M("\\delta "), M("\\infty "), M("\\phi "), M("\\varepsilon "), M("\\cap "),
    // 0xF0
    M("\\equiv "), M("\\pm "), M("\\geq "), M("\\leq "), B("?"), B("?"), M("\\div "), M("\\approx "),
    M("{}^\\circ "), M("\\cdot "), M("\\cdot "), M("\\surd "), M("{}^n"), M("{}^2"), T("\\rule{0.4em}{0.4em}"), B("~"),
}};
// clang-format on

// Appends a sign of code page 437 above 127 in the form for text or math.
void PutSign(std::string& out, unsigned char c, bool math)
{
    const TexForm& f = kCp437Forms[c - 128];
    if (f.kind == FormKind::Both)
        out += f.form;
    else if (f.kind == FormKind::Text)
        out += math ? std::string("\\mbox{") + f.form + "}" : f.form;
    else
        out += math ? std::string(f.form) : std::string("$") + f.form + "$";
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

} // namespace

std::string LatexText(const std::string& text)
{
    std::string out;
    bool math = false;
    int depth = 0;     // open braces of the text
    int mathDepth = 0; // of them, those opened before the open $
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\') {
            if (i + 1 == text.size()) {
                // A lone backslash at the end would swallow the closing brace.
                out += math ? "\\backslash " : "$\\backslash$";
            } else if (IsLetter(text[i + 1])) {
                out += c;
                while (i + 1 < text.size() && IsLetter(text[i + 1]))
                    out += text[++i];
            } else if (static_cast<unsigned char>(text[i + 1]) >= 32 && static_cast<unsigned char>(text[i + 1]) < 127) {
                out += c;
                out += text[++i]; // \%, \$, \{, \\ ... as typed
            } else {
                out += math ? "\\backslash " : "$\\backslash$";
            }
            continue;
        }
        if (u >= 128) {
            PutSign(out, u, math);
            continue;
        }
        switch (c) {
        case '$':
            math = !math;
            mathDepth = depth;
            out += c;
            break;
        case '%': out += "\\%"; break;
        case '&': out += "\\&"; break;
        case '#': out += "\\#"; break;
        case '_': out += math ? "_" : "\\_{}"; break;
        case '^': out += math ? "^" : "\\^{}"; break;
        case '|': out += math ? "|" : "$|$"; break;
        case '<': out += math ? "<" : "$<$"; break;
        case '>': out += math ? ">" : "$>$"; break;
        case '{':
            ++depth;
            out += c;
            break;
        case '}':
            // A brace without its opening one would end the box early.
            if (depth > 0) {
                --depth;
                out += c;
            }
            break;
        case '\t': out += ' '; break;
        default: out += (u < 32 || u == 127) ? '?' : c; break;
        }
    }
    // An open math or group is closed, the group inside the math first.
    if (math && depth >= mathDepth) {
        out.append(static_cast<size_t>(depth - mathDepth), '}');
        out += '$';
        depth = mathDepth;
    } else if (math) {
        out += '$';
    }
    out.append(static_cast<size_t>(depth), '}');
    return out;
}

std::string RomanSize(int size)
{
    static const char* const kTens[4] = {"", "x", "xx", "xxx"};
    static const char* const kOnes[10] = {"", "i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix"};
    if (size < 1 || size > 30)
        return {};
    return std::string(kTens[size / 10]) + kOnes[size % 10];
}

void LatexDevice::PutLine(const std::string& text)
{
    if (inPicture_) {
        body_ += text;
        body_ += "\r\n";
        return;
    }
    out_.Put(text);
    out_.Put("\r\n");
    if (out_.Failed())
        result_ = DeviceResult::CannotCreate;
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
    direction_ = 0;
    inPicture_ = false;
    provided_.reset();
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
    // The picture's lines wait for Close, which knows the picture's height.
    body_.clear();
    inPicture_ = true;
    pictureHeight_ = height;
    if (!out_.Failed())
        result_ = DeviceResult::Ok;
}

bool LatexDevice::Close()
{
    if (!out_.IsOpen())
        return !out_.Failed();
    inPicture_ = false;
    PutLine("\\begin{picture}(" + F3(width_) + "," + F3(pictureHeight_) + ")");
    out_.Put(body_);
    body_.clear();
    PutLine("\\end{picture}");
    if (!fragment_) {
        PutLine("\\end{center}");
        PutLine("\\end{document}");
    }
    if (!out_.Close())
        result_ = DeviceResult::CannotCreate;
    return !out_.Failed();
}

void LatexDevice::SetStyle(const std::string& fontCommand, int size)
{
    const std::string font = fontCommand.substr(0, 8);
    if (size == currentSize_ && font == currentFont_)
        return;
    if (size < 1 || size > 30) {
        result_ = DeviceResult::BadTextSize;
        return;
    }
    currentSize_ = size;
    currentFont_ = font;
    dotStyle_ = false;
    ProvideSize(size);
    PutLine("\\protect\\" + RomanSize(size) + "pt" + font);
}

void LatexDevice::ProvideSize(int size)
{
    // LaTeX's compatibility mode knows these sizes; a LaTeX2e document none.
    static constexpr int kCompatibilitySizes[] = {5, 6, 7, 8, 9, 10, 11, 12, 14, 17, 20, 25};
    if (provided_[static_cast<size_t>(size)])
        return;
    provided_[static_cast<size_t>(size)] = true;
    if (!fragment_)
        for (int known : kCompatibilitySizes)
            if (known == size)
                return;
    // A definition of the picture's own, so the picture sets in any size
    // without a style; one a style or LaTeX made already is kept.
    const std::string n = std::to_string(size);
    PutLine("\\providecommand{\\" + RomanSize(size) + "pt}{\\fontsize{" + n + "}{" + n + "}\\selectfont}");
}

void LatexDevice::SetTextStyle(int, int direction, float size)
{
    direction_ = direction;
    SetStyle(composerFont_, static_cast<int>(size));
}

float LatexDevice::TextWidth(const std::string& text)
{
    return static_cast<float>(text.size()) * currentSize_ * kPoint / 2;
}

float LatexDevice::TextHeight(const std::string&) { return currentSize_ * kPoint * 0.75f; }

void LatexDevice::DotStyle()
{
    if (dotStyle_)
        return;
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
    const double length =
        std::sqrt(static_cast<double>(bx - ax) * (bx - ax) + static_cast<double>(by - ay) * (by - ay));
    long k = std::lrint(length / 0.12); // halves to the even neighbour
    if (k < 1)
        k = 1;
    PutLine("\\multiput(" + F3(ax - 0.45f) + "," + F3(ay - 0.13f) + ")(" + Fixed((bx - ax) / k, 5) + "," +
            Fixed((by - ay) / k, 5) + "){" + std::to_string(k) + "}{.}");
}

void LatexDevice::Rectangle(float x1, float y1, float x2, float y2)
{
    float ax = x1, ay = height_ - y1, bx = x2, by = height_ - y2;
    if (ax > bx)
        std::swap(ax, bx);
    if (ay > by)
        std::swap(ay, by);
    const std::string w = F3(bx - ax), h = F3(by - ay);
    PutLine("\\put(" + F3(ax) + "," + F3(ay) + "){\\line(1,0){" + w + "}}");
    PutLine("\\put(" + F3(ax) + "," + F3(ay) + "){\\line(0,1){" + h + "}}");
    PutLine("\\put(" + F3(bx) + "," + F3(by) + "){\\line(-1,0){" + w + "}}");
    PutLine("\\put(" + F3(bx) + "," + F3(by) + "){\\line(0,-1){" + h + "}}");
}

void LatexDevice::OutTextXY(float x, float y, const std::string& text)
{
    float px = x, py = height_ - y;
    int h = hJustify_, v = vJustify_;
    // Every text is set horizontally. A vertical one (the Y title beside
    // the frame) would so hang out of the picture at the left: it stands
    // instead on the line above its anchor from the picture's left edge,
    // clear of the top tick label. Where the picture has no room above (no
    // caption), it grows upwards by what the text needs, umlaut dots and
    // all (0.9 of its size).
    const float width = TextWidth(text);
    const float height = TextHeight(text);
    const float leftEnd = h == 0 ? px : h == 1 ? px - width / 2 : px - width;
    if (direction_ == 1 && leftEnd < 0) {
        px = 0;
        py += height / 2;
        pictureHeight_ = std::max(pictureHeight_, py + 1.2f * height);
        h = 0;
        v = 0;
    } else if (!text.empty()) {
        // A text whose capitals reach above the picture (the exponent label
        // or the caption over the line above the frame) grows it too; one
        // that ends on the top edge (the top tick label) leaves it as it is.
        const float baseline = v == 0 ? py : v == 1 ? py - height / 2 : py - height;
        if (baseline + height > pictureHeight_ + 0.01f)
            pictureHeight_ = baseline + 1.2f * height;
    }
    std::string letters;
    if (h == 0)
        letters += "l";
    else if (h == 2)
        letters += "r";
    if (v == 0)
        letters += "b";
    else if (v == 2)
        letters += "t";
    PutLine("\\put(" + F3(px) + "," + F3(py) + "){\\makebox(0,0)[" + letters + "]{" + LatexText(text) + "}}");
}

RunOutcome LatexOutputRun(const OutputTarget& target)
{
    LatexDevice device;
    device.Open(target.disk, config.texWidth, config.texHeight, config.texEmlines, config.texInputFile,
                config.texFont.Str());
    RunOutcome outcome;
    outcome.result = device.Result();
    if (outcome.result != DeviceResult::Ok)
        return outcome;
    Compose(device, CurrentScene(), 1, static_cast<float>(std::abs(config.texFontSize)));
    outcome.writeFailed = !device.Close();
    return outcome;
}

// The screen device over the graphics library, graphics start-up with the
// KURVOGRAPH options, and the screen layout of Redraw.
#include "plot/screen.h"

#include <unistd.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "model/config.h"
#include "model/plotsettings.h"
#include "platform/cp437.h"
#include "platform/graph.h"
#include "platform/keys.h"
#include "platform/program.h"
#include "plot/cursor.h"
#include "ui/dialog.h"

namespace {

// Pixel coordinates far outside any screen are held at this bound, so a
// point mapped from a wild value neither overflows nor wraps round.
constexpr float kPixelLimit = 30000.0f;

// A NaN returns false and leaves out untouched. The drawing methods then drop the whole shape,
// while SetTextStyle and SetWindow go on with the value they put in out beforehand.
bool Pixel(float v, int& out)
{
    if (std::isnan(v))
        return false;
    // Infinities pass the NaN test and are held here too, so the cast below stays within the range
    // of int.
    if (v > kPixelLimit)
        v = kPixelLimit;
    if (v < -kPixelLimit)
        v = -kPixelLimit;
    // Half away from zero, as lround; exact in double for these magnitudes.
    const double d = v;
    // The cast cuts toward zero, so the half is added away from zero first: 2.5 gives 3, -2.5
    // gives -3 and 0.4 gives 0.
    out = static_cast<int>(d < 0.0 ? d - 0.5 : d + 0.5);
    return true;
}

// Accepts one optional sign followed by digits to the end: "16" and "-3" pass, while "", "+" and
// "1.5" do not. ParseGraphOptions uses it to tell a driver number from a driver name.
bool IsNumber(const std::string& s)
{
    if (s.empty())
        return false;
    size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    if (i == s.size())
        return false;
    for (; i < s.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i])))
            return false;
    return true;
}

// Holds the value within 16 bits, so "99999" gives 32767. strtol would read text without digits as
// 0, so callers check with IsNumber first.
int Number(const std::string& s)
{
    const long v = std::strtol(s.c_str(), nullptr, 10);
    return v > 32767 ? 32767 : (v < -32768 ? -32768 : static_cast<int>(v));
}

// The window the last Redraw composed into, in screen pixels.
struct WindowRect {
    float x1 = 0.0f, y1 = 0.0f, x2 = 640.0f, y2 = 480.0f;
};
// Written by Redraw and read by RedrawTitles, which has to open the same window again. The initial
// values only stand until the first Redraw.
WindowRect lastWindow;

} // namespace

// ---- the device ------------------------------------------------------------

void ScreenDevice::SetColor(int colour)
{
    // The same dot in another colour is a visible change, so Line must not skip it after a colour
    // change. The leading :: calls the library function; without it the method would call itself.
    lastValid_ = false;
    ::SetColor(colour);
}

int ScreenDevice::GetColor() { return ::GetColor(); }

void ScreenDevice::SetTextStyle(int font, int direction, float size)
{
    // This magnification stays in force when size is NaN.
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

float ScreenDevice::TextHeight(const std::string& text)
{
    return static_cast<float>(::TextHeight(text));
}

void ScreenDevice::OutTextXY(float x, float y, const std::string& text)
{
    int ix, iy;
    if (!Pixel(x, ix) || !Pixel(y, iy))
        return;
    // Text may paint over the end of the last line, so the next one-dot line there has to be drawn
    // again. The other methods that paint forget that end for the same reason.
    lastValid_ = false;
    ::OutTextXY(ix, iy, text);
}

void ScreenDevice::Line(float x1, float y1, float x2, float y2)
{
    int a, b, c, d;
    if (!Pixel(x1, a) || !Pixel(y1, b) || !Pixel(x2, c) || !Pixel(y2, d))
        return;
    // Only mode 0 may skip a dot. In a mode that combines with the pixels already there, such as
    // XOR, painting a dot twice gives a different picture from painting it once.
    if (writeMode_ == 0) {
        // A line of one dot on the end of the previous line paints nothing new.
        if (a == c && b == d && lastValid_ && a == lastX_ && b == lastY_)
            return;
        // The end is kept in rounded pixels. After a line to (10, 10), one from (10.2, 9.8) to
        // (10, 10) rounds to that same dot and is skipped.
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
    // Line decides by this copy of the mode, so mode changes have to go through this method and
    // not straight to the library.
    writeMode_ = mode;
    lastValid_ = false;
    ::SetWriteMode(mode);
}

ScreenDevice& Screen()
{
    // Built on the first call and shared by all callers: window, frames and the remembered line
    // end are one common state.
    static ScreenDevice screen;
    return screen;
}

// ---- start and stop -----------------------------------------------------------

void ParseGraphOptions(const std::string& value)
{
    // Letters are matched in the upper-case copy, but a path is cut from value at the same
    // positions, so UpperAscii must keep the length.
    const std::string upper = UpperAscii(value);
    // An option is G, a letter, a colon and a value up to the next space, as in "GD:16 GM:2".
    // Starting at 2 keeps colon - 2 inside the text. A later option overwrites an earlier one of
    // the same letter.
    for (size_t colon = 2; colon < upper.size(); ++colon) {
        if (upper[colon] != ':' || upper[colon - 2] != 'G')
            continue;
        const char letter = upper[colon - 1];
        size_t end = upper.find(' ', colon + 1);
        if (end == std::string::npos)
            end = upper.size();
        const std::string v = upper.substr(colon + 1, end - colon - 1);
        switch (letter) {
        case 'D':
            if (IsNumber(v)) {
                screenSettings.driver = Number(v);
                screenSettings.driverName.clear();
            } else {
                // 255 marks a driver given by name; StartGraphics installs it under driverName.
                screenSettings.driver = 255;
                screenSettings.driverName = v;
            }
            break;
        case 'M':
            screenSettings.mode = IsNumber(v) ? Number(v) : 0;
            break;
        case 'F':
            if (!v.empty() && std::isdigit(static_cast<unsigned char>(v[0])))
                screenSettings.font = v[0] - '0';
            // The first character is the font and the rest the size: "23" sets font 2 and size 3,
            // "2" leaves the size alone, and "211" gives size 0 because 11 is above 10.
            if (v.size() > 1) {
                const std::string rest = v.substr(1);
                const int size = IsNumber(rest) ? Number(rest) : 0;
                screenSettings.size = size > 10 || size < 0 ? 0 : size;
            }
            break;
        case 'C':
            if (!v.empty() && std::isdigit(static_cast<unsigned char>(v[0])))
                screenSettings.colourScheme = v[0] - '0';
            break;
        case 'P':
            // The path keeps the case it was given in.
            screenSettings.driverPath = value.substr(colon + 1, end - colon - 1);
            break;
        default:
            break;
        }
    }
}

bool StartGraphics()
{
    const std::string program = ProgramPath();
    const size_t slash = program.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : program.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? program : program.substr(slash + 1);
    const size_t dot = name.rfind('.');
    // A dot in first place belongs to the name and is not taken as the start of an extension.
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);

    // Back to the defaults first, so a second start keeps nothing from the previous one. The
    // driver path is set before the options are read, so that a GP: option can replace it.
    screenSettings = ScreenSettings{};
    // The fonts lie beside the program in the build tree; an installed
    // program keeps them in ../share/kurvo.
    screenSettings.driverPath = directory;
    const std::string shared = directory + "../share/kurvo/";
    if (access((directory + "TRIP.chr").c_str(), R_OK) != 0 &&
        access((shared + "TRIP.chr").c_str(), R_OK) == 0)
        screenSettings.driverPath = shared;
    // The variable is named after the program file: one called kurvo.exe reads KURVOGRAPH, and a
    // renamed copy reads a variable of its own.
    if (const char* env = std::getenv((UpperAscii(name) + "GRAPH").c_str()))
        ParseGraphOptions(env);

    int driver = screenSettings.driver;
    if (driver == 16) {
        screenSettings.driverName = "VESA16";
        driver = InstallUserDriver("VESA16");
    } else if (driver == 255) {
        driver = InstallUserDriver(screenSettings.driverName);
    }
    int mode = screenSettings.mode;
    const std::string path = screenSettings.driverPath.Str();
    int result = grOk;
    // A negative number from InstallUserDriver is itself the error code, so InitGraph is not
    // tried. After InitGraph a negative driver counts as a failure even if GraphResult reports
    // none.
    if (driver < 0) {
        result = driver;
    } else {
        InitGraph(driver, mode, path);
        result = GraphResult();
        if (result == grOk && driver < 0)
            result = driver;
    }
    if (result != grOk) {
        // Graphics are closed before printing, so that the message reaches the text screen.
        if (GraphicsActive())
            CloseGraph();
        const std::string line = "Grafik-Fehler: " + GraphErrorMsg(result) + " (in " + path + ")";
        std::printf("%s\n", ToUtf8(line).c_str());
        std::fflush(stdout);
        return false;
    }
    FullScreen();
    return true;
}

void StopGraphics()
{
    // The curve list goes first: its save area belongs to this screen.
    CloseCursorList();
    if (GraphicsActive())
        CloseGraph();
}

// ---- windows and redraw ------------------------------------------------------

void SetWindow(float x1, float y1, float x2, float y2)
{
    ScreenDevice& s = Screen();
    // The reset has to precede SetViewPort, since it puts the view port back to the whole screen.
    // It also drops colour and text style, which callers set again afterwards.
    GraphDefaults();
    // A NaN edge leaves its zero here.
    int a = 0, b = 0, c = 0, d = 0;
    Pixel(x1, a);
    Pixel(y1, b);
    Pixel(x2, c);
    Pixel(y2, d);
    SetViewPort(a, b, c, d, true);
    // Sets the library and the device's copy to mode 0 and forgets the last line end, which was
    // counted from the old window's corner.
    s.SetWriteMode(0);
    s.windowLeft = x1;
    s.windowTop = y1;
    s.windowRight = x2;
    s.windowBottom = y2;
    s.width = x2 - x1;
    s.height = y2 - y1;
}

void FullScreen()
{
    ScreenDevice& s = Screen();
    GraphDefaults();
    s.SetWriteMode(0);
    s.windowLeft = 0.0f;
    s.windowTop = 0.0f;
    // The library's functions give the highest coordinate, not the number of pixels: a screen 640
    // wide gives 639.
    s.width = static_cast<float>(GetMaxX());
    s.height = static_cast<float>(GetMaxY());
    s.windowRight = s.width;
    s.windowBottom = s.height;
}

std::string MainKeyLineText()
{
    return "?-Info  F1-Hilfe  F2-Ausgabe  F3-Lese  " KEY_ENTER_SYMBOL "-Menue  F5-Cursor  F10-Quit";
}

std::string StatusLineText()
{
    std::string directory;
    char buffer[4096];
    if (getcwd(buffer, sizeof buffer) != nullptr)
        directory = FileNameForDisplay(buffer);
    // Exactly one slash ends the path: the root stays "/", and if getcwd fails the empty name
    // becomes "/" as well.
    if (directory.empty() || directory.back() != '/')
        directory += '/';
    return "Pfad:\xFF" + directory + "    Extention:\xFF." + config.extension.Str();
}

// Needs the plot window set and windowFrame filled, because its positions count from that window's
// corner. With f.H = 10 the upright Y label stands at x = 12 and the X label 31 below the frame.
void DrawExponentLabels()
{
    ScreenDevice& s = Screen();
    const PlotFrame& f = s.windowFrame;
    const int font = screenSettings.font;
    const float size = static_cast<float>(screenSettings.size);
    s.SetColor(config.colours[ColText]);
    s.SetTextStyle(font, 1, size);
    s.SetTextJustify(2, 0);
    s.OutTextXY(1.2f * f.H, f.bottom, plot.y.exponentLabel);
    s.SetTextStyle(font, 0, size);
    s.SetTextJustify(0, 2);
    s.OutTextXY(f.left, f.bottom + 3.1f * f.H, plot.x.exponentLabel);
}

void Redraw()
{
    ScreenDevice& s = Screen();
    const int font = screenSettings.font;
    const float size = static_cast<float>(screenSettings.size);
    FullScreen();
    s.SetTextStyle(font, 0, size);
    const float width = s.width;
    const float height = s.height;

    DrawStatusLine(StatusLineText());
    // The main key line is the bottom of the key line stack; a redraw
    // under a popup or a picking prompt keeps the hint on top of it.
    if (KeyLineDepth() == 0)
        ResetKeyLine(MainKeyLineText());
    else
        DrawKeyLine();

    const float L = static_cast<float>(UiLineHeight());
    // Set again because the status and key lines were drawn in between, and the width of "W" must
    // be measured in the plot's own font.
    s.SetTextStyle(font, 0, size);
    s.SetFillStyle(1, config.colours[ColBackground]);
    s.Bar(0.0f, L + 1.0f, width, height - L - 1.0f);
    const float W = s.TextWidth("W");
    const float k = plot.cursorOn ? 14.0f : 2.0f;
    // With the cursor on, 14 widths of "W" stay free at the right instead of 2. For width 639,
    // height 479, L = 16 and W = 8 the window is 32 to 447 high and ends at x = 623, or at 527
    // with the cursor.
    lastWindow = {0.0f, 2.0f * L, width - k * W, height - 2.0f * L};
    SetWindow(lastWindow.x1, lastWindow.y1, lastWindow.x2, lastWindow.y2);
    Compose(s, font, size);
    // Copied before the shift below, as DrawExponentLabels and RedrawTitles need the frame
    // relative to the window.
    s.windowFrame = s.frame;
    DrawExponentLabels();
    FullScreen();
    // From here on s.frame is in full-screen coordinates: with the window's top at 32, a frame top
    // of 20 becomes 52. UpdateCursor comes after this shift and after FullScreen.
    s.frame.left += lastWindow.x1;
    s.frame.right += lastWindow.x1;
    s.frame.top += lastWindow.y1;
    s.frame.bottom += lastWindow.y1;
    if (plot.cursorOn)
        UpdateCursor(0, 0);
}

void RedrawTitles()
{
    ScreenDevice& s = Screen();
    // The titles are laid out with the window-relative frame in s.frame, so the full-screen one is
    // set aside and put back at the end. Without that, later drawing on the whole screen would sit
    // too high by the window's top.
    const PlotFrame screenFrame = s.frame;
    SetWindow(lastWindow.x1, lastWindow.y1, lastWindow.x2, lastWindow.y2);
    s.frame = s.windowFrame;
    ComposeTitles(s, screenSettings.font, static_cast<float>(screenSettings.size));
    DrawExponentLabels();
    FullScreen();
    s.frame = screenFrame;
}

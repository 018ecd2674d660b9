// The graphics library: session start and stop, drivers and modes, the
// framebuffer with its viewport, colours, lines, bars, pixels and images.
// Text lives in text.cpp, the window in window.cpp.
//
// Index: session state · drivers and InitGraph · errors · viewport and
// colours · pixels and lines · rectangles and bars · images
#include "platform/graph.h"

#include "platform/cp437.h"
#include "platform/driver.h"
#include "platform/graphstate.h"
#include "platform/program.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

// ---- session state -------------------------------------------------------

GraphState graph;

namespace {

// The sixteen colours of the EGA/VGA default palette.
constexpr uint8_t kDefaultPalette[16][3] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};

// Outcome of the latest call that reported one. It stays until GraphResult reads it, which sets it
// back to grOk, or until a later call overwrites it.
int lastResult = grOk;

// One screen size a driver offers. The position in its table is the mode number that InitGraph and
// GetModeName take, so the order of entries matters.
struct ModeInfo {
    int width, height;
    const char* name;
};

constexpr ModeInfo kVgaModes[] = {
    {640, 200, "640 x 200 VGA"}, {640, 350, "640 x 350 VGA"}, {640, 480, "640 x 480 VGA"}};
constexpr ModeInfo kVesaModes[] = {
    {800, 600, "800 x 600 VESA16"}, {1024, 768, "1024 x 768 VESA16"}, {1280, 1024, "1280 x 1024 VESA16"}};
// HEADLESS offers the usual sizes so that tests can try every layout.
constexpr ModeInfo kHeadlessModes[] = {{640, 480, "640 x 480 HEADLESS"},   {800, 600, "800 x 600 HEADLESS"},
                                       {1024, 768, "1024 x 768 HEADLESS"}, {1280, 1024, "1280 x 1024 HEADLESS"},
                                       {640, 200, "640 x 200 HEADLESS"},   {640, 350, "640 x 350 HEADLESS"}};

// User drivers: VESA16 is 16, HEADLESS 17 (fixed so that the numbers the
// program may write down stay the same); other names follow in the order
// they are installed. Only VESA16 and HEADLESS are built in; any other name
// has no driver file to load.
constexpr int kVesaNumber = 16;
constexpr int kHeadlessNumber = 17;
// Slots in the table below, the two built-in drivers included, so eight more names can be
// installed, with numbers 18 to 25.
constexpr int kMaxUserDrivers = 10;
// Slot i belongs to driver number kVesaNumber + i, so the first two names must keep their places
// to match kVesaNumber and kHeadlessNumber.
std::string userDrivers[kMaxUserDrivers] = {"VESA16", "HEADLESS"};
// Used slots. ResetGraphState leaves table and count alone, so an installed name keeps its number
// from one graphics session to the next.
int userDriverCount = 2;

// Puts viewport, clip rectangle, colours, text settings and current position back to their start
// values. It reads graph.width and graph.height, so both must be set first. Pixels and palette
// stay as they are.
void ResetDrawingState()
{
    graph.view = ViewPortType{0, 0, graph.width - 1, graph.height - 1, true};
    graph.clipX1 = 0;
    graph.clipY1 = 0;
    graph.clipX2 = graph.width - 1;
    graph.clipY2 = graph.height - 1;
    graph.colour = 15;
    graph.bkColour = 0;
    graph.writeMode = CopyPut;
    graph.fillPattern = SolidFill;
    graph.fillColour = 15;
    graph.curX = 0;
    graph.curY = 0;
    graph.font = DefaultFont;
    graph.direction = HorizDir;
    graph.size = 1;
    graph.hJustify = LeftText;
    graph.vJustify = TopText;
}

} // namespace

// Builds a black 640 x 480 screen with the default palette, without starting a session. A width of
// 0 means this has not happened yet; functions that can be called before InitGraph test for that
// and call this first.
void ResetGraphState()
{
    graph = GraphState{};
    lastResult = grOk;
    graph.width = 640;
    graph.height = 480;
    graph.pixels.assign(static_cast<size_t>(graph.width) * graph.height, 0);
    // All 256 entries get a colour, the sixteen repeating: entry 17 takes colour 17 & 15 = 1.
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            graph.palette[i][c] = kDefaultPalette[i & 15][c];
    ResetDrawingState();
    ResetScreenStrokeFont();
}

// Lets other parts of the library leave a code for GraphResult, which otherwise gets it from the
// functions here.
void SetGraphResult(int code) { lastResult = code; }

// The kind is stored before the window opens, so graph.active decides: until InitGraph has
// succeeded the answer is None.
DriverKind ActiveDriver() { return graph.active ? graph.kind : DriverKind::None; }

bool DisplayReachable()
{
    // Only the variables are looked at, and an empty one counts as unset. No connection is tried,
    // so InitGraph must still handle a WindowOpen that fails.
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

namespace {

// The GD: option of a graphics variable names the HEADLESS driver (by name
// or by its number).
bool NamesHeadless(const std::string& variable)
{
    const std::string v = UpperAscii(variable);
    // Goes on to later GD: options when one names another driver.
    for (size_t at = v.find("GD:"); at != std::string::npos; at = v.find("GD:", at + 1)) {
        const size_t start = at + 3;
        // For "GD:17 GM:0" start is 3 and the blank is at 5, giving "17". Without a blank find
        // returns npos, and substr then takes everything to the end.
        const std::string value = v.substr(start, v.find(' ', start) - start);
        if (value == "HEADLESS" || value == std::to_string(kHeadlessNumber))
            return true;
    }
    return false;
}

} // namespace

// The graphics variable is named after the program file: kurvo reads
// KURVOGRAPH, kurvo286 KURVO286GRAPH.
bool HeadlessRun()
{
    // A running session decides by its real driver; the variable counts only while there is none.
    if (graph.active)
        return graph.kind == DriverKind::Headless;
    // -1 until the variable has been looked up. The answer is then kept for the whole run, so
    // later changes to the environment have no effect here.
    static int named = -1;
    if (named < 0) {
        std::string p = ProgramPath();
        // "/usr/bin/kurvo286.bin" becomes "kurvo286.bin" here and "kurvo286" below. Without a
        // slash npos + 1 wraps to 0 and the whole name is kept.
        p = p.substr(p.find_last_of('/') + 1);
        const size_t dot = p.find('.');
        if (dot != std::string::npos)
            p.resize(dot);
        const std::string base = UpperAscii(p);
        // Test programs and tools have no variable of their own and follow
        // the main program's.
        const char* own = std::getenv((base + "GRAPH").c_str());
        if (!own && base != "KURVO" && base != "KURVO286")
            own = std::getenv("KURVOGRAPH");
        // 1 or 0, so the lookup is not repeated even when neither variable is set.
        named = own && NamesHeadless(own) ? 1 : 0;
    }
    return named == 1;
}

void MarkScreenDirty() { graph.dirty = true; }
bool ScreenDirty() { return graph.dirty; }
void ClearScreenDirty() { graph.dirty = false; }
int ScreenWidth() { return graph.width; }
int ScreenHeight() { return graph.height; }

void PaletteEntry(int index, uint8_t& r, uint8_t& g, uint8_t& b)
{
    // The mask keeps every index inside the 256 entries: 256 reads entry 0, and -1 reads entry
    // 255.
    const auto& e = graph.palette[index & 255];
    r = e[0];
    g = e[1];
    b = e[2];
}

// ---- drivers and InitGraph -----------------------------------------------

int InstallUserDriver(const std::string& name)
{
    // Must come before anything that can fail, because ResetGraphState sets lastResult to grOk and
    // would wipe out an error stored earlier.
    if (graph.width == 0)
        ResetGraphState();
    const std::string upper = UpperAscii(name);
    // Searching before the check for a full table means that a known name, in upper or lower case,
    // gets its old number back and takes no new slot.
    for (int i = 0; i < userDriverCount; ++i)
        if (userDrivers[i] == upper)
            return kVesaNumber + i;
    if (userDriverCount == kMaxUserDrivers) {
        lastResult = grError;
        return grError;
    }
    // The first name added to the two built-in ones lands in slot 2 and gets number 18.
    userDrivers[userDriverCount] = upper;
    return kVesaNumber + userDriverCount++;
}

// Starts a session: closes a running one, resets the state, picks the mode table, checks mode and
// display, sizes the framebuffer and opens the window if the driver needs one. On success driver
// holds the driver number actually used. On failure it holds the same error code as lastResult,
// and graph.active stays false, so callers must not reuse driver as a number without checking.
void InitGraph(int& driver, int& mode, const std::string& driverPath)
{
    if (graph.active)
        CloseGraph();
    // ResetGraphState below overwrites the whole of graph. A copy keeps the path intact even if
    // the reference points into it.
    const std::string keepPath = driverPath;
    std::array<std::array<uint8_t, 3>, 256> keepPalette{};
    // Width 0 means that no palette has been set up yet. Otherwise its colours are carried over,
    // so SetRGBPalette calls made before InitGraph still count in the new session.
    const bool hadPalette = graph.width != 0;
    if (hadPalette)
        for (int i = 0; i < 256; ++i)
            for (int c = 0; c < 3; ++c)
                keepPalette[i][c] = graph.palette[i][c];
    ResetGraphState();
    graph.driverPath = keepPath;

    const ModeInfo* modes = nullptr;
    int modeCount = 0;
    DriverKind kind = DriverKind::Window;
    std::string name;
    int number = driver;
    // Detect picks VGA in its VgaHi mode and overwrites whatever mode the caller passed.
    if (driver == Detect) {
        number = VGA;
        mode = VgaHi;
    }
    if (number == VGA) {
        modes = kVgaModes;
        modeCount = 3;
        name = "VGA";
    } else if (number == kVesaNumber) {
        modes = kVesaModes;
        modeCount = 3;
        name = "VESA16";
    } else if (number == kHeadlessNumber) {
        modes = kHeadlessModes;
        modeCount = 6;
        name = "HEADLESS";
        // Only this driver does without a window, and so without the display test and WindowOpen
        // further down.
        kind = DriverKind::Headless;
    } else if (number > kHeadlessNumber && number < kVesaNumber + userDriverCount) {
        // An installed user driver we have no implementation for: there is
        // no driver file to load.
        graph.missingDriver = userDrivers[number - kVesaNumber];
        lastResult = grFileNotFound;
        driver = grFileNotFound;
        return;
    } else {
        lastResult = grInvalidDriver;
        driver = grInvalidDriver;
        return;
    }
    // The mode indexes the chosen table directly further down, so it has to be checked after the
    // table is known and before its first use.
    if (mode < 0 || mode >= modeCount) {
        lastResult = grInvalidMode;
        driver = grInvalidMode;
        return;
    }
    if (kind == DriverKind::Window && !DisplayReachable()) {
        lastResult = grNotDetected;
        driver = grNotDetected;
        return;
    }
    // Size first, then pixels and drawing state: ResetDrawingState takes viewport and clip
    // rectangle from the new width and height, and every clipped write relies on them matching the
    // pixel buffer.
    graph.width = modes[mode].width;
    graph.height = modes[mode].height;
    graph.pixels.assign(static_cast<size_t>(graph.width) * graph.height, 0);
    graph.modeName = modes[mode].name;
    graph.driverName = name;
    graph.driverNumber = number;
    graph.mode = mode;
    graph.kind = kind;
    ResetDrawingState();
    if (hadPalette)
        for (int i = 0; i < 256; ++i)
            for (int c = 0; c < 3; ++c)
                graph.palette[i][c] = keepPalette[i][c];
    // Opened while graph.active is still false, so a failure leaves no session running.
    if (kind == DriverKind::Window && !WindowOpen(graph.width, graph.height, "Kurvo")) {
        lastResult = grNotDetected;
        driver = grNotDetected;
        return;
    }
    // Marked active and changed before the mouse is told, since the mouse range follows the new
    // screen and the first present has to show the picture.
    graph.active = true;
    graph.dirty = true;
    MouseScreenChanged();
    driver = number;
    lastResult = grOk;
}

// Ends the session but keeps framebuffer, size and palette, so FrameBuffer still gives the last
// picture and the next InitGraph can take over the palette. Calling it with no session running
// changes nothing.
void CloseGraph()
{
    if (graph.active && graph.kind == DriverKind::Window)
        WindowClose();
    graph.active = false;
}

void GraphDefaults()
{
    // ResetDrawingState on a width of 0 would give an empty clip rectangle ending at -1.
    if (graph.width == 0)
        ResetGraphState();
    ResetDrawingState();
}

bool GraphicsActive() { return graph.active; }
int GetGraphMode() { return graph.mode; }
// Looks the mode up for the driver of the current state, not for a driver of the caller's choice.
// When that driver has no table, count stays 0 and every mode is answered with "Invalid mode".
std::string GetModeName(int mode)
{
    const ModeInfo* modes = nullptr;
    int count = 0;
    if (graph.driverNumber == VGA) {
        modes = kVgaModes;
        count = 3;
    } else if (graph.driverNumber == kVesaNumber) {
        modes = kVesaModes;
        count = 3;
    } else if (graph.driverNumber == kHeadlessNumber) {
        modes = kHeadlessModes;
        count = 6;
    }
    if (mode < 0 || mode >= count)
        return "Invalid mode";
    return modes[mode].name;
}
std::string GetDriverName() { return graph.driverName; }
// One byte per pixel holding a palette index, rows from the top, width bytes each with no padding.
// InitGraph and ResetGraphState refill the buffer and may move it, so fetch the pointer again
// after either.
const uint8_t* FrameBuffer()
{
    if (graph.width == 0)
        ResetGraphState();
    return graph.pixels.data();
}
// Before any state exists this and GetMaxY answer for the 640 x 480 screen that ResetGraphState
// would build, without building it.
int GetMaxX() { return (graph.width ? graph.width : 640) - 1; }
int GetMaxY() { return (graph.height ? graph.height : 480) - 1; }
int GetMaxColor() { return 15; }

// ---- errors --------------------------------------------------------------

int GraphResult()
{
    // Reading clears the code, so a caller that wants both to test it and to print it must keep
    // the value; a second call gives grOk.
    const int r = lastResult;
    lastResult = grOk;
    return r;
}

std::string GraphErrorMsg(int code)
{
    switch (code) {
    case grOk: return "No error";
    case grNoInitGraph: return "(BGI) graphics not installed";
    case grNotDetected: return "Graphics hardware not detected";
    // The one text that depends on state: after a failed start of an installed driver FOO it ends
    // in "(FOO.BGI)".
    case grFileNotFound:
        return graph.missingDriver.empty() ? "Device driver file not found"
                                           : "Device driver file not found (" + graph.missingDriver + ".BGI)";
    case grInvalidDriver: return "Invalid device driver file";
    case grNoLoadMem: return "Not enough memory to load driver";
    case grNoScanMem: return "Out of memory in scan fill";
    case grNoFloodMem: return "Out of memory in flood fill";
    case grFontNotFound: return "Font file not found";
    case grNoFontMem: return "Not enough memory to load font";
    case grInvalidMode: return "Invalid graphics mode for selected driver";
    case grError: return "Graphics error";
    case grIOerror: return "Graphics I/O error";
    case grInvalidFont: return "Invalid font file";
    case grInvalidFontNum: return "Invalid font number";
    default: break;
    }
    return "Graphics error (" + std::to_string(code) + ")";
}

// ---- viewport and colours ------------------------------------------------

void SetViewPort(int x1, int y1, int x2, int y2, bool clip)
{
    if (graph.width == 0)
        ResetGraphState();
    // Corners are absolute screen coordinates, not relative to the current viewport, and must be
    // in order. A rejected call leaves the old viewport, clip rectangle and current position
    // untouched.
    if (x1 < 0 || y1 < 0 || x2 > GetMaxX() || y2 > GetMaxY() || x1 > x2 || y1 > y2) {
        lastResult = grError;
        return;
    }
    graph.view = ViewPortType{x1, y1, x2, y2, clip};
    if (clip) {
        graph.clipX1 = x1;
        graph.clipY1 = y1;
        graph.clipX2 = x2;
        graph.clipY2 = y2;
    } else {
        // Without clipping the viewport still moves the origin, but drawing is held to the whole
        // screen. The clip rectangle must never reach past it, as the drawing code writes to
        // memory after testing against nothing else.
        graph.clipX1 = 0;
        graph.clipY1 = 0;
        graph.clipX2 = GetMaxX();
        graph.clipY2 = GetMaxY();
    }
    // The current position counts from the viewport's corner, so it restarts at that corner.
    graph.curX = 0;
    graph.curY = 0;
}

void GetViewSettings(ViewPortType& view) { view = graph.view; }

void ClearViewPort()
{
    // The viewport is already in screen coordinates and lies inside the clip rectangle in either
    // clip setting, so it is filled completely.
    const ViewPortType v = graph.view;
    FillScreenRect(v.x1, v.y1, v.x2, v.y2, static_cast<uint8_t>(graph.bkColour));
    graph.curX = 0;
    graph.curY = 0;
}

// Only the low four bits count, here and in the other colour setters: 17 becomes 1.
void SetColor(int colour) { graph.colour = colour & 15; }
int GetColor() { return graph.colour; }
// Changes no pixel. The colour shows up at the next ClearViewPort or at a Bar with EmptyFill.
void SetBkColor(int colour) { graph.bkColour = colour & 15; }
int GetBkColor() { return graph.bkColour; }

void SetRGBPalette(int index, int r, int g, int b)
{
    if (graph.width == 0)
        ResetGraphState();
    // An index out of range is ignored here, whereas GetRGBPalette wraps it to 0..255.
    if (index < 0 || index > 255)
        return;
    graph.palette[index][0] = static_cast<uint8_t>(std::clamp(r, 0, 255));
    graph.palette[index][1] = static_cast<uint8_t>(std::clamp(g, 0, 255));
    graph.palette[index][2] = static_cast<uint8_t>(std::clamp(b, 0, 255));
    // Pixels hold palette indices, so a new colour changes the picture although no pixel was
    // written.
    graph.dirty = true;
}

void GetRGBPalette(int index, int& r, int& g, int& b)
{
    if (graph.width == 0)
        ResetGraphState();
    const auto& e = graph.palette[index & 255];
    r = e[0];
    g = e[1];
    b = e[2];
}

// Anything but XorPut means plain copying. Line follows this mode, and with it LineTo and
// Rectangle; Bar and PutPixel overwrite whatever the mode.
void SetWriteMode(int mode) { graph.writeMode = mode == XorPut ? XorPut : CopyPut; }

void SetFillStyle(int pattern, int colour)
{
    graph.fillPattern = pattern;
    graph.fillColour = colour & 15;
}

// ---- pixels and lines ----------------------------------------------------

// Fills a rectangle given in screen coordinates, clipped to the clip rectangle.
void FillScreenRect(int x1, int y1, int x2, int y2, uint8_t value)
{
    if (graph.width == 0)
        ResetGraphState();
    // After these four lines the rectangle lies within the framebuffer, which the memset below
    // depends on.
    x1 = std::max(x1, graph.clipX1);
    y1 = std::max(y1, graph.clipY1);
    x2 = std::min(x2, graph.clipX2);
    y2 = std::min(y2, graph.clipY2);
    // Nothing visible. Corners in the wrong order end here too, so callers have to sort them
    // first, as Bar does.
    if (x1 > x2 || y1 > y2)
        return;
    for (int y = y1; y <= y2; ++y)
        std::memset(&graph.pixels[static_cast<size_t>(y) * graph.width + x1], value, static_cast<size_t>(x2 - x1 + 1));
    graph.dirty = true;
}

void PutPixel(int px, int py, int colour)
{
    // Added in 64 bits, because a px near the largest int plus the viewport's offset would
    // overflow an int.
    const int64_t x = int64_t{px} + graph.view.x1;
    const int64_t y = int64_t{py} + graph.view.y1;
    if (x < graph.clipX1 || x > graph.clipX2 || y < graph.clipY1 || y > graph.clipY2)
        return;
    graph.pixels[static_cast<size_t>(y) * graph.width + x] = static_cast<uint8_t>(colour & 15);
    graph.dirty = true;
}

int GetPixel(int px, int py)
{
    const int64_t x = int64_t{px} + graph.view.x1;
    const int64_t y = int64_t{py} + graph.view.y1;
    // Tested against the screen, not the clip rectangle, so pixels outside the viewport can be
    // read. Off the screen the answer is 0, the same as for a pixel of colour 0.
    if (x < 0 || x >= graph.width || y < 0 || y >= graph.height)
        return 0;
    return graph.pixels[static_cast<size_t>(y) * graph.width + x];
}

namespace {

// Bresenham's line in screen coordinates, both end points included. The
// minor coordinate at step i of the major one is i * minor / major rounded
// half up, so the steps are computed exactly from the start even when
// clipping skips the beginning of a very long line.
template <bool Xor>
void ScreenLine(int x1, int y1, int x2, int y2, uint8_t value)
{
    const int64_t dx = std::abs(static_cast<int64_t>(x2) - x1);
    const int64_t dy = std::abs(static_cast<int64_t>(y2) - y1);
    const int sx = x2 >= x1 ? 1 : -1;
    const int sy = y2 >= y1 ? 1 : -1;
    const int cx1 = graph.clipX1, cy1 = graph.clipY1, cx2 = graph.clipX2, cy2 = graph.clipY2;
    uint8_t* const pixels = graph.pixels.data();
    const int64_t width = graph.width;
    // A line at exactly 45 degrees counts as x-major; Line makes the same choice for its short
    // path, so both give the same pixels.
    const bool xMajor = dx >= dy;
    const int64_t major = xMajor ? dx : dy;
    const int64_t minor = xMajor ? dy : dx;
    const int64_t majorStart = xMajor ? x1 : y1;
    const int64_t minorStart = xMajor ? y1 : x1;
    const int majorStep = xMajor ? sx : sy;
    const int minorStep = xMajor ? sy : sx;
    const int64_t lo = xMajor ? cx1 : cy1, hi = xMajor ? cx2 : cy2;
    const int64_t minorLo = xMajor ? cy1 : cx1, minorHi = xMajor ? cy2 : cx2;

    // Steps whose major coordinate lies inside the clip range.
    int64_t first, last;
    // Solves lo <= majorStart + majorStep * i <= hi for i. With a clip range of 0..639, a line
    // going right from -5 gets first = 5, and one going left from 700 gets first = 61 and last =
    // 700.
    if (majorStep > 0) {
        first = lo - majorStart;
        last = hi - majorStart;
    } else {
        first = majorStart - hi;
        last = majorStart - lo;
    }
    // Steps before the start or beyond the end do not belong to the line. If no step is left, it
    // misses the clip range.
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, major);
    if (first > last)
        return;

    // A single point has major 0; the divisor 2 avoids a division by zero, and the loop then runs
    // once at most.
    const int64_t den = 2 * (major == 0 ? 1 : major);
    // The added major is the half in "rounded half up". For dx = 4, dy = 1 and first = 3, num is 6
    // + 4 = 10 and den 8, so q = 1 and r = 2, just what walking there from step 0 gives. With ends
    // within 2^30 of zero, as Line passes them, first is about 2^30 at most and minor 2^31, so the
    // product of about 2^62 still fits.
    int64_t num = 2 * first * minor + major;
    int64_t q = num / den;
    int64_t r = num % den;
    int64_t m = majorStart + majorStep * first;
    int64_t n = minorStart + minorStep * q;
    bool drew = false;
    for (int64_t i = first; i <= last; ++i) {
        if (n >= minorLo && n <= minorHi) {
            const int64_t px = xMajor ? m : n;
            const int64_t py = xMajor ? n : m;
            uint8_t& p = pixels[py * width + px];
            if constexpr (Xor)
                p ^= value;
            else
                p = value;
            drew = true;
        } else if (drew) {
            break; // the minor coordinate only moves one way: the line has left
        }
        m += majorStep;
        // minor is at most major, so 2 * minor is at most den and one subtraction is enough to
        // bring r below den again.
        r += 2 * minor;
        if (r >= den) {
            r -= den;
            n += minorStep;
        }
    }
    graph.dirty = true;
}

} // namespace

// Takes screen coordinates, without the viewport's offset, and its own colour and mode instead of
// the current ones. The clip rectangle still applies.
void DrawScreenLine(int x1, int y1, int x2, int y2, int colour, bool xorMode)
{
    if (graph.width == 0)
        ResetGraphState();
    const auto value = static_cast<uint8_t>(colour & 15);
    if (xorMode)
        ScreenLine<true>(x1, y1, x2, y2, value);
    else
        ScreenLine<false>(x1, y1, x2, y2, value);
}

namespace {

// Screen coordinates stay within +-2^30 so that no sum overflows; callers
// may hand any int (a plot of values far outside its window).
constexpr int64_t kFar = int64_t{1} << 30;

int Clamped(int64_t v) { return static_cast<int>(std::clamp(v, -kFar, kFar)); }

// The same steps as ScreenLine in plain int arithmetic, for a line whose
// end points both lie inside the clip rectangle.
template <bool Xor>
inline void InsideLine(uint8_t* p, int major, int minor, std::ptrdiff_t majorStep, std::ptrdiff_t minorStep,
                       uint8_t value)
{
    // For a single point den is 0. That does no harm, as it is only compared and subtracted, never
    // divided by, and the loop draws the one pixel and ends.
    const int den = 2 * major, inc = 2 * minor;
    // Starting at half of den rounds ties away from the start: (0,0) to (2,1) passes through
    // (1,1), but (2,1) to (0,0) through (1,0). To erase a line in XorPut mode, draw it again with
    // its ends in the same order.
    int r = major;
    for (int i = 0; i <= major; ++i) {
        if constexpr (Xor)
            *p ^= value;
        else
            *p = value;
        p += majorStep;
        r += inc;
        if (r >= den) {
            r -= den;
            p += minorStep;
        }
    }
}

} // namespace

// Moves the ends by the viewport's corner, then takes one of three ways: a line wholly inside the
// clip rectangle is drawn without tests per pixel, one with an end beyond kFar is first shortened,
// and that one and the rest go to the clipping ScreenLine.
void Line(int x1, int y1, int x2, int y2)
{
    const int64_t ox = graph.view.x1, oy = graph.view.y1;
    int64_t ax = x1 + ox, ay = y1 + oy, bx = x2 + ox, by = y2 + oy;
    // Most lines of a plot are short segments well inside the window.
    if (ax >= graph.clipX1 && ax <= graph.clipX2 && bx >= graph.clipX1 && bx <= graph.clipX2 && ay >= graph.clipY1 &&
        ay <= graph.clipY2 && by >= graph.clipY1 && by <= graph.clipY2) {
        const int dx = static_cast<int>(bx > ax ? bx - ax : ax - bx);
        const int dy = static_cast<int>(by > ay ? by - ay : ay - by);
        const std::ptrdiff_t width = graph.width;
        // Address of the first pixel. One step in x is one byte, one step in y a whole row of
        // width bytes, so steep lines only need the two steps swapped.
        uint8_t* p = graph.pixels.data() + ay * width + ax;
        const std::ptrdiff_t stepX = bx >= ax ? 1 : -1;
        const std::ptrdiff_t stepY = by >= ay ? width : -width;
        const auto value = static_cast<uint8_t>(graph.colour);
        const bool xorMode = graph.writeMode == XorPut;
        if (dx >= dy) {
            if (xorMode)
                InsideLine<true>(p, dx, dy, stepX, stepY, value);
            else
                InsideLine<false>(p, dx, dy, stepX, stepY, value);
        } else {
            if (xorMode)
                InsideLine<true>(p, dy, dx, stepY, stepX, value);
            else
                InsideLine<false>(p, dy, dx, stepY, stepX, value);
        }
        graph.dirty = true;
        return;
    }
    if (std::max({std::abs(ax), std::abs(ay), std::abs(bx), std::abs(by)}) > kFar) {
        // Cut the line to the far box first; what is visible of a line this
        // long moves by less than a pixel.
        double t0 = 0, t1 = 1;
        const double dx = static_cast<double>(bx - ax), dy = static_cast<double>(by - ay);
        // Narrows the visible part t0..t1 of the line by one side of the box: p is the movement
        // towards that side, q the distance left to it. Negative p means the line is entering,
        // positive that it is leaving, and 0 that it runs parallel and is kept only if inside. For
        // ax = -2^31 and bx = 0 the left side gives p = -2^31, q = -2^30, so t0 = 0.5 and the new
        // start is -2^30.
        auto cut = [&](double p, double q) {
            if (p == 0)
                return q >= 0;
            const double r = q / p;
            if (p < 0)
                t0 = std::max(t0, r);
            else
                t1 = std::min(t1, r);
            return t0 <= t1;
        };
        const double far = static_cast<double>(kFar);
        // The screen lies inside the box, so a line that misses the box has nothing to show.
        if (!cut(-dx, static_cast<double>(ax) + far) || !cut(dx, far - static_cast<double>(ax)) ||
            !cut(-dy, static_cast<double>(ay) + far) || !cut(dy, far - static_cast<double>(ay)))
            return;
        // All four values are worked out from the old ax and ay before any of them is replaced;
        // the second end is measured from the old start as well.
        const int64_t nax = std::llround(static_cast<double>(ax) + t0 * dx);
        const int64_t nay = std::llround(static_cast<double>(ay) + t0 * dy);
        const int64_t nbx = std::llround(static_cast<double>(ax) + t1 * dx);
        const int64_t nby = std::llround(static_cast<double>(ay) + t1 * dy);
        ax = nax;
        ay = nay;
        bx = nbx;
        by = nby;
    }
    // Clamping here also catches an end that rounding in the cut left just outside the box.
    DrawScreenLine(Clamped(ax), Clamped(ay), Clamped(bx), Clamped(by), graph.colour, graph.writeMode == XorPut);
}

void LineTo(int x, int y)
{
    // The position moves to the given end even if the line is clipped away completely, so a chain
    // of LineTo calls keeps its shape when it leaves and re-enters the window.
    Line(graph.curX, graph.curY, x, y);
    graph.curX = x;
    graph.curY = y;
}

void MoveTo(int x, int y)
{
    graph.curX = x;
    graph.curY = y;
}

int GetX() { return graph.curX; }
int GetY() { return graph.curY; }

// ---- rectangles and bars -------------------------------------------------

// The four sides share no pixel, so a rectangle drawn twice in exclusive-or
// mode leaves no corner dots behind.
void Rectangle(int x1, int y1, int x2, int y2)
{
    // The shortened sides below count from the smaller to the larger y, so the corners are sorted
    // first.
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    Line(x1, y1, x2, y1);
    // With height 1 the bottom is the top line again; drawing it twice would erase it in XorPut
    // mode. The test for the right side does the same for width 1.
    if (y2 > y1)
        Line(x1, y2, x2, y2);
    // The sides cover only the rows between top and bottom: for y 10 to 13 these are 11 and 12,
    // for 10 to 11 there are none.
    if (int64_t{y2} - y1 > 1) {
        Line(x1, y1 + 1, x1, y2 - 1);
        if (x2 > x1)
            Line(x2, y1 + 1, x2, y2 - 1);
    }
}

void Bar(int x1, int y1, int x2, int y2)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    const int64_t ox = graph.view.x1, oy = graph.view.y1;
    // EmptyFill paints in the background colour. No other pattern is told apart here, so the rest
    // fill solidly in the fill colour.
    const int colour = graph.fillPattern == EmptyFill ? graph.bkColour : graph.fillColour;
    FillScreenRect(Clamped(x1 + ox), Clamped(y1 + oy), Clamped(x2 + ox), Clamped(y2 + oy),
                   static_cast<uint8_t>(colour));
}

// ---- images --------------------------------------------------------------
//
// Layout: width - 1, height - 1, 0 (16-bit little-endian each), then for
// every row the four bit planes 0..3, each (width + 7) / 8 bytes with the
// leftmost pixel in the top bit.

namespace {

// Bytes taken by the three 16-bit values in front of the first row.
constexpr unsigned kImageHeader = 6;

// Turns the eight bits of a plane byte into eight bytes of 0 or 1, the leftmost pixel (top bit) in
// the lowest byte: 0xC0 gives 0x0101. This is the reverse of Gather for plane 0.
uint64_t Spread(unsigned byte)
{
    uint64_t v = 0;
    for (int k = 0; k < 8; ++k)
        if (byte & (0x80u >> k))
            v |= uint64_t{1} << (8 * k);
    return v;
}

// Spread worked out once for every byte value, so that PutImage needs only four look-ups for eight
// pixels.
struct SpreadTable {
    uint64_t v[256];
    SpreadTable()
    {
        for (unsigned b = 0; b < 256; ++b)
            v[b] = Spread(b);
    }
};
const SpreadTable spread;

// Low byte first whatever the machine. v must fit in 16 bits, or its upper part is lost.
void Put16(uint8_t* p, unsigned v)
{
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8);
}

unsigned Get16(const uint8_t* p) { return p[0] | (p[1] << 8); }

// Plane p of eight pixels (bytes of v, leftmost in the low byte) as one byte
// with the leftmost pixel in the top bit.
inline uint8_t Gather(uint64_t v, int plane)
{
    // Leaves in each byte just the bit of this plane, as 0 or 1.
    const uint64_t t = (v >> plane) & 0x0101010101010101ull;
    // The multiplication moves the bit of byte k to bit 63 - k, so the top byte collects all eight
    // with pixel 0 at its top. No two partial products meet in one bit, so no carry disturbs the
    // result.
    return static_cast<uint8_t>((t * 0x8040201008040201ull) >> 56);
}

} // namespace

// Bytes GetImage needs for this rectangle, whichever corners are given, or 0 from 65536 up. 640 x
// 200 takes 6 + 4 * 80 * 200 = 64006; 640 x 480 would take 153606 and gives 0.
unsigned ImageSize(int x1, int y1, int x2, int y2)
{
    const int64_t w = std::abs(static_cast<int64_t>(x2) - x1) + 1;
    const int64_t h = std::abs(static_cast<int64_t>(y2) - y1) + 1;
    const int64_t size = kImageHeader + 4 * ((w + 7) / 8) * h;
    return size >= 65536 ? 0 : static_cast<unsigned>(size);
}

void GetImage(int x1, int y1, int x2, int y2, void* buffer)
{
    if (graph.width == 0)
        ResetGraphState();
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    const int w = x2 - x1 + 1, h = y2 - y1 + 1;
    // Too large an image: the buffer is not touched and no error code is set, so the caller has to
    // check ImageSize itself. Otherwise the buffer must have room for that many bytes.
    if (ImageSize(x1, y1, x2, y2) == 0)
        return;
    auto* out = static_cast<uint8_t*>(buffer);
    Put16(out, static_cast<unsigned>(w - 1));
    Put16(out + 2, static_cast<unsigned>(h - 1));
    Put16(out + 4, 0);
    const int bpl = (w + 7) / 8;
    uint8_t* row = out + kImageHeader;
    const int sx = x1 + graph.view.x1;
    const int sy0 = y1 + graph.view.y1;
    uint8_t chunk[8];
    for (int r = 0; r < h; ++r, row += 4 * bpl) {
        const int sy = sy0 + r;
        const bool rowInside = sy >= 0 && sy < graph.height;
        // Null for a row off the screen; every read below tests rowInside first.
        const uint8_t* src = rowInside ? &graph.pixels[static_cast<size_t>(sy) * graph.width] : nullptr;
        for (int b = 0; b < bpl; ++b) {
            const int x = sx + 8 * b;
            // Pixels in this group. A width of 10 gives groups of 8 and 2.
            const int n = std::min(8, w - 8 * b);
            uint64_t v = 0;
            // Eight pixels are copied at once only if all of them belong to the image and to this
            // screen row. Otherwise the copy would take in neighbouring pixels or run over the end
            // of the row.
            if (rowInside && n == 8 && x >= 0 && x + 8 <= graph.width) {
                std::memcpy(&v, src + x, 8);
            } else {
                for (int k = 0; k < 8; ++k) {
                    const int px = x + k;
                    // Unused bits at the end of a row and pixels off the screen are stored as 0,
                    // so the buffer is completely defined.
                    chunk[k] = (k < n && rowInside && px >= 0 && px < graph.width) ? src[px] : 0;
                }
                std::memcpy(&v, chunk, 8);
            }
            row[b] = Gather(v, 0);
            row[bpl + b] = Gather(v, 1);
            row[2 * bpl + b] = Gather(v, 2);
            row[3 * bpl + b] = Gather(v, 3);
        }
    }
}

// Images are clipped to the screen, not to the viewport: a save area puts
// back exactly what it took, whatever window the plot has set.
void PutImage(int x, int y, const void* buffer, int mode)
{
    if (graph.width == 0)
        ResetGraphState();
    const auto* in = static_cast<const uint8_t*>(buffer);
    // The size comes from the buffer's header, so it must hold an image in the layout above, as
    // GetImage writes it.
    const int w = static_cast<int>(Get16(in)) + 1;
    const int h = static_cast<int>(Get16(in + 2)) + 1;
    const int bpl = (w + 7) / 8;
    const uint8_t* row = in + kImageHeader;
    const int sx = x + graph.view.x1;
    const int sy0 = y + graph.view.y1;
    uint8_t chunk[8];
    for (int r = 0; r < h; ++r, row += 4 * bpl) {
        const int sy = sy0 + r;
        // Skips the drawing only; the loop header still moves row on, so the following rows stay
        // in step with the image.
        if (sy < 0 || sy >= graph.height)
            continue;
        uint8_t* dst = &graph.pixels[static_cast<size_t>(sy) * graph.width];
        for (int b = 0; b < bpl; ++b) {
            // Puts the four planes together again: each byte of v becomes one colour of 0..15, the
            // leftmost pixel lowest.
            const uint64_t v = spread.v[row[b]] | (spread.v[row[bpl + b]] << 1) | (spread.v[row[2 * bpl + b]] << 2) |
                               (spread.v[row[3 * bpl + b]] << 3);
            const int px0 = sx + 8 * b;
            const int n = std::min(8, w - 8 * b);
            if (n == 8 && px0 >= 0 && px0 + 8 <= graph.width) {
                uint64_t old;
                std::memcpy(&old, dst + px0, 8);
                uint64_t nv = v;
                // Eight pixels combined at once: 2 is or, 3 is and, 4 stores the complement, and
                // an unknown mode copies. Putting the same image twice with XorPut restores what
                // was there.
                switch (mode) {
                case XorPut: nv = old ^ v; break;
                case 2: nv = old | v; break;
                case 3: nv = old & v; break;
                // The mask keeps the complement within the sixteen colours: 5 becomes 10, not 250.
                case 4: nv = ~v & 0x0F0F0F0F0F0F0F0Full; break;
                default: break;
                }
                std::memcpy(dst + px0, &nv, 8);
                continue;
            }
            std::memcpy(chunk, &v, 8);
            // Edge groups go pixel by pixel and stop at n. With a width of 10 the last group holds
            // 2 pixels, and copying its 6 filler zeros would blacken what lies to the right of the
            // image.
            for (int k = 0; k < n; ++k) {
                const int px = px0 + k;
                if (px < 0 || px >= graph.width)
                    continue;
                uint8_t& p = dst[px];
                // Must combine exactly as the switch for eight pixels above does, or images would
                // differ at their edges.
                switch (mode) {
                case XorPut: p ^= chunk[k]; break;
                case 2: p |= chunk[k]; break;
                case 3: p &= chunk[k]; break;
                case 4: p = static_cast<uint8_t>(~chunk[k] & 15); break;
                default: p = chunk[k]; break;
                }
            }
        }
    }
    graph.dirty = true;
}

// The PC's keyboard buffer, mouse driver and tick counter, fed by the live
// window and by the input script, plus the speaker and the trace.
//
// Order of script events: the events of the script form one queue. Its head
// is seen only by the matching side: a key by KeyPressed/ReadKeyChar, a
// click of button b by the press and release queries of button b, a move or
// point by the position and motion queries. Each query takes at most one
// event, so the program meets the events in the order they stand, whatever
// order it polls keyboard and mouse in. Lines that are not events (ticks,
// snap) wait at the head until the program is idle (ScriptIdle) or waits for
// a key (ReadKeyChar); they are never taken by a look-ahead.
//
// Index: state · script queue · keyboard · mouse driver · clock, speaker,
// trace · window pump
#include "platform/bios.h"

#include "platform/cp437.h"
#include "platform/driver.h"
#include "platform/graph.h"
#include "platform/script.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>
#include <unistd.h>

// ---- state ---------------------------------------------------------------

namespace {

// The emulated mouse driver. Position in screen pixels (fractions kept so
// that slow live motion still moves); motion in mickeys since the last
// query; counts since the last query per button (0 left, 1 right, 2 middle).
// The range always lies inside the screen when set through the driver.
struct MouseDriver {
    double x = 320, y = 240;
    double motionX = 0, motionY = 0;
    int buttons = 0;
    int presses[3] = {0, 0, 0};
    int releases[3] = {0, 0, 0};
    int rangeX1 = 0, rangeY1 = 0, rangeX2 = 639, rangeY2 = 479;
};

// Input state of the run: the script queue (next = index of its head), the
// live keys the window typed, the second half of an extended key, the
// mouse. Written only here; ResetBiosState brings it back to the start.
struct BiosState {
    bool scriptLoaded = false;
    std::vector<ScriptEvent> script;
    size_t next = 0;
    unsigned generation = 0;
    std::deque<uint16_t> liveKeys;
    int pendingScan = -1;
    MouseDriver mouse;
    int headlessMouse = -1; // -1: from KURVO_MOUSE
    uint32_t virtualTicks = 0;
    int64_t tickOffset = 0;
    void (*exitHandler)(int) = nullptr;
    std::chrono::steady_clock::time_point lastPump{};
    bool ending = false;
    // Set by DiscardLiveInput: the program follows a discard with its own
    // reset of the driver counters (press, release and motion queries);
    // those must not take script events, which are future input. Any other
    // call, and the motion query that ends such a reset, lifts it.
    bool shielded = false;
    // A key or mouse line at the head that the program does not take (a
    // mouse-only wait meeting a key, a key wait meeting a click without a
    // mouse consumer): where it started, to end a script that can never go on.
    size_t stallNext = static_cast<size_t>(-1);
    unsigned stallGeneration = 0;
    std::chrono::steady_clock::time_point stallSince{};
};
BiosState bios;

// How long the program may poll past an event it does not read before the
// run is ended as if the script were used up.
constexpr auto kScriptStallLimit = std::chrono::seconds(5);

const auto clockStart = std::chrono::steady_clock::now();

// The directory the program was started in: loading a data file changes
// the current directory, but the names of the scripted interface (input
// script, trace, snapshots) mean what they meant to whoever started it.
std::string StartDirectory()
{
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}
const std::string startDirectory = StartDirectory();

std::string FromStart(const std::string& name)
{
    if (name.empty() || name[0] == '/' || startDirectory.empty())
        return name;
    return startDirectory + "/" + name;
}

// The saved driver state of functions 21-23 also remembers where the script
// stood, so that a look at the buttons between save and restore (how the
// program asks "is a click waiting?") leaves a script click in place.
struct SavedMouse {
    MouseDriver mouse;
    size_t next;
    unsigned generation;
};

bool IsMouseEvent(ScriptKind k) { return k == ScriptKind::Click || k == ScriptKind::Move || k == ScriptKind::Point; }

bool MousePresent()
{
    if (HeadlessRun()) {
        if (bios.headlessMouse < 0) {
            const char* v = std::getenv("KURVO_MOUSE");
            bios.headlessMouse = v && std::strcmp(v, "1") == 0 ? 1 : 0;
        }
        return bios.headlessMouse == 1;
    }
    return DisplayReachable();
}

} // namespace

// ---- script queue --------------------------------------------------------

namespace {

void OpenTrace();

void EnsureScript()
{
    OpenTrace();
    if (bios.scriptLoaded)
        return;
    bios.scriptLoaded = true;
    const char* file = std::getenv("KURVO_INPUT");
    if (!file || !*file)
        return;
    std::ifstream in(FromStart(file), std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "kurvo: cannot read the input script %s\n", EscapeForTerminal(file).c_str());
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    bios.script = ParseScript(text.str());
    bios.next = 0;
}

// The head of the script queue; mouse events are dropped while there is no
// mouse to deliver them to.
const ScriptEvent* Head()
{
    EnsureScript();
    while (bios.next < bios.script.size() && IsMouseEvent(bios.script[bios.next].kind) && !MousePresent())
        ++bios.next;
    return bios.next < bios.script.size() ? &bios.script[bios.next] : nullptr;
}

void ClampMouse()
{
    MouseDriver& m = bios.mouse;
    m.x = std::clamp(m.x, static_cast<double>(m.rangeX1), static_cast<double>(m.rangeX2));
    m.y = std::clamp(m.y, static_cast<double>(m.rangeY1), static_cast<double>(m.rangeY2));
}

void ApplyMouseEvent(const ScriptEvent& e)
{
    MouseDriver& m = bios.mouse;
    switch (e.kind) {
    case ScriptKind::Click:
        ++m.presses[e.a];
        ++m.releases[e.a];
        break;
    case ScriptKind::Move:
        // 8 mickeys per 8 pixels across, 16 per 8 pixels down.
        m.motionX += e.a;
        m.motionY += e.b;
        m.x += e.a;
        m.y += e.b / 2.0;
        ClampMouse();
        break;
    case ScriptKind::Point:
        m.x = e.a;
        m.y = e.b;
        ClampMouse();
        break;
    default: break;
    }
}

// Takes the head for a mouse query when it is a mouse event of the wanted
// sort: a click of button (0..2), or with button -1 a move or point.
void TakeMouseHead(int button)
{
    if (bios.shielded)
        return;
    const ScriptEvent* h = Head();
    if (!h || !IsMouseEvent(h->kind))
        return;
    const bool wanted = button >= 0 ? (h->kind == ScriptKind::Click && h->a == button) : h->kind != ScriptKind::Click;
    if (!wanted)
        return;
    ApplyMouseEvent(*h);
    ++bios.next;
}

void ScriptUsedUp()
{
    // The handler may wait for input itself, or leave by an exception (tests).
    if (bios.ending)
        return;
    struct Ending {
        Ending() { bios.ending = true; }
        ~Ending() { bios.ending = false; }
    } ending;
    if (bios.exitHandler)
        bios.exitHandler(2);
    else
        std::exit(2);
}

// A ticks or snap line at the head takes effect.
void RunIdleLine(const ScriptEvent& e)
{
    if (e.kind == ScriptKind::Ticks) {
        if (HeadlessRun())
            bios.virtualTicks += static_cast<uint32_t>(e.a);
        else
            bios.tickOffset += e.a;
    } else if (e.kind == ScriptKind::Snap) {
        if (!SnapScreen(FromStart(e.file))) {
            const int error = errno;
            std::fprintf(stderr, "kurvo: input script line %d: cannot write %s: %s\n", e.line,
                         EscapeForTerminal(e.file).c_str(), std::strerror(error));
        }
    }
}

bool LiveWindow() { return ActiveDriver() == DriverKind::Window; }

} // namespace

bool ScriptEventPending()
{
    bios.shielded = false;
    const ScriptEvent* h = Head();
    return h && (h->kind == ScriptKind::Key || IsMouseEvent(h->kind));
}

void ScriptIdle()
{
    bios.shielded = false;
    PumpEvents();
    const ScriptEvent* h = Head();
    if (h) {
        if (!(h->kind == ScriptKind::Key || IsMouseEvent(h->kind))) {
            ++bios.next;
            RunIdleLine(*h);
            return;
        }
        // The event waits for the side of the program that reads it. A
        // program that keeps polling something else would wait for ever:
        // a scripted run then ends as if its script were used up.
        const auto now = std::chrono::steady_clock::now();
        if (bios.stallNext != bios.next || bios.stallGeneration != bios.generation) {
            bios.stallNext = bios.next;
            bios.stallGeneration = bios.generation;
            bios.stallSince = now;
        } else if (!LiveWindow() && now - bios.stallSince > kScriptStallLimit) {
            std::fprintf(stderr,
                         "kurvo: input script line %d is not read here (the program waits for "
                         "other input); the run ends\n",
                         h->line);
            bios.stallNext = static_cast<size_t>(-1);
            ScriptUsedUp();
        }
        return;
    }
    if (!bios.liveKeys.empty() || bios.pendingScan >= 0)
        return;
    if (LiveWindow()) {
        WindowPresent(false);
        WindowWait(5);
        return;
    }
    ScriptUsedUp();
}

void LoadInputScript(const std::string& lines)
{
    bios.scriptLoaded = true;
    bios.script = ParseScript(lines);
    bios.next = 0;
    ++bios.generation;
}

void SetHeadlessMouse(bool present) { bios.headlessMouse = present ? 1 : 0; }

void SetExitHandler(void (*handler)(int code)) { bios.exitHandler = handler; }

namespace {

void (*closeDownHook)(int) = nullptr;
void ResetTrace();

} // namespace

void SetCloseDownHook(void (*hook)(int code)) { closeDownHook = hook; }

void CloseDown(int code)
{
    if (closeDownHook)
        closeDownHook(code);
}

void ResetBiosState()
{
    ResetTrace();
    const auto handler = bios.exitHandler;
    bios = BiosState{};
    bios.exitHandler = handler;
    bios.scriptLoaded = true; // tests load their scripts themselves
}

// ---- keyboard ------------------------------------------------------------

void LiveKey(uint16_t keyCode)
{
    if (keyCode == 0 || keyCode > 511)
        return;
    if (bios.liveKeys.size() < 64) // the BIOS buffer was smaller still
        bios.liveKeys.push_back(keyCode);
}

bool KeyPressed()
{
    bios.shielded = false;
    PumpEvents();
    if (bios.pendingScan >= 0 || !bios.liveKeys.empty())
        return true;
    const ScriptEvent* h = Head();
    return h && h->kind == ScriptKind::Key;
}

uint8_t ReadKeyChar()
{
    bios.shielded = false;
    if (bios.pendingScan >= 0) {
        const int scan = bios.pendingScan;
        bios.pendingScan = -1;
        return static_cast<uint8_t>(scan);
    }
    for (;;) {
        PumpEvents();
        int code = -1;
        const ScriptEvent* h = Head();
        if (h && h->kind == ScriptKind::Key) {
            code = h->a;
            ++bios.next;
        } else if (!bios.liveKeys.empty()) {
            code = bios.liveKeys.front();
            bios.liveKeys.pop_front();
        } else if (h) {
            // While the program waits for a key, mouse actions and clock
            // lines simply happen.
            ++bios.next;
            if (IsMouseEvent(h->kind))
                ApplyMouseEvent(*h);
            else
                RunIdleLine(*h);
            continue;
        } else if (LiveWindow()) {
            WindowPresent(false);
            WindowWait(10);
            continue;
        } else {
            ScriptUsedUp();
            return 27; // only reached when the exit handler returns
        }
        if (code >= 256) {
            bios.pendingScan = code - 256;
            return 0;
        }
        return static_cast<uint8_t>(code);
    }
}

void DiscardLiveInput()
{
    PumpEvents();
    bios.liveKeys.clear();
    MouseDriver& m = bios.mouse;
    for (int b = 0; b < 3; ++b)
        m.presses[b] = m.releases[b] = 0;
    m.motionX = m.motionY = 0;
    bios.shielded = true;
}

// ---- mouse driver --------------------------------------------------------

void LiveMouseMotion(double dxPixels, double dyPixels)
{
    MouseDriver& m = bios.mouse;
    m.motionX += dxPixels;
    m.motionY += 2 * dyPixels;
    m.x += dxPixels;
    m.y += dyPixels;
    ClampMouse();
}

void LiveMouseButton(int button, bool down)
{
    if (button < 0 || button > 2)
        return;
    MouseDriver& m = bios.mouse;
    if (down) {
        m.buttons |= 1 << button;
        ++m.presses[button];
    } else {
        m.buttons &= ~(1 << button);
        ++m.releases[button];
    }
}

void MouseScreenChanged()
{
    MouseDriver& m = bios.mouse;
    m.rangeX1 = m.rangeY1 = 0;
    m.rangeX2 = GetMaxX();
    m.rangeY2 = GetMaxY();
    m.x = (GetMaxX() + 1) / 2;
    m.y = (GetMaxY() + 1) / 2;
}

bool MouseDriverReset()
{
    bios.shielded = false;
    if (!MousePresent())
        return false;
    PumpEvents();
    MouseDriver& m = bios.mouse;
    const int buttons = m.buttons;
    m = MouseDriver{};
    m.buttons = buttons;
    m.rangeX2 = GetMaxX();
    m.rangeY2 = GetMaxY();
    m.x = (GetMaxX() + 1) / 2;
    m.y = (GetMaxY() + 1) / 2;
    return true;
}

void MouseDriverPosition(int& x, int& y, int& buttons)
{
    bios.shielded = false;
    x = y = buttons = 0;
    if (!MousePresent())
        return;
    PumpEvents();
    TakeMouseHead(-1);
    x = static_cast<int>(std::floor(bios.mouse.x));
    y = static_cast<int>(std::floor(bios.mouse.y));
    buttons = bios.mouse.buttons;
}

void MouseDriverSetPosition(int x, int y)
{
    bios.shielded = false;
    if (!MousePresent())
        return;
    bios.mouse.x = x;
    bios.mouse.y = y;
    ClampMouse();
}

int MouseDriverReleases(int button)
{
    if (!MousePresent() || button < 0 || button > 2)
        return 0;
    PumpEvents();
    TakeMouseHead(button);
    const int n = bios.mouse.releases[button];
    bios.mouse.releases[button] = 0;
    return n;
}

int MouseDriverPresses(int button)
{
    if (!MousePresent() || button < 0 || button > 2)
        return 0;
    PumpEvents();
    // A script click is taken by the release query; the press is seen with it.
    const ScriptEvent* h = Head();
    int pending = !bios.shielded && h && h->kind == ScriptKind::Click && h->a == button ? 1 : 0;
    const int n = bios.mouse.presses[button] + pending;
    bios.mouse.presses[button] = -pending;
    return n;
}

void MouseDriverSetRange(int x1, int y1, int x2, int y2)
{
    bios.shielded = false;
    if (!MousePresent())
        return;
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    MouseDriver& m = bios.mouse;
    m.rangeX1 = std::clamp(x1, 0, GetMaxX());
    m.rangeX2 = std::clamp(x2, 0, GetMaxX());
    m.rangeY1 = std::clamp(y1, 0, GetMaxY());
    m.rangeY2 = std::clamp(y2, 0, GetMaxY());
    ClampMouse();
}

void MouseDriverMotion(int& dx, int& dy)
{
    dx = dy = 0;
    if (!MousePresent())
        return;
    PumpEvents();
    TakeMouseHead(-1);
    bios.shielded = false;
    MouseDriver& m = bios.mouse;
    dx = static_cast<int>(std::trunc(m.motionX));
    dy = static_cast<int>(std::trunc(m.motionY));
    m.motionX -= dx;
    m.motionY -= dy;
}

int MouseDriverStateSize() { return static_cast<int>(sizeof(SavedMouse)); }

void MouseDriverSaveState(void* buffer)
{
    bios.shielded = false;
    const SavedMouse s{bios.mouse, bios.next, bios.generation};
    std::memcpy(buffer, &s, sizeof s);
}

void MouseDriverRestoreState(const void* buffer)
{
    SavedMouse s;
    std::memcpy(&s, buffer, sizeof s);
    bios.mouse = s.mouse;
    // Rewind the script only over mouse events taken since the save.
    if (s.generation == bios.generation && s.next <= bios.next && bios.next <= bios.script.size()) {
        bool onlyMouse = true;
        for (size_t i = s.next; i < bios.next; ++i)
            onlyMouse = onlyMouse && IsMouseEvent(bios.script[i].kind);
        if (onlyMouse)
            bios.next = s.next;
    }
}

// ---- clock, speaker, trace -----------------------------------------------

uint32_t BiosTicks()
{
    if (HeadlessRun())
        return bios.virtualTicks;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - clockStart).count();
    return static_cast<uint32_t>(static_cast<int64_t>(seconds * 18.2065) + bios.tickOffset);
}

void Sound(int hertz, int milliseconds)
{
    Trace("beep");
    if (LiveWindow())
        WindowBeep(hertz, milliseconds);
}

namespace {

// The trace file of the run: fixed when the program first traces or asks
// for input, whichever comes first.
struct TraceFile {
    bool opened = false;
    FILE* file = nullptr;
    std::string name;
};
TraceFile trace;

// Whoever reads the trace would take a missing or cut-off one for a run in
// which nothing happened: the run ends at once, with exit code 1, and says
// why on standard error.
void TraceFailed(int error)
{
    if (trace.file)
        std::fclose(trace.file);
    trace.file = nullptr;
    std::fprintf(stderr, "kurvo: cannot write the trace file %s: %s; the run ends\n",
                 EscapeForTerminal(trace.name).c_str(), std::strerror(error));
    if (bios.exitHandler)
        bios.exitHandler(1);
    else
        std::exit(1);
}

void OpenTrace()
{
    if (trace.opened)
        return;
    trace.opened = true;
    const char* name = std::getenv("KURVO_TRACE");
    if (!name || !*name)
        return;
    trace.name = name;
    trace.file = std::fopen(FromStart(name).c_str(), "a");
    if (!trace.file)
        TraceFailed(errno);
}

void ResetTrace()
{
    if (trace.file)
        std::fclose(trace.file);
    trace = TraceFile{};
}

} // namespace

void Trace(const std::string& line)
{
    OpenTrace();
    if (!trace.file)
        return;
    std::string text = ToUtf8(line);
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    std::fputs(text.c_str(), trace.file);
    std::fputc('\n', trace.file);
    if (std::fflush(trace.file) != 0 || std::ferror(trace.file))
        TraceFailed(errno);
}

// ---- window pump ---------------------------------------------------------

// Polling the window costs a system call; the program may ask for input in
// tight loops (a fit polls for Esc), so look at most every two milliseconds.
void PumpEvents()
{
    if (!LiveWindow())
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - bios.lastPump < std::chrono::milliseconds(2))
        return;
    bios.lastPump = now;
    WindowPoll();
    WindowPresent(false);
}

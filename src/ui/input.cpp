// ReadInput and its mouse translation, the idle screen saver and the
// blinking insertion mark of the line editor.
#include "ui/input.h"

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "platform/bios.h"
#include "platform/graph.h"
#include "platform/pcx.h"
#include "ui/savearea.h"

namespace {

constexpr uint32_t kIdleTicks = 3000;
constexpr int kThresholdX = 25; // mickeys
constexpr int kThresholdY = 15;

// The mouse as the program sees it: present after MouseReset; the motion
// sums grow with the driver's counters until a threshold is crossed.
struct MouseState {
    bool present = false;
    int sumX = 0, sumY = 0;
};
MouseState mouse;

// The insertion mark: an underline blinking five ticks on, five off at the
// graphics position. It is driven from the input wait loop, one step per
// tick of the BIOS clock; the line editor pauses it before it draws.
struct InsertionMark {
    bool active = false;
    bool shown = false;
    bool blinking = false;
    int counter = 0;
    int x = 0, y = 0;
    int width = 7;
    int thickness = 2;
    int colour = 15;
    uint32_t lastTick = 0;
};
InsertionMark mark;

const std::vector<uint8_t>* saverPicture = nullptr;

// A deadline counts as passed once reached, so that 3000 idle ticks start
// the saver; the difference is taken so that the counter may wrap.
bool TickPassed(uint32_t deadline) { return static_cast<int32_t>(BiosTicks() - deadline) >= 0; }

int Clamp16(int v) { return v > 32767 ? 32767 : (v < -32768 ? -32768 : v); }

void DrawMark()
{
    const int saved = GetColor();
    SetColor(mark.colour);
    if (!mark.shown) {
        mark.x = GetX();
        mark.y = GetY();
    }
    SetWriteMode(XorPut);
    for (int row = mark.y - mark.thickness; row <= mark.y; ++row)
        Line(mark.x, row, mark.x + mark.width, row);
    SetWriteMode(CopyPut);
    mark.shown = !mark.shown;
    SetColor(saved);
}

// One step per tick that passed since the last call.
void RunMarkTicks()
{
    if (!mark.active) {
        return;
    }
    const uint32_t now = BiosTicks();
    uint32_t passed = now - mark.lastTick;
    mark.lastTick = now;
    // Whole blink periods change nothing; a long jump of the clock only
    // needs its remainder.
    if (passed > 20)
        passed = 20 + passed % 10;
    for (uint32_t i = 0; i < passed; ++i) {
        if (!mark.blinking)
            continue;
        if (++mark.counter > 4) {
            mark.counter = 0;
            DrawMark();
        }
    }
}

// Drops the one event that is waiting: a key (both halves of an extended
// key) or a mouse event.
void DropOneEvent()
{
    if (KeyPressed()) {
        if (ReadKeyChar() == 0)
            ReadKeyChar();
        return;
    }
    PollMouse();
}

} // namespace

KeyCode PollMouse()
{
    if (!mouse.present)
        return Key::None;
    if (MouseDriverReleases(0) > 0)
        return Key::MouseLeft;
    if (MouseDriverReleases(1) > 0)
        return Key::MouseRight;
    if (MouseDriverReleases(2) > 0)
        return Key::MouseMiddle;
    int dx = 0, dy = 0;
    MouseDriverMotion(dx, dy);
    mouse.sumX = Clamp16(mouse.sumX + dx);
    mouse.sumY = Clamp16(mouse.sumY + dy);
    const int ax = std::abs(mouse.sumX);
    const int ay = std::abs(mouse.sumY);
    if (ay > ax && mouse.sumY > kThresholdY) {
        mouse.sumY = 0;
        return Key::MouseMoveDown;
    }
    if (ay > ax && mouse.sumY < -kThresholdY) {
        mouse.sumY = 0;
        return Key::MouseMoveUp;
    }
    if (ay < ax && mouse.sumX > kThresholdX) {
        mouse.sumX = 0;
        return Key::MouseMoveRight;
    }
    if (ay < ax && mouse.sumX < -kThresholdX) {
        mouse.sumX = 0;
        return Key::MouseMoveLeft;
    }
    return Key::None;
}

void InputIdle()
{
    PumpEvents();
    ScriptIdle();
    RunMarkTicks();
    if (!ScriptEventPending() && !KeyPressed())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

KeyCode ReadInput()
{
    for (;;) {
        const uint32_t deadline = BiosTicks() + kIdleTicks;
        KeyCode event = Key::None;
        bool idle = false;
        for (;;) {
            PumpEvents();
            ScriptIdle();
            RunMarkTicks();
            if (TickPassed(deadline)) {
                idle = true;
                break;
            }
            if (KeyPressed())
                break;
            event = PollMouse();
            if (event != Key::None)
                break;
            if (!ScriptEventPending())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (idle) {
            ScreenSaver();
            continue;
        }
        if (event != Key::None)
            return event;
        KeyCode key = ReadKeyChar();
        if (key == 0)
            key = static_cast<KeyCode>(256 + ReadKeyChar());
        if (key == Key::CtrlF10) {
            ScreenSaver();
            continue;
        }
        return key;
    }
}

bool InputPending()
{
    if (KeyPressed() || ScriptEventPending())
        return true;
    if (!mouse.present)
        return false;
    // Peek at the release counts without consuming them.
    const int size = MouseDriverStateSize();
    std::vector<uint8_t> state(static_cast<size_t>(size > 0 ? size : 0));
    MouseDriverSaveState(state.data());
    const int released = MouseDriverReleases(0) + MouseDriverReleases(1) + MouseDriverReleases(2);
    MouseDriverRestoreState(state.data());
    return released > 0;
}

void ClearInput()
{
    DiscardLiveInput();
    if (!mouse.present)
        return;
    for (int button = 0; button < 3; ++button) {
        MouseDriverPresses(button);
        MouseDriverReleases(button);
    }
    int dx = 0, dy = 0;
    MouseDriverMotion(dx, dy);
    mouse.sumX = 0;
    mouse.sumY = 0;
}

KeyCode UpCaseKey(KeyCode key)
{
    if (key >= 'a' && key <= 'z')
        return static_cast<KeyCode>(key - 32);
    switch (key) {
    case 129: return 154; // ü Ü
    case 132: return 142; // ä Ä
    case 148: return 153; // ö Ö
    default: return key;
    }
}

void MouseReset()
{
    mouse = MouseState{};
    mouse.present = MouseDriverReset();
}

bool MousePresent() { return mouse.present; }

void MouseGetPosition(int& x, int& y)
{
    x = 0;
    y = 0;
    if (!mouse.present)
        return;
    int buttons = 0;
    MouseDriverPosition(x, y, buttons);
}

void MouseSetPosition(int x, int y)
{
    if (mouse.present)
        MouseDriverSetPosition(x, y);
}

void MouseSetRange(int x1, int y1, int x2, int y2)
{
    if (mouse.present)
        MouseDriverSetRange(x1, y1, x2, y2);
}

void SetSaverPicture(const std::vector<uint8_t>* picture) { saverPicture = picture; }

void ScreenSaver()
{
    const bool markWasActive = mark.active;
    ClearInput();
    const int gx = GetX();
    const int gy = GetY();
    if (markWasActive)
        HideInsertionMark();
    SaveArea area;
    area.Save(0, 0, GetMaxX(), GetMaxY());
    const int background = GetBkColor();
    SetBkColor(0);
    int w = 0, h = 0;
    const bool picture =
        saverPicture != nullptr && !saverPicture->empty() && PcxPictureSize(*saverPicture, w, h) == 0 && w > 0 && h > 0;
    if (picture) {
        std::mt19937 random(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        const auto Random = [&random](int n) {
            return n > 0 ? static_cast<int>(random() % static_cast<uint32_t>(n)) : 0;
        };
        for (bool done = false; !done;) {
            const uint32_t deadline = BiosTicks() + 100;
            ClearViewPort();
            DrawPcxPicture(*saverPicture, Random(GetMaxX() - w), Random(GetMaxY() - h), 1 + Random(GetMaxColor()));
            for (;;) {
                PumpEvents();
                ScriptIdle();
                if (InputPending()) {
                    done = true;
                    break;
                }
                if (TickPassed(deadline))
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    } else {
        ClearViewPort();
        for (;;) {
            PumpEvents();
            ScriptIdle();
            if (InputPending())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    DropOneEvent();
    SetBkColor(background);
    area.Restore();
    MoveTo(gx, gy);
    if (markWasActive)
        ShowInsertionMark();
    ClearInput();
}

void ShowInsertionMark()
{
    if (mark.active)
        return;
    mark.active = true;
    mark.width = TextWidth("A") - 1;
    int thickness = GetMaxY() / 150 - 1;
    mark.thickness = thickness < 0 ? 0 : thickness;
    mark.colour = 15;
    mark.shown = false;
    mark.blinking = true;
    mark.lastTick = BiosTicks();
    // The next tick draws the mark.
    mark.counter = 4;
}

void PauseInsertionMark()
{
    mark.counter = 0;
    if (mark.active && mark.shown)
        DrawMark();
    mark.blinking = false;
}

void ResumeInsertionMark()
{
    mark.counter = 4;
    mark.blinking = true;
    mark.lastTick = BiosTicks();
}

void HideInsertionMark()
{
    if (!mark.active)
        return;
    PauseInsertionMark();
    mark.active = false;
}

bool InsertionMarkActive() { return mark.active; }

bool InsertionMarkShown() { return mark.active && mark.shown; }

void ResetInputState()
{
    mouse = MouseState{};
    mark = InsertionMark{};
    saverPicture = nullptr;
}

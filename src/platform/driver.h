// What the graphics library, the window and the BIOS emulation share inside
// the platform layer: which driver shows the framebuffer and where live input
// goes. Nothing outside src/platform/ includes this.
#pragma once

#include <cstdint>
#include <string>

enum class DriverKind { None, Headless, Window };

// The driver of the running graphics session (None before InitGraph and
// after CloseGraph).
DriverKind ActiveDriver();
// True when this run is meant to be headless: the HEADLESS driver is active,
// or the program's graphics variable names it (start-up asks for the mouse
// before graphics start).
bool HeadlessRun();
// True when an X11 or Wayland display can be reached at all.
bool DisplayReachable();

// The framebuffer changed since the window last showed it.
void MarkScreenDirty();
bool ScreenDirty();
void ClearScreenDirty();
int ScreenWidth();
int ScreenHeight();
// Palette entry index (0..255) as 8-bit red, green, blue.
void PaletteEntry(int index, uint8_t& r, uint8_t& g, uint8_t& b);

// ---- the SDL window (window.cpp) -----------------------------------------
bool WindowOpen(int width, int height, const std::string& title);
void WindowClose();
bool WindowIsOpen();
// Shows the framebuffer when it changed (force: even when it did not).
void WindowPresent(bool force);
// Reads the window's pending events into the live keyboard and mouse.
void WindowPoll();
// Waits up to the given time for a window event.
void WindowWait(int milliseconds);
// Plays a square wave; returns at once.
void WindowBeep(int hertz, int milliseconds);
// Where a picture of picW x picH pixels stands in an output of outW x outH:
// at the largest integer scale that fits, a forced scale (> 0) as long as
// it fits (a smaller output shrinks the picture rather than cut it),
// centred. Only an output smaller than the picture itself gets a scale
// below 1, still keeping the picture's shape.
struct PicturePlace {
    int x = 0, y = 0, width = 0, height = 0;
};
PicturePlace PlacePicture(int outW, int outH, int picW, int picH, int forcedScale);
// KURVO_SCALE's value: a scale of 1 to 16 in decimal digits, anything else
// (or nothing) 0, the window's own choice.
int ParseScale(const char* text);

// ---- live input, fed by the window (bios.cpp) ----------------------------
void LiveKey(uint16_t keyCode);
void LiveMouseMotion(double dxPixels, double dyPixels);
void LiveMouseButton(int button, bool down);
// A graphics session of another size started: the mouse range becomes the
// whole new screen, the position its centre.
void MouseScreenChanged();

// Tests: the keyboard, mouse, clock and script back to their start (empty
// script, no live input, clock 0); the exit handler stays, the trace file
// is chosen anew from KURVO_TRACE when next needed.
void ResetBiosState();

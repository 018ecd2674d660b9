// What the PC's BIOS and mouse driver gave the program: the keyboard buffer,
// the mouse driver functions, the tick counter and the speaker; plus the
// scripted interface (input script, trace) that feeds them in tests.
#pragma once

#include <cstdint>
#include <string>

// ---- keyboard -----------------------------------------------------------
// A key is waiting (from the live keyboard or the input script).
bool KeyPressed();
// Reads one character as the BIOS keyboard does: an extended key gives 0
// first and its scan code on the next call. Waits while nothing is there.
uint8_t ReadKeyChar();
// Discards what a live keyboard or mouse has queued; script events are
// future input and stay (also through the press, release and motion
// queries with which the program resets the driver right after a discard).
void DiscardLiveInput();

// ---- mouse driver (interrupt 33h emulation) ------------------------------
// Function 0: true when a mouse is present.
bool MouseDriverReset();
// Function 3: position in pixels and button state (bit 0 left, 1 right, 2 middle).
void MouseDriverPosition(int& x, int& y, int& buttons);
// Function 4.
void MouseDriverSetPosition(int x, int y);
// Function 6: releases of a button (0 left, 1 right, 2 middle) since the
// last call of this function for it; resets that count.
int MouseDriverReleases(int button);
// Function 5: presses since the last call, likewise.
int MouseDriverPresses(int button);
// Functions 7 and 8.
void MouseDriverSetRange(int x1, int y1, int x2, int y2);
// Function 11: motion counters in mickeys since the last call
// (8 mickeys per 8 pixels horizontally, 16 per 8 pixels vertically).
void MouseDriverMotion(int& dx, int& dy);
// Functions 21-23: the driver state as an opaque block. A restore also puts
// back script mouse events taken since the save, so a look at the buttons
// between the two consumes nothing.
int MouseDriverStateSize();
void MouseDriverSaveState(void* buffer);
void MouseDriverRestoreState(const void* buffer);

// ---- clock and speaker ---------------------------------------------------
// The BIOS tick counter, 18.2065 ticks per second (virtual under HEADLESS).
uint32_t BiosTicks();
// A tone of the given frequency for the given time. Windows play it; the
// HEADLESS driver only writes "beep" to the trace (a window traces it too).
// Returns at once.
void Sound(int hertz, int milliseconds);

// ---- scripted interface --------------------------------------------------
// True when the next line of the input script is an event (key, text, code,
// click, move, point); a ticks or snap line stops the look-ahead.
bool ScriptEventPending();
// Let pending script lines that are not events (ticks, snap) take effect:
// one such line per call. Every wait loop calls it: when the script is used
// up, HEADLESS ends the program here (exit handler, code 2); a window shows
// the picture and waits a few milliseconds for input instead.
void ScriptIdle();
// One line to the trace file (text in code page 437; written as UTF-8).
void Trace(const std::string& line);
// Registers the program's way of ending (its exit hook with an exit code);
// the HEADLESS driver calls it with 2 when the input script is used up.
void SetExitHandler(void (*handler)(int code));
// The program's close-down before an end that a lower folder decides on (a
// run-time error there): the program registers it, CloseDown runs it, and
// without one CloseDown does nothing.
void SetCloseDownHook(void (*hook)(int code));
void CloseDown(int code);
// Writes the current screen as a PNG with the palette colours. A file (or
// a new name; through links, at the link's real target) is replaced only
// by a complete picture; a device or pipe is written directly, never
// blocking for good. True on success; on failure errno says why, and
// nothing but the program's own temporary has been removed.
bool SnapScreen(const std::string& fileName);
// Called by SnapScreen once its temporary exists, before the picture goes
// in (tests end the program there).
extern void (*snapWriteHook)();
// Tests: replaces the rest of the input script by these lines (same format
// as a KURVO_INPUT file), and turns the mouse of HEADLESS on or off.
void LoadInputScript(const std::string& lines);
void SetHeadlessMouse(bool present);

// Lets the window process its events (resize, close, expose); cheap to call often.
void PumpEvents();

// The interactive plot screen: the cross-hair cursor with its readout and
// curve list, two-point picking, zoom, curve selection, the display-style
// dialog and the label dialog with free-text placement.
#pragma once

#include <cstdint>
#include <string>

#include "model/cursorstate.h"
#include "platform/keys.h"

// Closes the curve-name list without restoring the screen under it (tests).
void ResetCursorList();

void CursorOn();
void CursorOff();
// Program end: closes the curve-name list, restoring the screen under it.
void CloseCursorList();
// F5 (fullRedraw true: switching off redraws the whole screen) and the main
// menu item, which only clears the readout.
void CursorCommand(bool fullRedraw);
// The F5 form under its own name: off with a full redraw, or on.
inline void ToggleCursor() { CursorCommand(true); }
// Draws or erases (exclusive-or) the cross-hair at the current point.
void DrawCrossHair();
// Moves the cursor by points and curves and refreshes the readout; (0, 0)
// draws the readout completely.
void UpdateCursor(int32_t pointStep, int32_t curveStep);
// The main loop's input: cursor keys are consumed while the cursor is on,
// every other key comes back. placeMouse puts the mouse on the current point.
KeyCode CursorKeyLoop(bool placeMouse);
KeyCode CursorReadInput();

// Two points of the current curve, from <= to; false after Esc or without curves.
bool PickTwoPoints(int& from, int& to);
// Ins: the X range between two picked points.
void ZoomCommand();
inline void ZoomToPoints() { ZoomCommand(); }

// "Kurven: " into curveTable.curveSelection; false when cancelled or nothing chosen.
bool SelectCurves();
// The selection of a "Kurven: " answer among count curves (flags 1..128);
// false when no number named a curve.
bool ParseCurveSelection(const std::string& answer, int count, bool* flags);
void ShowSelectedCurves();
void DisplayStyleCommand();
void LabelCommand();
void PlaceFreeText(const std::string& text);

// The cross-hair cursor's position on the curves.
#pragma once

#include <cstdint>

struct CursorState {
    int16_t curve = 1;
    int16_t point = 1;
    int mouseX = -1; // mouse x the cursor last followed or was placed at
};

// The cursor of the run (the on/off flag itself is plot.cursorOn). Written by
// the cursor commands and by the commands that change curves under it;
// curve is 1..curveCount and point lies in that curve's visible window
// whenever the cursor is on. Not saved. ResetCursorState puts it on the first
// point of curve 1 and switches it off.
extern CursorState cursor;

void ResetCursorState();

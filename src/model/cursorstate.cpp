// The one cursor record of the run and its start state.
#include "model/cursorstate.h"

#include "model/plotsettings.h"

CursorState cursor;

void ResetCursorState()
{
    cursor = CursorState{};
    plot.cursorOn = false;
}

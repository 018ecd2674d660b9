// The function dialog (key Z): the formula, its parameters, the target
// curve, drawing the function over the X range and fitting its parameters.
#pragma once

#include <cstdint>

// The curve that receives the drawn function; not saved. 0 or less (or a
// number above the curves in use) means a new curve. Written by the
// dialog and by PlotFunction, which puts the new curve's number here.
struct FunctionState {
    int16_t curveNumber = 0;
};

extern FunctionState functionState;

void ResetFunctionState();   // tests

// Key Z / main menu: the dialog "Funktion zeichnen".
void FunctionCommand();
// Item 1: draws the formula into the target curve.
void PlotFunction();

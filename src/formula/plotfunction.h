// The function dialog (key Z): the formula, its parameters, the target
// curve, drawing the function over the X range and fitting its parameters.
#pragma once

#include "model/functionstate.h"

// Key Z / main menu: the dialog "Funktion zeichnen".
void FunctionCommand();
// Item 1: draws the formula into the target curve.
void PlotFunction();

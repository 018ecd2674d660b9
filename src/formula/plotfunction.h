// Drawing the user formula into its target curve over the X range.
#pragma once

#include "model/functionstate.h"

// "Funktion zeichnen": draws the formula into the target curve.
void PlotFunction();

// The function dialog's target curve.
#pragma once

#include <cstdint>

struct FunctionState {
    int16_t curveNumber = 0;
};

// The curve that receives the drawn function; not saved. 0 or less (or a
// number above the curves in use) means a new curve. Written by the function
// dialog and by PlotFunction, which puts the new curve's number here.
// ResetFunctionState sets 0.
extern FunctionState functionState;

void ResetFunctionState();

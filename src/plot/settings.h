// The operations that keep the plot settings consistent with the curve data
// (display units, log representation, ticks, windows), and the axis command.
#pragma once

#include <string>

#include "model/plotsettings.h"

// The 27 tick steps, index 1..27 (index 0 unused); index 10 is the step 1.
extern const long double kTickSteps[28];

void UpdateAxes();
void AutoscaleX();
void AutoscaleY();
void SetLogScale(Axis axis);
void SetLinearScale(Axis axis);
void AxisCommand(int key);
long double Log10(long double v);
long double Pow10(long double v);
// The label of a tick value: fixed point with the axis' decimals, no blanks.
std::string TickLabel(float value, int decimals);

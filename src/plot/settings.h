// The operations that keep the plot settings consistent with the curve data
// (display units, log representation, ticks, windows), and the axis command.
#pragma once

#include <string>
#include <vector>

#include "model/curves.h"
#include "model/plotsettings.h"

// The 27 tick steps, index 1..27 (index 0 unused); index 10 is the step 1.
extern const long double kTickSteps[28];

// The values, errors and error switch of a curve along one axis.
std::vector<float>& Values(Curve& c, Axis axis);
const std::vector<float>& Values(const Curve& c, Axis axis);
std::vector<float>& Errors(Curve& c, Axis axis);
const std::vector<float>& Errors(const Curve& c, Axis axis);
bool HasError(const Curve& c, Axis axis);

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

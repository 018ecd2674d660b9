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
// Switching an axis to log values, in two halves so the command can ask
// between them: the plan says what the values allow, ApplyLogScale converts
// (values <= 0 become the log of the smallest positive value).
enum class LogScaleState {
    AlreadyLog,     // nothing to do
    AllNonPositive, // no value has a logarithm: "Alle Werte <= Null!"
    AskModify,      // some values <= 0: "Sollen Werte <= 0 modifiziert werden ?"
    Ready,
};
struct LogScalePlan {
    LogScaleState state = LogScaleState::Ready;
    float smallest = 1e36f; // the smallest positive value of the axis
};
LogScalePlan PlanLogScale(Axis axis);
void ApplyLogScale(Axis axis, const LogScalePlan& plan);
// Plan, the box or the question, apply: the axis command's form.
void SetLogScale(Axis axis);
void SetLinearScale(Axis axis);
void AxisCommand(int key);
long double Log10(long double v);
long double Pow10(long double v);
// The ends of an error bar of value v (as stored) and error e (as stored)
// on the axis. A log axis stores log10(2) * error / value for the relative
// error r, so its bar spans log10(1 - r) below and log10(1 + r) above v;
// with r >= 1 the bar has no lower end: lower comes back false and the bar
// runs to the frame edge.
bool ErrorBarEnds(const AxisSettings& axis, float v, float e, float& lower, float& upper);
// The label of a tick value: fixed point with the axis' decimals, no blanks.
std::string TickLabel(float value, int decimals);

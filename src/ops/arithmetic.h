// New curves from old ones: sum, difference, product and quotient of two
// curves, copy, derivative, running integral, low-pass filter, X/Y exchange
// and the cubic spline, each appended to the curve table under its own name.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "model/config.h"
#include "ui/menu.h"

struct Curve;

enum class CurveOperation { Add, Subtract, Multiply, Divide, Copy, Derivative, Integral, Filter, Exchange, Spline };

// What an operation reports; every result but Done leaves the table unchanged.
enum class OperationResult {
    Done,
    InvalidCurve,    // "Ungültige Kurven-Nummer!"
    NotMonotonic,    // "Kein Fit möglich!"
    BadRatio,        // a filter ratio of 0
    BadHalfWidth,    // a negative half width
    BadSplinePoints, // fewer than one spline point per interval
    RepeatedX,       // derivative over two equal X values
    OutOfRange,      // a result beyond the single range
    NoResult,        // AllocateCurves refused: ends silently
};

// The settings of one run (the dialog edits them in the configuration).
struct OperationSettings {
    int curveA = 1;
    int curveB = 1;
    int ratio = 8;         // sampling rate / cut-off frequency of the filter
    int halfWidth = 20;    // the filter uses 2 * halfWidth + 1 points, at most 50
    int splinePoints = 10; // result points per interval of the spline
};

constexpr int kMaxHalfWidth = 50;

// Runs one operation and appends its curve (named, not yet autoscaled).
OperationResult RunCurveOperation(CurveOperation operation, const OperationSettings& settings);

// The name of the result curve, cut to 12 characters.
std::string OperationName(CurveOperation operation, int a, int b);

// The German message of a result, empty for Done and NoResult.
std::string OperationMessage(OperationResult result);

// A's Y at v, linear between the first bracketing pair of points.
long double InterpolateA(const Curve& a, long double v);

// The windowed-sinc weights w[0..2H] of the filter; they sum to 1.
// False for a ratio of 0 or a half width outside 0..50.
bool FilterCoefficients(int ratio, int halfWidth, std::array<long double, 101>& w);

// The "Kurve A:" dialog: each row's tag is the operation it starts (none
// for the fields).
inline constexpr std::array<Row<std::optional<CurveOperation>>, 15> kNewCurveRows{{
    {"Kurve A:", 7, 157, &config.curveA},
    {"Kurve B:", 7, 158, &config.curveB},
    {"Addiere         A+B", 2, 159, {}, Then::Close, nullptr, CurveOperation::Add},
    {"Subtrahiere     A-B", 1, 160, {}, Then::Close, nullptr, CurveOperation::Subtract},
    {"Multipliziere   A*B", 1, 161, {}, Then::Close, nullptr, CurveOperation::Multiply},
    {"Teile           A/B", 1, 162, {}, Then::Close, nullptr, CurveOperation::Divide},
    {"Kopiere         A", 1, 163, {}, Then::Close, nullptr, CurveOperation::Copy},
    {"Differenziere   A", 1, 164, {}, Then::Close, nullptr, CurveOperation::Derivative},
    {"Integriere      A", 1, 165, {}, Then::Close, nullptr, CurveOperation::Integral},
    {"Digital filtern A", 9, 166, {}, Then::Close, nullptr, CurveOperation::Filter},
    {"Tastverh./Grenzfrq.:", 11, 167, &config.filterRatio},
    {"Halbe Filterbreite:", 1, 168, &config.filterHalfWidth},
    {"Vertausche x<>y A", 1, 169, {}, Then::Close, nullptr, CurveOperation::Exchange},
    {"kubischer Spline v. A", 2, 170, {}, Then::Close, nullptr, CurveOperation::Spline},
    {"Spline-Zwischenpunkte:", 8, 171, &config.splinePoints},
}};

// Key N: the "Kurve A:" dialog, the operation, the axes and the redraw.
void NewCurveCommand();

// New curves from old ones: sum, difference, product and quotient of two
// curves, copy, derivative, running integral, low-pass filter, X/Y exchange
// and the cubic spline, each appended to the curve table under its own name.
#pragma once

#include <array>
#include <string>

struct Curve;
struct DialogItem;

enum class CurveOperation {
    Add, Subtract, Multiply, Divide, Copy, Derivative, Integral, Filter, Exchange, Spline
};

// What an operation reports; every result but Done leaves the table unchanged.
enum class OperationResult {
    Done,
    InvalidCurve,       // "Ungültige Kurven-Nummer!"
    NotMonotonic,       // "Kein Fit möglich!"
    BadRatio,           // a filter ratio of 0
    BadHalfWidth,       // a negative half width
    BadSplinePoints,    // fewer than one spline point per interval
    RepeatedX,          // derivative over two equal X values
    OutOfRange,         // a result beyond the single range
    NoResult,           // AllocateCurves refused: ends silently
};

// The settings of one run (the dialog edits them in the configuration).
struct OperationSettings {
    int curveA = 1;
    int curveB = 1;
    int ratio = 8;          // sampling rate / cut-off frequency of the filter
    int halfWidth = 20;     // the filter uses 2 * halfWidth + 1 points, at most 50
    int splinePoints = 10;  // result points per interval of the spline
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

// The 15 items of the "Kurve A:" dialog.
DialogItem* NewCurveDialogItems();

// Key N: the "Kurve A:" dialog, the operation, the axes and the redraw.
void NewCurveCommand();

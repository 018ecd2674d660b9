// In-place changes of the values of existing curves: add, multiply, divide,
// exponentiate, take the logarithm or the power of X or Y of the selected
// curves, sort them by X, and set values of a picked range.
#pragma once

#include <cstdint>

enum class TransformKind { Add, Multiply, Divide, Exponentiate, Logarithm, Power, Sort };

// Which array of the current curve "Werte setzen" writes.
enum class ValueTarget { Y, X, YError, XError };

// Before a logarithm: values[0..n-1] must be positive. With none positive
// "Alle Werte <= Null!" and false; with some <= 0 the user is asked whether
// to raise them to the smallest positive value (false on no).
bool PrepareForLog(float* values, int n);

// Applies one transform to curve k (X when onX, else Y) with the value v
// (summand, factor, divisor or power; unused otherwise), in extended
// precision with the axis scale where real values matter. False, with the
// curve unchanged, when PrepareForLog refused it, when a result would leave
// the single range ("Zahlenbereich überschritten!"), or when k is no curve.
bool TransformCurve(int k, TransformKind kind, bool onX, float v);

// Sets the target array of curve k to v over the points from..to.
// False (nothing changed) for a missing error array or a bad range.
bool SetCurveValues(int k, ValueTarget target, int from, int to, float v);

// Key K: the "X-Addition" dialog, the value, the curves, the axes.
void TransformCommand();
// Key W: the "y-Werte setzen" dialog, the value and the picked range.
void SetValuesCommand();

struct DialogItem;
// The 13 items of the "X-Addition" dialog and the 4 of "y-Werte setzen".
DialogItem* TransformDialogItems();
DialogItem* SetValuesDialogItems();

// In-place changes of the values of existing curves: add, multiply, divide,
// exponentiate, take the logarithm or the power of X or Y of the selected
// curves, sort them by X, and set values of a picked range.
#pragma once

#include <cstdint>

enum class TransformKind { Add, Multiply, Divide, Exponentiate, Logarithm, Power, Sort };

// Which array of the current curve "Werte setzen" writes.
enum class ValueTarget { Y, X, YError, XError };

// How a transform of one curve ended; only Done changed the curve.
enum class TransformResult {
    Done,
    AllNonPositive,   // a logarithm or power of values none of which is positive
    AskRaise,         // some values <= 0: the user is to say whether to raise them
    OutOfRange,       // a result would leave the single range
    Refused,          // no such curve, or a divisor of 0
};

// Before a logarithm: values[0..n-1] must be positive. AllNonPositive when
// none is; with some <= 0 AskRaise, or with raise those values set to the
// smallest positive one and Done.
TransformResult PrepareForLog(float* values, int n, bool raise);

// Applies one transform to curve k (X when onX, else Y) with the value v
// (summand, factor, divisor or power; unused otherwise), in extended
// precision with the axis scale where real values matter. raise answers
// PrepareForLog's question beforehand. Any result but Done leaves the curve
// unchanged.
TransformResult TransformCurve(int k, TransformKind kind, bool onX, float v, bool raise = false);

// The command's work on one curve: the transform, the question "Sollen
// Werte <= 0 modifiziert werden ?" when it asks, and the message of a
// refusal ("Alle Werte <= Null!", "Zahlenbereich überschritten!"). True
// when the curve was changed.
bool ApplyTransform(int k, TransformKind kind, bool onX, float v);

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

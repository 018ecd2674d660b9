// In-place changes of the values of existing curves: add, multiply, divide,
// exponentiate, take the logarithm or the power of X or Y of the selected
// curves, sort them by X, and set values of a picked range.
#pragma once

#include <array>
#include <cstdint>

#include "ui/menu.h"

enum class TransformKind { Add, Multiply, Divide, Exponentiate, Logarithm, Power, Sort };

// Which array of the current curve "Werte setzen" writes.
enum class ValueTarget { Y, X, YError, XError };

// How a transform of one curve ended; only Done changed the curve.
enum class TransformResult {
    Done,
    AllNonPositive, // a logarithm or power of values none of which is positive
    AskRaise,       // some values <= 0: the user is to say whether to raise them
    OutOfRange,     // a result would leave the single range
    Refused,        // no such curve, or a divisor of 0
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

// What a row of the "X-Addition" dialog does: the transform, its axis, the
// prompt for its value (nullptr: none) and the neutral value it offers.
struct TransformEntry {
    TransformKind kind = TransformKind::Add;
    bool onX = false;
    const char* prompt = nullptr;
    float offered = 0.0f;
};

inline constexpr std::array<Row<TransformEntry>, 13> kTransformRows{{
    {"X-Addition", 3, 140, {}, Then::Close, nullptr, {TransformKind::Add, true, "Summand: ", 0.0f}},
    {"Y-Addition", 4, 141, {}, Then::Close, nullptr, {TransformKind::Add, false, "Summand: ", 0.0f}},
    {"X-Multiplikation", 3, 142, {}, Then::Close, nullptr, {TransformKind::Multiply, true, "Faktor: ", 1.0f}},
    {"Y-Multiplikation", 4, 143, {}, Then::Close, nullptr, {TransformKind::Multiply, false, "Faktor: ", 1.0f}},
    {"X-Division", 4, 144, {}, Then::Close, nullptr, {TransformKind::Divide, true, "Divisor: ", 1.0f}},
    {"Y-Division", 5, 145, {}, Then::Close, nullptr, {TransformKind::Divide, false, "Divisor: ", 1.0f}},
    {"X-exponentieren", 5, 146, {}, Then::Close, nullptr, {TransformKind::Exponentiate, true}},
    {"Y-exponentieren", 6, 147, {}, Then::Close, nullptr, {TransformKind::Exponentiate, false}},
    {"X-logarithmieren", 6, 148, {}, Then::Close, nullptr, {TransformKind::Logarithm, true}},
    {"Y-logarithmieren", 7, 149, {}, Then::Close, nullptr, {TransformKind::Logarithm, false}},
    {"X-potenzieren", 6, 150, {}, Then::Close, nullptr, {TransformKind::Power, true, "Potenz: ", 1.0f}},
    {"Y-potenzieren", 7, 151, {}, Then::Close, nullptr, {TransformKind::Power, false, "Potenz: ", 1.0f}},
    {"Werte sortieren", 7, 152, {}, Then::Close, nullptr, {TransformKind::Sort, false}},
}};

// The "y-Werte setzen" dialog: each row's tag is the array it writes.
inline constexpr std::array<Row<ValueTarget>, 4> kSetValueRows{{
    {"y-Werte setzen", 1, 153, {}, Then::Close, nullptr, ValueTarget::Y},
    {"x-Werte setzen", 1, 154, {}, Then::Close, nullptr, ValueTarget::X},
    {"Y-Fehler setzen", 1, 155, {}, Then::Close, nullptr, ValueTarget::YError},
    {"X-Fehler setzen", 1, 156, {}, Then::Close, nullptr, ValueTarget::XError},
}};

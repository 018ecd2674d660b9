// In-place transforms of the X or Y values of curves and the setting of
// values over a picked range; extended precision, stored as single.
#include "ops/transform.h"

#include <cmath>
#include <string>

#include "model/curves.h"
#include "platform/cp437.h"
#include "plot/cursor.h"
#include "plot/screen.h"
#include "plot/settings.h"
#include "ui/dialog.h"

namespace {

using Real = long double;

} // namespace

TransformResult PrepareForLog(float* values, int n, bool raise)
{
    float smallest = 1e35f;
    bool anyPositive = false, anyNonPositive = false;
    for (int i = 0; i < n; ++i) {
        if (values[i] > 0.0f) {
            anyPositive = true;
            if (values[i] < smallest)
                smallest = values[i];
        } else {
            anyNonPositive = true;
        }
    }
    if (!anyPositive)
        return TransformResult::AllNonPositive;
    if (!anyNonPositive)
        return TransformResult::Done;
    if (!raise)
        return TransformResult::AskRaise;
    for (int i = 0; i < n; ++i)
        if (!(values[i] > 0.0f))
            values[i] = smallest;
    return TransformResult::Done;
}

// The errors follow the value through the real (scaled) numbers: with
// X = x s and E = e s, exp gives E' = E exp(X), ln gives E' = E / X and the
// power E' = E v X^(v-1); each is stored divided by s again.
TransformResult TransformCurve(int k, TransformKind kind, bool onX, float v, bool raise)
{
    if (k < 1 || k > curveTable.curveCount)
        return TransformResult::Refused;
    Curve& c = curveTable[k];
    const int n = c.count;
    if (kind == TransformKind::Sort) {
        SortByX(k);
        return TransformResult::Done;
    }
    if (kind == TransformKind::Divide && v == 0.0f)
        return TransformResult::Refused;
    std::vector<float>& values = onX ? c.x : c.y;
    const bool hasError = onX ? c.hasXError : c.hasYError;
    std::vector<float>& errors = onX ? c.xError : c.yError;
    const Real s = onX ? plot.x.scale : plot.y.scale;
    const Real rv = v;
    // The new values are made beside the curve and replace it only when
    // every one of them fits a single float.
    std::vector<float> newValues(values), newErrors(hasError ? errors : std::vector<float>());
    if (kind == TransformKind::Logarithm || kind == TransformKind::Power)
        if (const TransformResult prepared = PrepareForLog(&newValues[1], n, raise); prepared != TransformResult::Done)
            return prepared;
    for (int i = 1; i <= n; ++i) {
        const Real x = newValues[i];
        Real e = hasError ? static_cast<Real>(errors[i]) : 0.0L;
        Real result = x;
        switch (kind) {
        case TransformKind::Add: result = x + rv; break;
        case TransformKind::Multiply:
            result = x * rv;
            e *= rv;
            break;
        case TransformKind::Divide:
            result = x / rv;
            e /= rv;
            break;
        case TransformKind::Exponentiate:
            result = std::exp(x * s) / s;
            e = e * result * s;
            break;
        case TransformKind::Logarithm:
            e = e / (x * s);
            result = std::log(x * s) / s;
            break;
        case TransformKind::Power:
            e = e * rv * std::exp(std::log(x * s) * (rv - 1.0L));
            result = std::exp(std::log(x * s) * rv) / s;
            break;
        case TransformKind::Sort: break;
        }
        newValues[i] = static_cast<float>(result);
        if (hasError)
            newErrors[i] = static_cast<float>(e);
        if (!std::isfinite(newValues[i]) || (hasError && !std::isfinite(newErrors[i])))
            return TransformResult::OutOfRange;
    }
    values.swap(newValues);
    if (hasError)
        errors.swap(newErrors);
    return TransformResult::Done;
}

bool ApplyTransform(int k, TransformKind kind, bool onX, float v)
{
    TransformResult result = TransformCurve(k, kind, onX, v);
    if (result == TransformResult::AskRaise) {
        if (!AskYesNo(Cp437("Sollen Werte <= 0 modifiziert werden ?")))
            return false;
        result = TransformCurve(k, kind, onX, v, true);
    }
    switch (result) {
    case TransformResult::Done: return true;
    case TransformResult::AllNonPositive: MessageBox(Cp437("Alle Werte <= Null!")); return false;
    case TransformResult::OutOfRange: MessageBox(Cp437("Zahlenbereich überschritten!")); return false;
    case TransformResult::AskRaise:
    case TransformResult::Refused: break;
    }
    return false;
}

bool SetCurveValues(int k, ValueTarget target, int from, int to, float v)
{
    if (k < 1 || k > curveTable.curveCount)
        return false;
    Curve& c = curveTable[k];
    if (from < 1 || to > c.count || from > to)
        return false;
    std::vector<float>* array = nullptr;
    switch (target) {
    case ValueTarget::Y: array = &c.y; break;
    case ValueTarget::X: array = &c.x; break;
    case ValueTarget::YError: array = c.hasYError ? &c.yError : nullptr; break;
    case ValueTarget::XError: array = c.hasXError ? &c.xError : nullptr; break;
    }
    if (!array)
        return false;
    for (int i = from; i <= to; ++i)
        (*array)[i] = v;
    return true;
}

void TransformCommand()
{
    // The bar starts on the row chosen last time.
    const std::optional<TransformEntry> chosen = ChooseRow(kTransformRows, Place{}, Start::Last);
    if (!chosen)
        return;
    const TransformEntry& t = *chosen;
    float v = t.offered;
    if (t.prompt) {
        // A divisor of 0 is never used: the prompt comes back until another
        // number is given; Esc ends the command at any time.
        for (;;) {
            const std::optional<float> answer = AskReal(t.prompt, v);
            if (!answer)
                return;
            v = *answer;
            if (t.kind != TransformKind::Divide || v != 0.0f)
                break;
        }
    }
    if (!SelectCurves())
        return;
    for (int k = 1; k <= curveTable.curveCount; ++k)
        if (curveTable.curveSelection[k])
            ApplyTransform(k, t.kind, t.onX, v);
    if (t.onX && t.kind != TransformKind::Sort)
        AutoscaleX();
    else
        AutoscaleY();
    UpdateAxes();
    Redraw();
}

void SetValuesCommand()
{
    // The bar starts on the row chosen last time.
    const std::optional<ValueTarget> chosen = ChooseRow(kSetValueRows, Place{}, Start::Last);
    if (!chosen)
        return;
    const ValueTarget target = *chosen;
    const std::optional<float> answer = AskReal("Wert: ", 0.0f);
    if (!answer)
        return;
    const float v = *answer;
    int from = 0, to = 0;
    if (!PickTwoPoints(from, to))
        return;
    if (!SetCurveValues(cursor.curve, target, from, to, v))
        return;
    // The ranges stay as they were until the next autoscale.
    Redraw();
}

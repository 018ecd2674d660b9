// New curves from one or two existing curves, combined point by point in
// extended precision and stored as single floats in display units.
#include "ops/arithmetic.h"

#include <cmath>
#include <new>
#include <vector>

#include "model/config.h"
#include "model/curves.h"
#include "platform/cp437.h"
#include "plot/screen.h"
#include "plot/settings.h"
#include "ui/dialog.h"

namespace {

using Real = long double;
constexpr Real kPi = 3.141592653589793238462643383279502884L;

// Curve numbers start at 1, so 0 and anything above the curves in use are refused before they can
// index the table.
bool IsCurve(int k) { return k >= 1 && k <= curveTable.curveCount; }

// Appends the result curve of n points; false when the table refuses.
Curve* NewResult(int32_t n)
{
    if (!AllocateCurves(1, n, false, false))
        return nullptr;
    // A successful allocation has already raised curveCount, so the count itself is the number of
    // the new curve.
    return &curveTable[curveTable.curveCount];
}

bool AllFinite(const Curve& c)
{
    // Points are numbered from 1 to count; element 0 of the arrays is not used for data and is not
    // checked.
    for (int i = 1; i <= c.count; ++i)
        if (!std::isfinite(c.x[i]) || !std::isfinite(c.y[i]))
            return false;
    return true;
}

// Undoes the allocation of the newest curve: its arrays and name entry go.
void DropNewestCurve()
{
    // The reference is taken before the counters fall, because curveCount names the curve to drop
    // only until then. Swapping with an empty vector gives the memory back, where clear() could
    // keep the capacity.
    Curve& c = curveTable[curveTable.curveCount];
    std::vector<float>().swap(c.x);
    std::vector<float>().swap(c.y);
    --curveTable.curveCount;
    curveTable.names[curveTable.nameCount].clear();
    --curveTable.nameCount;
}

// The range comes from A's first and last points only, ordered here so that a descending curve
// works as well. Both ends count as inside.
bool InsideA(const Curve& a, float v)
{
    const float lo = a.x[1] > a.x[a.count] ? a.x[a.count] : a.x[1];
    const float hi = a.x[1] > a.x[a.count] ? a.x[1] : a.x[a.count];
    return lo <= v && v <= hi;
}

// The result takes B's x values: at each of them A is interpolated and combined with B's own y.
// Points of B outside A's range, and zero divisors in a division, are left out, so the result can
// be shorter than B.
OperationResult Combine(CurveOperation op, const Curve& a, const Curve& b)
{
    // The same test drives the counting pass and the filling pass. They must agree, since the
    // curve is allocated for exactly the n points counted.
    auto usable = [&](int i) { return InsideA(a, b.x[i]) && (op != CurveOperation::Divide || b.y[i] != 0.0f); };
    int32_t n = 0;
    for (int i = 1; i <= b.count; ++i)
        if (usable(i))
            ++n;
    Curve* r = NewResult(n);
    if (!r)
        return OperationResult::NoResult;
    const Real yScale = plot.y.scale;
    int k = 0;
    for (int i = 1; i <= b.count; ++i) {
        if (!usable(i))
            continue;
        const Real av = InterpolateA(a, b.x[i]);
        const Real bv = b.y[i];
        Real v = 0.0L;
        switch (op) {
        case CurveOperation::Add: v = av + bv; break;
        case CurveOperation::Subtract: v = av - bv; break;
        // Stored values are display units, real value = stored * scale. With a scale of 1000, 2
        // times 3 means 2000 * 3000 = 6000000, which is stored as 6000, that is 2 * 3 * 1000. A
        // quotient loses the scale instead, so the division below divides by it; sums need no
        // correction.
        case CurveOperation::Multiply: v = av * bv * yScale; break;
        default: v = av / (bv * yScale); break;
        }
        ++k;
        r->x[k] = b.x[i];
        r->y[k] = static_cast<float>(v);
    }
    return OperationResult::Done;
}

OperationResult Copy(const Curve& a)
{
    Curve* r = NewResult(a.count);
    if (!r)
        return OperationResult::NoResult;
    for (int i = 1; i <= a.count; ++i) {
        r->x[i] = a.x[i];
        r->y[i] = a.y[i];
    }
    return OperationResult::Done;
}

// The slope at an inner point is taken across its two neighbours, so the first and last points
// drop out. For x = 1, 2, 4 and y = 1, 4, 16 at scale 1, the single value is (16 - 1) / (4 - 1) =
// 5 at x = 2.
OperationResult Derivative(const Curve& a)
{
    const int32_t n = a.count - 2;
    // Too short a curve is the table's refusal, so it ends silently.
    if (n >= 2)
        for (int i = 1; i <= n; ++i)
            if (a.x[i + 2] == a.x[i])
                return OperationResult::RepeatedX;
    Curve* r = NewResult(n);
    if (!r)
        return OperationResult::NoResult;
    const Real xScale = plot.x.scale;
    for (int i = 1; i <= n; ++i) {
        r->x[i] = a.x[i + 1];
        const Real dy = static_cast<Real>(a.y[i + 2]) - a.y[i];
        const Real dx = static_cast<Real>(a.x[i + 2]) - a.x[i];
        // The y scale cancels, as the result is stored in the same y units; only the x scale
        // remains to be divided out.
        r->y[i] = static_cast<float>(dy / dx / xScale);
    }
    return OperationResult::Done;
}

// A running trapezoid sum that starts at 0. For x = 0, 1, 3 and y = 2, 4, 4 the steps are 3 and 8,
// giving 0, 3, 11.
OperationResult Integral(const Curve& a)
{
    Curve* r = NewResult(a.count);
    if (!r)
        return OperationResult::NoResult;
    r->y[1] = 0.0f;
    for (int i = 2; i <= a.count; ++i) {
        const Real step = (static_cast<Real>(a.x[i]) - a.x[i - 1]) * (static_cast<Real>(a.y[i]) + a.y[i - 1]) / 2.0L;
        r->y[i] = static_cast<float>(r->y[i - 1] + step);
    }
    // The x scale is applied in a pass of its own, after the sum is complete: each step builds on
    // the stored previous value, which must still be unscaled.
    const Real xScale = plot.x.scale;
    for (int i = 1; i <= a.count; ++i) {
        r->x[i] = a.x[i];
        r->y[i] = static_cast<float>(r->y[i] * xScale);
    }
    return OperationResult::Done;
}

// Each result point is the weighted sum of 2 * h + 1 neighbouring y values, placed at the x of the
// middle one. The x spacing does not enter the weights. Without a full window at the ends, h
// points are lost on each side: 100 points with h = 20 leave 60.
OperationResult Filter(const Curve& a, int ratio, int h)
{
    std::array<long double, 101> w{};
    if (!FilterCoefficients(ratio, h, w))
        return OperationResult::BadRatio;
    const int32_t n = a.count - 2 * h;
    Curve* r = NewResult(n);
    if (!r)
        return OperationResult::NoResult;
    for (int i = 1; i <= n; ++i) {
        Real sum = 0.0L;
        for (int j = 0; j <= 2 * h; ++j)
            sum += w[j] * a.y[i + j];
        r->y[i] = static_cast<float>(sum);
        r->x[i] = a.x[i + h];
    }
    return OperationResult::Done;
}

OperationResult Exchange(const Curve& a)
{
    Curve* r = NewResult(a.count);
    if (!r)
        return OperationResult::NoResult;
    // A value changing axis is made real with its old scale and then divided by the scale of its
    // new axis.
    const Real xScale = plot.x.scale, yScale = plot.y.scale;
    for (int i = 1; i <= a.count; ++i) {
        const Real xa = a.x[i], ya = a.y[i];
        r->y[i] = static_cast<float>(xa * xScale / yScale);
        r->x[i] = static_cast<float>(ya * yScale / xScale);
    }
    return OperationResult::Done;
}

// The natural cubic spline: second derivatives by the tridiagonal sweep,
// then each interval sampled at S points from its left end.
OperationResult Spline(const Curve& a, int s)
{
    const int na = a.count;
    for (int i = 2; i <= na - 1; ++i) {
        const Real d1 = static_cast<Real>(a.x[i]) - a.x[i - 1];
        const Real d2 = static_cast<Real>(a.x[i + 1]) - a.x[i];
        // Both steps must have the same sign, so x may rise or fall strictly; an equal pair gives
        // 0 and is refused. This also keeps the interval widths divided by below from being 0.
        if (!(d1 * d2 > 0.0L))
            return OperationResult::NotMonotonic;
    }
    // Beyond the table's limit the allocation refuses; keep the count in range.
    const int64_t wanted = (na - 1) * static_cast<int64_t>(s) + 1;
    // The count is formed in 64 bits, so a large s cannot overflow before the limit is applied. 11
    // points with s = 10 give 10 * 10 + 1 = 101.
    const int32_t n = static_cast<int32_t>(wanted > kMaxPoints ? kMaxPoints + 1 : wanted);
    // The sweep keeps its work arrays in extended precision beside the result.
    std::vector<Real> p, u;
    // The work arrays come before the result curve, so running out of memory here leaves the table
    // untouched.
    try {
        // The zeros at index 1 are also the left boundary condition: the sweep starts from them,
        // and they make the second derivative at the first point 0.
        p.assign(na + 1, 0.0L);
        u.assign(na + 1, 0.0L);
    } catch (const std::bad_alloc&) {
        return OperationResult::NoResult;
    }
    Curve* r = NewResult(n);
    if (!r)
        return OperationResult::NoResult;
    auto X = [&](int i) { return static_cast<Real>(a.x[i]); };
    auto Y = [&](int i) { return static_cast<Real>(a.y[i]); };
    // Forward elimination: afterwards the second derivative at point i is p[i] times the one at
    // point i + 1, plus u[i].
    for (int i = 2; i <= na - 1; ++i) {
        const Real h1 = X(i) - X(i - 1);
        const Real h2 = X(i + 1) - X(i);
        const Real q = h2 / (h1 + h2);
        const Real d = 6.0L / (h1 + h2) * ((Y(i + 1) - Y(i)) / h2 - (Y(i) - Y(i - 1)) / h1);
        const Real pp = (1.0L - q) * p[i - 1] + 2.0L;
        p[i] = -q / pp;
        u[i] = (d - (1.0L - q) * u[i - 1]) / pp;
    }
    // Back substitution runs from the right end, where the second derivative is 0. s2hi belongs to
    // the right end of interval k and s2next to its left end, which becomes the right end of the
    // next interval handled.
    Real s2next = 0.0L;
    for (int k = na - 1; k >= 1; --k) {
        const Real s2hi = s2next;
        s2next = s2hi * p[k] + u[k];
        const Real h = X(k + 1) - X(k);
        const Real p1 = (Y(k + 1) - Y(k)) / h - (2.0L * s2next + s2hi) * h / 6.0L;
        const Real p2 = s2next / 2.0L;
        const Real p3 = (s2hi - s2next) / (6.0L * h);
        for (int j = 0; j < s; ++j) {
            const Real t = j * h / s;
            // Interval k fills s places from (k - 1) * s + 1: with s = 10, interval 2 starts at
            // 11.
            const int m = (k - 1) * s + 1 + j;
            r->x[m] = static_cast<float>(X(k) + t);
            r->y[m] = static_cast<float>(Y(k) + p1 * t + p2 * t * t + p3 * t * t * t);
        }
    }
    // The intervals are sampled without their right ends, so the last point of A is still to be
    // added; it is copied exactly.
    r->x[n] = a.x[na];
    r->y[n] = a.y[na];
    return OperationResult::Done;
}

} // namespace

long double InterpolateA(const Curve& a, long double v)
{
    const int na = a.count;
    int j = 1;
    // A product of 0 or less means v lies between the two points or on one of them. If no pair
    // brackets v, the search stops at the last pair, whose line is then extended to v.
    while (j < na - 1 && (v - a.x[j]) * (v - a.x[j + 1]) > 0.0L)
        ++j;
    const Real x1 = a.x[j], x2 = a.x[j + 1], y1 = a.y[j], y2 = a.y[j + 1];
    if (x1 != x2)
        return y1 + (y2 - y1) * (v - x1) / (x2 - x1);
    // A vertical pair has no slope, so the mean of its two y values stands for it.
    return (y1 + y2) / 2.0L;
}

bool FilterCoefficients(int ratio, int h, std::array<long double, 101>& w)
{
    if (ratio == 0 || h < 0 || h > kMaxHalfWidth)
        return false;
    // The middle weight is also the cut-off used in the sine below, so it must stay unnormalised
    // until that loop has ended.
    w[h] = 2.0L / ratio;
    double sum = static_cast<double>(w[h]);
    for (int i = 1; i <= h; ++i) {
        w[h + i] = std::sin(w[h] * kPi * i) / (i * kPi) * (0.46L * std::cos(i * kPi / h) + 0.54L);
        // Only the right half is computed; each of these weights counts twice because the left
        // half mirrors it. For ratio 8 and h = 1 the raw weights 0.25 and about 0.018 sum to
        // 0.286, giving about 0.874 in the middle and 0.063 on each side.
        sum += 2.0 * static_cast<double>(w[h + i]);
    }
    if (sum == 0.0)
        return false;
    const Real g = 1.0L / sum;
    for (int i = 0; i <= h; ++i)
        w[h + i] *= g;
    for (int i = 1; i <= h; ++i)
        w[h - i] = w[h + i];
    return true;
}

std::string OperationName(CurveOperation op, int a, int b)
{
    const std::string sa = std::to_string(a), sb = std::to_string(b);
    std::string name;
    switch (op) {
    case CurveOperation::Add: name = "ADD " + sa + "+" + sb; break;
    case CurveOperation::Subtract: name = "SUB " + sa + "-" + sb; break;
    case CurveOperation::Multiply: name = "MUL " + sa + "*" + sb; break;
    case CurveOperation::Divide: name = "DIV " + sa + "/" + sb; break;
    case CurveOperation::Copy: name = "Copy " + sa; break;
    case CurveOperation::Derivative: name = "dy/dx " + sa; break;
    case CurveOperation::Integral: name = "Integral " + sa; break;
    case CurveOperation::Filter: name = "Filter " + sa; break;
    case CurveOperation::Exchange: name = "X<>Y " + sa; break;
    case CurveOperation::Spline: name = "Spline " + sa; break;
    }
    return name.substr(0, 12);
}

std::string OperationMessage(OperationResult result)
{
    switch (result) {
    case OperationResult::InvalidCurve: return Cp437("Ungültige Kurven-Nummer!");
    case OperationResult::NotMonotonic: return Cp437("Kein Fit möglich!");
    case OperationResult::BadRatio: return Cp437("Tastverh./Grenzfrq. darf nicht 0 sein!");
    case OperationResult::BadHalfWidth: return Cp437("Halbe Filterbreite muß 0 bis 50 sein!");
    case OperationResult::BadSplinePoints: return Cp437("Spline-Zwischenpunkte müssen größer 0 sein!");
    case OperationResult::OutOfRange: return Cp437("Zahlenbereich überschritten!");
    case OperationResult::RepeatedX: return Cp437("Gleiche x-Werte: Differenzieren nicht möglich!");
    default: return "";
    }
}

OperationResult RunCurveOperation(CurveOperation op, const OperationSettings& s)
{
    // Both numbers are checked for every operation, so even a copy of A is refused while B's
    // number is invalid.
    if (!IsCurve(s.curveA) || !IsCurve(s.curveB))
        return OperationResult::InvalidCurve;
    if (op == CurveOperation::Filter) {
        if (s.halfWidth < 0 || s.halfWidth > kMaxHalfWidth)
            return OperationResult::BadHalfWidth;
        if (s.ratio == 0)
            return OperationResult::BadRatio;
    }
    if (op == CurveOperation::Spline && s.splinePoints < 1)
        return OperationResult::BadSplinePoints;
    const Curve& a = curveTable[s.curveA];
    const Curve& b = curveTable[s.curveB];
    OperationResult result = OperationResult::NoResult;
    switch (op) {
    case CurveOperation::Add:
    case CurveOperation::Subtract:
    case CurveOperation::Multiply:
    case CurveOperation::Divide: result = Combine(op, a, b); break;
    case CurveOperation::Copy: result = Copy(a); break;
    case CurveOperation::Derivative: result = Derivative(a); break;
    case CurveOperation::Integral: result = Integral(a); break;
    case CurveOperation::Filter: result = Filter(a, s.ratio, s.halfWidth); break;
    case CurveOperation::Exchange: result = Exchange(a); break;
    case CurveOperation::Spline: result = Spline(a, s.splinePoints); break;
    }
    // Only after Done is the newest curve the result; on a refusal curveCount still points at an
    // older curve, which must be neither dropped nor renamed.
    if (result != OperationResult::Done)
        return result;
    // A value beyond the single range would poison every later autoscale:
    // the new curve goes again and the table is as it was.
    if (!AllFinite(curveTable[curveTable.curveCount])) {
        DropNewestCurve();
        return OperationResult::OutOfRange;
    }
    curveTable.names[curveTable.nameCount] = OperationName(op, s.curveA, s.curveB);
    return result;
}

void NewCurveCommand()
{
    // The bar starts on the row chosen last time. The filter cannot use
    // more than 101 weights: the box comes back until the half width fits,
    // whatever ended it; the last box decides.
    int chosen = 0;
    do
        chosen = RunMenu(kNewCurveRows, Place{}, Start::Last, 3);
    while (config.filterHalfWidth > kMaxHalfWidth);
    // Rows count from 1 and 0 means nothing was chosen. A row without a tag is an entry field and
    // starts no operation.
    if (chosen == 0 || !kNewCurveRows[static_cast<size_t>(chosen - 1)].tag)
        return;
    const CurveOperation op = *kNewCurveRows[static_cast<size_t>(chosen - 1)].tag;
    OperationSettings s;
    s.curveA = config.curveA;
    s.curveB = config.curveB;
    s.ratio = config.filterRatio;
    s.halfWidth = config.filterHalfWidth;
    s.splinePoints = config.splinePoints;
    const OperationResult result = RunCurveOperation(op, s);
    if (result != OperationResult::Done) {
        const std::string text = OperationMessage(result);
        if (!text.empty())
            MessageBox(text);
        return;
    }
    // Only the exchange brings in x values from another axis; the others take theirs from the
    // source curves' x range, so the x axis is left as set.
    if (op == CurveOperation::Exchange)
        AutoscaleX();
    AutoscaleY();
    UpdateAxes();
    Redraw();
}

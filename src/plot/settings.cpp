// The axis arithmetic of the plot settings: display-unit exponents,
// in-place rescaling, tick placement, visible windows, autoscale and the
// conversion of an axis between linear and logarithmic values.
#include "plot/settings.h"

#include <cmath>
#include <cstdio>

#include "model/curves.h"
#include "platform/cp437.h"
#include "ui/dialog.h"

const long double kTickSteps[28] = {
    0.0L,    1000.0L, 500.0L,  200.0L,   100.0L,   50.0L,    20.0L,     10.0L,     5.0L,   2.0L,
    1.0L,    0.5L,    0.2L,    0.1L,     0.05L,    0.02L,    0.01L,     0.005L,    0.002L, 0.001L,
    0.0005L, 0.0002L, 0.0001L, 0.00005L, 0.00002L, 0.00001L, 0.000005L, 0.000002L,
};

std::vector<float>& Values(Curve& c, Axis axis) { return axis == Axis::X ? c.x : c.y; }
const std::vector<float>& Values(const Curve& c, Axis axis) { return axis == Axis::X ? c.x : c.y; }
std::vector<float>& Errors(Curve& c, Axis axis) { return axis == Axis::X ? c.xError : c.yError; }
const std::vector<float>& Errors(const Curve& c, Axis axis) { return axis == Axis::X ? c.xError : c.yError; }
bool HasError(const Curve& c, Axis axis) { return axis == Axis::X ? c.hasXError : c.hasYError; }

namespace {

// Ticks beyond this count are never useful and would only stall a redraw
// (a narrow range far from zero can give the smallest step a huge count).
constexpr int32_t kMaxTickCount = 1000;

// A float that holds a number we can compute with.
bool Finite(long double v) { return std::isfinite(v); }

bool ShowsError(const Curve& c, Axis axis)
{
    return axis == Axis::X ? c.hasXError && c.showXError : c.hasYError && c.showYError;
}

// Number of points a curve really holds (count, limited to its arrays).
int Points(const Curve& c, Axis axis)
{
    const auto& v = Values(c, axis);
    int n = c.count;
    if (static_cast<int>(v.size()) - 1 < n)
        n = static_cast<int>(v.size()) - 1;
    return n < 0 ? 0 : n;
}

int ErrorPoints(const Curve& c, Axis axis, int n)
{
    const auto& e = Errors(c, axis);
    return static_cast<int>(e.size()) - 1 < n ? static_cast<int>(e.size()) - 1 : n;
}

// Chooses the exponent of a linear axis and rescales limits and data by the
// change; the exponent persists, so a second call changes nothing.
void LinearAxisPart(Axis axis)
{
    AxisSettings& a = AxisOf(axis);
    long double range = static_cast<long double>(a.max) - a.min;
    long double big = std::fabs(static_cast<long double>(a.min));
    if (std::fabs(static_cast<long double>(a.max)) > big)
        big = std::fabs(static_cast<long double>(a.max));
    // Limits that are not finite or enclose nothing give no exponent to
    // choose: the loops below would never end on them.
    if (Finite(range) && Finite(big) && range != 0.0L) {
        // 26 steps of 1000 span more than the float range in either direction.
        int guard = 0;
        while (std::fabs(range) < 0.6L && guard++ < 26) {
            range *= 1000.0L;
            big *= 1000.0L;
            a.exponent -= 3;
        }
        guard = 0;
        while (big > 1000.0L && guard++ < 26) {
            range /= 1000.0L;
            big /= 1000.0L;
            a.exponent += 3;
        }
        const long double factor = (static_cast<long double>(a.max) - a.min) / range;
        if (factor != 1.0L && Finite(factor) && factor != 0.0L) {
            a.min = static_cast<float>(a.min / factor);
            a.max = static_cast<float>(a.max / factor);
            for (int k = 1; k <= curveTable.curveCount; ++k) {
                Curve& c = curveTable[k];
                std::vector<float>& v = Values(c, axis);
                const int n = Points(c, axis);
                for (int i = 1; i <= n; ++i)
                    v[i] = static_cast<float>(v[i] / factor);
                if (HasError(c, axis)) {
                    std::vector<float>& e = Errors(c, axis);
                    const int ne = ErrorPoints(c, axis, n);
                    for (int i = 1; i <= ne; ++i)
                        e[i] = static_cast<float>(e[i] / factor);
                }
            }
        }
    }
    a.scale = static_cast<float>(Pow10(a.exponent));
    const long double span = std::fabs(static_cast<long double>(a.max) - a.min);
    a.ticks.stepIndex = 1;
    while (a.ticks.stepIndex < 27 && !(span / kTickSteps[a.ticks.stepIndex] >= 4.0L))
        ++a.ticks.stepIndex;
    a.exponentLabel = a.exponent == 0 ? std::string() : "X10^" + std::to_string(a.exponent);
}

void LogAxisPart(Axis axis)
{
    AxisSettings& a = AxisOf(axis);
    a.scale = 1.0f;
    a.exponent = 0;
    a.ticks.stepIndex = 10;
    a.exponentLabel = "Log10";
}

void PlaceTicks(Axis axis)
{
    AxisSettings& a = AxisOf(axis);
    AxisTicks& t = a.ticks;
    const long double step = kTickSteps[t.stepIndex];
    const long double start = static_cast<long double>(a.min) / step - 2.0L;
    if (!Finite(start) || !Finite(a.max) || std::fabs(start) > 1e15L) {
        // Nothing sensible to tick: one tick at the lower limit.
        t.firstTick = Finite(a.min) ? a.min : 0.0f;
        t.tickCount = 1;
    } else {
        float first = static_cast<float>(std::trunc(start) * step);
        // The sum is a single float; once adding a step no longer changes it
        // (a limit far from zero at a tiny step) the walk stops there. The
        // comparisons are extended like every intermediate result: in single
        // precision min - 0.0002 rounds to the float grid, which far from
        // zero can keep a tick just left of the frame.
        const long double low = static_cast<long double>(a.min);
        int guard = 0;
        while (low - 0.0002L > first && guard++ < 1000) {
            const float next = static_cast<float>(first + step);
            if (next == first)
                break;
            first = next;
        }
        if (std::fabs(low - first) < 0.0001L)
            first = a.min;
        t.firstTick = first;
        const long double count =
            std::fabs(std::trunc((static_cast<long double>(a.max) + 0.0004L - first) / step)) + 1.0L;
        t.tickCount = count > kMaxTickCount || !Finite(count) ? kMaxTickCount : static_cast<int32_t>(count);
    }
    const long double d = std::trunc(0.9L - Log10(step));
    t.decimals = d < 0.0L ? 0 : static_cast<int32_t>(d);
}

void VisibleWindow(Curve& c)
{
    const int n = Points(c, Axis::X);
    if (n <= 0) {
        c.first = 0;
        c.last = 0;
        return;
    }
    int first = 1;
    int last = n;
    while ((c.x[first] < plot.x.min || c.x[first] > plot.x.max) && first < n)
        ++first;
    while ((c.x[last] > plot.x.max || c.x[last] < plot.x.min) && last > 1)
        --last;
    c.first = static_cast<int16_t>(first);
    c.last = static_cast<int16_t>(last);
}

// Autoscale of one axis over the given point range of every shown curve;
// values that are not finite are left out, they have no place on an axis.
void Autoscale(Axis axis, bool windowOnly)
{
    AxisSettings& a = AxisOf(axis);
    float hi = -3e38f;
    float lo = 3e38f;
    bool any = false;
    for (int k = 1; k <= curveTable.curveCount; ++k) {
        Curve& c = curveTable[k];
        if (!c.shown)
            continue;
        any = true;
        const std::vector<float>& v = Values(c, axis);
        const int n = Points(c, axis);
        const bool withError = ShowsError(c, axis) && ErrorPoints(c, axis, n) >= n;
        int from = 1;
        int to = n;
        if (windowOnly) {
            from = c.first < 1 ? 1 : c.first;
            to = c.last > n ? n : c.last;
        }
        for (int i = from; i <= to; ++i) {
            float upper = v[i];
            float lower = v[i];
            if (withError)
                ErrorBarEnds(a, v[i], std::fabs(Errors(c, axis)[i]), lower, upper);
            if (std::isfinite(upper) && upper > hi)
                hi = upper;
            if (std::isfinite(lower) && lower < lo)
                lo = lower;
        }
    }
    if (!any || (windowOnly && hi < lo)) {
        lo = 0.0f;
        hi = 1.0f;
    }
    // No finite value at all on the X axis: the empty range of the sentinels.
    if (hi < lo) {
        lo = 0.0f;
        hi = 1.0f;
    }
    if (hi == lo)
        hi = lo + 1.0f;
    // A single huge value plus one may round back onto itself.
    if (!(hi > lo))
        hi = lo == 0.0f ? 1.0f : lo + std::fabs(lo) * 1e-6f;
    a.min = lo;
    a.max = hi;
}

} // namespace

long double Log10(long double v) { return std::log(v) * 0.434294482L; }

long double Pow10(long double v) { return std::exp(std::log(10.0L) * v); }

bool ErrorBarEnds(const AxisSettings& axis, float v, float e, float& lower, float& upper)
{
    if (!axis.log) {
        lower = v - e;
        upper = v + e;
        return true;
    }
    const long double r = std::fabs(static_cast<long double>(e)) / Log10(2.0L);
    upper = static_cast<float>(v + Log10(1.0L + r));
    if (r >= 1.0L) {
        lower = v;
        return false;
    }
    lower = static_cast<float>(v + Log10(1.0L - r));
    return true;
}

std::string TickLabel(float value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > 30)
        decimals = 30;
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
    std::string s(buffer);
    // Negative zero prints as "-0"; the tick is at zero.
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos)
        s.erase(0, 1);
    if (s.size() > 79)
        s.resize(79);
    return s;
}

void UpdateAxes()
{
    for (Axis axis : kAxes) {
        if (AxisOf(axis).log)
            LogAxisPart(axis);
        else
            LinearAxisPart(axis);
    }
    for (Axis axis : kAxes)
        PlaceTicks(axis);
    for (int k = 1; k <= curveTable.curveCount; ++k)
        VisibleWindow(curveTable[k]);
}

void AutoscaleX() { Autoscale(Axis::X, false); }

void AutoscaleY() { Autoscale(Axis::Y, true); }

LogScalePlan PlanLogScale(Axis axis)
{
    LogScalePlan plan;
    if (AxisOf(axis).log) {
        plan.state = LogScaleState::AlreadyLog;
        return plan;
    }
    bool anyPositive = false;
    bool anyNonPositive = false;
    for (int k = 1; k <= curveTable.curveCount; ++k) {
        const Curve& c = curveTable[k];
        const std::vector<float>& v = Values(c, axis);
        const int n = Points(c, axis);
        for (int i = 1; i <= n; ++i) {
            if (v[i] > 0.0f) {
                anyPositive = true;
                if (v[i] < plan.smallest)
                    plan.smallest = v[i];
            } else {
                anyNonPositive = true; // NaN too: it has no logarithm either
            }
        }
    }
    plan.state = !anyPositive     ? LogScaleState::AllNonPositive
                 : anyNonPositive ? LogScaleState::AskModify
                                  : LogScaleState::Ready;
    return plan;
}

void ApplyLogScale(Axis axis, const LogScalePlan& plan)
{
    AxisSettings& a = AxisOf(axis);
    const long double log2 = Log10(2.0L);
    const long double scale = a.scale;
    for (int k = 1; k <= curveTable.curveCount; ++k) {
        Curve& c = curveTable[k];
        std::vector<float>& v = Values(c, axis);
        const int n = Points(c, axis);
        const bool withError = HasError(c, axis);
        const int ne = withError ? ErrorPoints(c, axis, n) : 0;
        for (int i = 1; i <= n; ++i) {
            if (i <= ne) {
                float& e = Errors(c, axis)[i];
                e = v[i] == 0.0f ? static_cast<float>(log2) : static_cast<float>(log2 * e / v[i]);
            }
            v[i] = v[i] > 0.0f ? static_cast<float>(Log10(scale * v[i]))
                               : static_cast<float>(Log10(scale * plan.smallest));
        }
    }
    a.log = true;
}

// The command's form: the plan, then its box or its question, then the
// conversion (the axis keys and dialog, the graphic file reader).
void SetLogScale(Axis axis)
{
    const LogScalePlan plan = PlanLogScale(axis);
    switch (plan.state) {
    case LogScaleState::AlreadyLog: return;
    case LogScaleState::AllNonPositive: MessageBox(Cp437("Alle Werte <= Null!")); return;
    case LogScaleState::AskModify:
        if (!AskYesNo(Cp437("Sollen Werte <= 0 modifiziert werden ?")))
            return;
        break;
    case LogScaleState::Ready: break;
    }
    ApplyLogScale(axis, plan);
}

void SetLinearScale(Axis axis)
{
    AxisSettings& a = AxisOf(axis);
    if (!a.log)
        return;
    const long double k2 = 1.0L / Log10(2.0L);
    for (int k = 1; k <= curveTable.curveCount; ++k) {
        Curve& c = curveTable[k];
        std::vector<float>& v = Values(c, axis);
        const int n = Points(c, axis);
        const int ne = HasError(c, axis) ? ErrorPoints(c, axis, n) : 0;
        for (int i = 1; i <= n; ++i) {
            v[i] = static_cast<float>(Pow10(v[i]));
            if (i <= ne) {
                float& e = Errors(c, axis)[i];
                e = static_cast<float>(v[i] * e * k2);
            }
        }
    }
    a.log = false;
}

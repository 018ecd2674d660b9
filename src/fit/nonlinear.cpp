// The model values and derivatives, data reduction, start
// estimators and the Levenberg-Marquardt iteration of the nonlinear fits.
#include "fit/nonlinear.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "fit/regression.h"
#include "formula/formula.h"
#include "model/errors.h"
#include "model/fpu.h"

namespace {

constexpr long double kPi = 3.14159265358979323846264338327950288L;

bool IsGauss(int model) { return model >= 0 && model <= 2; }
bool IsLorentz(int model) { return model >= 3 && model <= 5; }
// The Gauss and Lorentz families list their variants in the same order, so subtracting 3 gives
// both the same code: 0 no background, 1 a constant, 2 a line. Model 5 becomes 2; models outside
// both families give 0.
int Background(int model) { return IsGauss(model) ? model : IsLorentz(model) ? model - 3 : 0; }

// p[1] is the area under the curve, p[2] the standard deviation and p[3] the centre. p[2] divides
// twice, so it must not be zero.
long double GaussPeak(long double x, const FitParameters& p)
{
    const long double u = (x - p[3]) / p[2];
    return p[1] / (std::sqrt(2.0L * kPi) * p[2]) * std::exp(-0.5L * u * u);
}

// p[2] is the full width at half maximum: at d = p[2] / 2 the denominator doubles from p[2]² / 4
// to p[2]² / 2. p[1] is again the area.
long double LorentzPeak(long double x, const FitParameters& p)
{
    const long double d = x - p[3];
    return p[1] * p[2] / (2.0L * kPi) / (p[2] * p[2] / 4.0L + d * d);
}

long double BackgroundValue(int model, long double x, const FitParameters& p)
{
    const int kind = Background(model);
    if (kind == 0)
        return 0.0L;
    if (kind == 1)
        return p[4];
    return p[4] + p[5] * x;
}

// The Gauss derivatives from the peak's value at xl.
void GaussDerivatives(long double xl, const FitParameters& p, long double peak, std::array<long double, 6>& d)
{
    // The peak and the reduced distance are rounded to single before they enter the derivatives,
    // while the products below stay extended.
    const long double g = static_cast<float>(peak);
    const long double u = static_cast<float>((xl - p[3]) / p[2]);
    // The peak is proportional to p[1], so its slope there is the peak divided by p[1], which must
    // not be zero.
    d[1] = g / p[1];
    d[2] = g / p[2] * (u * u - 1.0L);
    d[3] = u * g / p[2];
    // The entries for the background are written even for a model without one; CurvatureSums and
    // FitUncertainties read just the entries named in their lists.
    d[4] = 1.0L;
    d[5] = xl;
}

// The time-course derivatives after t0 from its two exponentials.
void TimeCourseDerivatives(long double t, const FitParameters& p, long double e1, long double e2,
                           std::array<long double, 6>& d)
{
    d[1] = e1 - e2;
    d[2] = -t * p[1] * e1;
    d[3] = t * p[1] * e2;
    // p[4] acts through t = x - p[4], so the inner derivative of -1 turns the signs of the two
    // exponential terms round.
    d[4] = p[1] * (p[2] * e1 - p[3] * e2);
}

} // namespace

float ModelValue(int model, float x, const FitParameters& p)
{
    const long double xl = x;
    switch (static_cast<FitModelKind>(model)) {
    case FitModelKind::Gauss:
    case FitModelKind::GaussOffset:
    // Peak and background are added in extended precision and rounded once, at the end.
    case FitModelKind::GaussLine: return static_cast<float>(GaussPeak(xl, p) + BackgroundValue(model, xl, p));
    case FitModelKind::Lorentz:
    case FitModelKind::LorentzOffset:
    case FitModelKind::LorentzLine: return static_cast<float>(LorentzPeak(xl, p) + BackgroundValue(model, xl, p));
    case FitModelKind::Linear: return LinearValue(x, p);
    case FitModelKind::TimeCourse: {
        // Up to the onset p[4] the curve is zero. At the onset itself both exponentials are 1 and
        // cancel, so the two branches join without a jump.
        if (xl <= p[4])
            return 0.0f;
        const long double t = xl - p[4];
        return static_cast<float>(p[1] * (std::exp(-p[2] * t) - std::exp(-p[3] * t)));
    }
    case FitModelKind::Polynomial: return PolynomialValue(x, p, fitModels[8].count);
    case FitModelKind::Formula: return FormulaValue(x, &p[1]);
    }
    return 0.0f;
}

// Fills the gradient that CurvatureSums and FitUncertainties multiply into their matrices. The
// index in d equals the parameter number.
void ModelDerivatives(int model, float x, const FitParameters& p, std::array<long double, 6>& d)
{
    const long double xl = x;
    if (IsGauss(model)) {
        GaussDerivatives(xl, p, GaussPeak(xl, p), d);
    } else if (IsLorentz(model)) {
        const long double l = static_cast<float>(LorentzPeak(xl, p));
        const long double dx = xl - p[3];
        const long double q = static_cast<float>(p[2] * p[2] / 4.0L + dx * dx);
        d[1] = l / p[1];
        // p[2] stands in the numerator and, squared, in q. The first term comes from the numerator
        // and the second from q, whose derivative is p[2] / 2.
        d[2] = l * (1.0L / p[2] - p[2] / (2.0L * q));
        d[3] = 2.0L * l * dx / q;
        d[4] = 1.0L;
        d[5] = xl;
    } else if (model == static_cast<int>(FitModelKind::TimeCourse)) {
        // The value is constantly zero here whatever the parameters are, so such a point adds
        // nothing to the matrix or the gradient.
        if (xl <= p[4]) {
            d[1] = d[2] = d[3] = d[4] = 0.0L;
        } else {
            const long double t = xl - p[4];
            TimeCourseDerivatives(t, p, std::exp(-p[2] * t), std::exp(-p[3] * t), d);
        }
        d[5] = 0.0L;
    } else if (model == static_cast<int>(FitModelKind::Formula)) {
        // The formula code counts parameters from 0, so passing &p[1] and &d[1] lines its index k
        // up with parameter k + 1. Entries that are not selected keep their old contents.
        FormulaDerivatives(x, &p[1], fitModels[9].fitted.data(), &d[1]);
    } else if (model == static_cast<int>(FitModelKind::Linear)) {
        d = {0.0L, xl, 1.0L, 0.0L, 0.0L, 0.0L};
    } else {
        // For the polynomial, the derivative by coefficient k is x^(k-1). Just the first five fit
        // into d, which is why FitUncertainties builds its own row of powers for this model.
        long double power = 1.0L;
        for (int k = 1; k <= 5; ++k) {
            d[k] = power;
            power *= xl;
        }
    }
}

// Adding 1 makes the step larger than pointCount / 512, so the number of means stays below 512 and
// fits the arrays of ReducedData. 511 points give step 1, 512 give step 2 and 256 means, 1025 give
// step 3 and 341 means.
int ReductionStep(int pointCount) { return pointCount / kMaxReducedPoints + 1; }

void ReducePoints(const float* x, const float* y, int from, int to, ReducedData& data)
{
    const int n = to - from + 1;
    const int step = ReductionStep(n);
    // The division drops an incomplete last group: with 1025 points and step 3, 341 groups use
    // 1023 points and the last two are left out.
    data.count = n / step;
    for (int i = 1; i <= data.count; ++i) {
        float sx = 0.0f, sy = 0.0f;
        const int start = from + (i - 1) * step;
        for (int k = start; k < start + step; ++k) {
            sx += x[k];
            sy += y[k];
        }
        data.x[i] = sx / static_cast<float>(step);
        data.y[i] = sy / static_cast<float>(step);
    }
}

bool EstimatePeak(int model, const ReducedData& data, FitParameters& p)
{
    const int n = data.count;
    long double u = 0.0L, g = 0.0L;
    switch (Background(model)) {
    // The constant background is taken as the mean of the first and last ordinate, which assumes
    // that the peak has died away at both ends.
    case 1: u = (static_cast<long double>(data.y[n]) + data.y[1]) / 2.0L; break;
    case 2:
        // The sloping background is the line through the first and last point. From (0, 1) to (10,
        // 3) the slope g is 0.2 and the intercept u is 1.
        g = (static_cast<long double>(data.y[n]) - data.y[1]) / (static_cast<long double>(data.x[n]) - data.x[1]);
        u = data.y[1] - g * data.x[1];
        break;
    default: break;
    }
    std::array<float, kMaxReducedPoints + 1> r{};
    float s = 0.0f, sx = 0.0f;
    for (int i = 1; i <= n; ++i) {
        r[i] = static_cast<float>(data.y[i] - g * data.x[i] - u);
        s += r[i];
        sx += r[i] * data.x[i];
    }
    // Written as a negation so that a NaN sum is refused along with zero and negative ones. The
    // centre below divides by s.
    if (!(s > 0.0f))
        return false;
    const float x0 = sx / s;
    float moment = 0.0f, weight = 0.0f;
    for (int i = 1; i <= n; ++i) {
        // The squared distance is weighted by r², not r, which lets the far tails count less. The
        // sum is divided by the matching sum of r² below.
        const float t = (data.x[i] - x0) * r[i];
        moment += t * t;
        weight += r[i] * r[i];
    }
    const float w2 = moment / weight;
    if (!(w2 > 0.0f))
        return false;
    // Squaring a Gauss curve halves its variance, so the root of w2 is sigma / √2: with sigma 2,
    // w2 is about 2 and 1.414 * 1.414 gives 2 again. For a squared Lorentz curve the root of w2 is
    // the half width, and doubling it gives p[2].
    const long double width = std::sqrt(static_cast<long double>(w2)) * (IsGauss(model) ? std::sqrt(2.0L) : 2.0L);
    long double area = 0.0L;
    // Trapezoids between neighbouring means, each with its own x distance, so uneven spacing is
    // taken into account.
    for (int i = 1; i < n; ++i)
        area += (static_cast<long double>(data.y[i]) + data.y[i + 1]) *
                (static_cast<long double>(data.x[i + 1]) - data.x[i]) / 2.0L;
    // p is written after both checks have passed, so a false return leaves it as it was. Without a
    // background u and g are still zero here.
    p[1] = area;
    p[2] = width;
    p[3] = x0;
    p[4] = u;
    p[5] = g;
    return true;
}

bool EstimateTimeCourse(ReducedData& data, FitParameters& p)
{
    const int n = data.count;
    if (n < 2)
        return false;
    // The search starts at the second point, so a positive maximum has at least one point to its
    // left from which the rise can be measured.
    int iMax = 2;
    for (int i = 3; i <= n; ++i) {
        if (data.y[i] > data.y[iMax])
            iMax = i;
    }
    const float yMax = data.y[iMax];
    const float xMax = data.x[iMax];
    // Values below 1/200 of the maximum are raised to it: a maximum of 100 gives a floor of 0.5.
    // The changed values stay in data, so the iteration fits them too.
    const float floor = yMax / 200.0f;
    for (int i = 1; i <= n; ++i) {
        if (data.y[i] < floor)
            data.y[i] = floor;
    }
    // The walks to both sides stop where the curve has dropped to about 1/e of its maximum. The
    // distance covered serves as a time constant and its reciprocal as a rate, c1 for the decay
    // and c2 for the rise.
    const long double edge = static_cast<long double>(yMax) / 2.71L;
    int j1 = iMax;
    while (data.y[j1] > edge && j1 > 1)
        --j1;
    int j2 = iMax;
    while (data.y[j2] > edge && j2 < n)
        ++j2;
    long double a = yMax;
    const long double c1 = std::fabs(1.0L / (static_cast<long double>(data.x[j2]) - xMax));
    const long double c2 = std::fabs(1.0L / (static_cast<long double>(xMax) - data.x[j1]));
    const long double t0 = data.x[j1];
    // The difference of exponentials has a positive maximum when the decay is slower than the
    // rise, and equal rates would divide by zero. Otherwise the plain maximum stays as amplitude.
    if (c1 < c2) {
        // The curve peaks ln(c2 / c1) / (c2 - c1) after t0, and a is scaled so that this peak
        // equals yMax. With c1 = 0.05 and c2 = 0.2 that is 9.24 after t0, where the difference is
        // 0.472, so a maximum of 100 gives a of about 212.
        const float tm = static_cast<float>(std::log(c2 / c1) / (c2 - c1) + t0);
        a = yMax / (std::exp(-c1 * (tm - t0)) - std::exp(-c2 * (tm - t0)));
    }
    p[1] = a;
    p[2] = c1;
    p[3] = c2;
    p[4] = t0;
    return true;
}

// Works in place without a separate unit matrix. On a false return a and b are partly transformed,
// so a caller that still needs them must pass copies, as LMStep does.
bool GaussJordan(int m, LMMatrix& a, std::array<long double, kMaxFitted>& b)
{
    std::array<int, kMaxFitted> used{}, rowOf{}, columnOf{};
    for (int stage = 0; stage < m; ++stage) {
        long double big = 0.0L;
        int row = -1, column = -1;
        for (int j = 0; j < m; ++j) {
            if (used[j] == 1)
                continue;
            for (int k = 0; k < m; ++k) {
                if (used[k] == 0) {
                    // With >= even a matrix of zeros yields a pivot, which the zero test further
                    // down then rejects. NaN entries fail the comparison and leave row at -1.
                    if (std::fabs(a[j][k]) >= big) {
                        big = std::fabs(a[j][k]);
                        row = j;
                        column = k;
                    }
                } else if (used[k] > 1) {
                    return false;
                }
            }
        }
        if (row < 0)
            return false; // nothing but undefined values left
        ++used[column];
        // The row swap brings the pivot onto the diagonal. b is swapped with it, so each solution
        // ends at the index of its own unknown and needs no reordering later.
        if (row != column) {
            std::swap(a[row], a[column]);
            std::swap(b[row], b[column]);
        }
        rowOf[stage] = row;
        columnOf[stage] = column;
        if (a[column][column] == 0.0L)
            return false;
        const long double inverse = 1.0L / a[column][column];
        // The pivot becomes 1 before the row is scaled, so its place receives the element of the
        // inverse: a single entry 4 becomes 1 and then 0.25. Zeroing a[r][column] below serves the
        // same purpose for the other rows.
        a[column][column] = 1.0L;
        for (int l = 0; l < m; ++l)
            a[column][l] *= inverse;
        b[column] *= inverse;
        for (int r = 0; r < m; ++r) {
            if (r == column)
                continue;
            const long double factor = a[r][column];
            a[r][column] = 0.0L;
            for (int l = 0; l < m; ++l)
                a[r][l] -= a[column][l] * factor;
            b[r] -= b[column] * factor;
        }
    }
    // Row swaps of the input appear as column swaps in its inverse. They must be undone last one
    // first, because later swaps acted on rows already moved.
    for (int l = m - 1; l >= 0; --l) {
        if (rowOf[l] != columnOf[l]) {
            for (int k = 0; k < m; ++k)
                std::swap(a[k][rowOf[l]], a[k][columnOf[l]]);
        }
    }
    return true;
}

namespace {

// ModelDerivatives and ModelValue at one point, the exponentials of the
// Gauss peak and of the time course computed once for both: the same
// values, half the exponentials of an iteration step.
float ValueAndDerivatives(int model, float x, const FitParameters& p, std::array<long double, 6>& d)
{
    const long double xl = x;
    if (IsGauss(model)) {
        const long double peak = GaussPeak(xl, p);
        GaussDerivatives(xl, p, peak, d);
        return static_cast<float>(peak + BackgroundValue(model, xl, p));
    }
    // Points at or before the onset fall through to the general calls below, which give zeros
    // without computing an exponential.
    if (model == static_cast<int>(FitModelKind::TimeCourse) && xl > p[4]) {
        const long double t = xl - p[4];
        const long double e1 = std::exp(-p[2] * t), e2 = std::exp(-p[3] * t);
        TimeCourseDerivatives(t, p, e1, e2, d);
        d[5] = 0.0L;
        return static_cast<float>(p[1] * (e1 - e2));
    }
    ModelDerivatives(model, x, p, d);
    return ModelValue(model, x, p);
}

} // namespace

// Builds the normal equations of the linearised problem: alpha sums the products of derivative
// pairs, beta the residuals times the derivatives. Both are indexed by position in list, not by
// parameter number.
void CurvatureSums(int model, const ReducedData& data, const FitParameters& p, int m,
                   const std::array<int, kMaxFitted>& list,
                   std::array<std::array<float, kMaxFitted>, kMaxFitted>& alpha,
                   std::array<long double, kMaxFitted>& beta, float& chiSquare)
{
    for (int j = 0; j < m; ++j) {
        alpha[j].fill(0.0f);
        beta[j] = 0.0L;
    }
    chiSquare = 0.0f;
    std::array<long double, 6> d{};
    for (int i = 1; i <= data.count; ++i) {
        const float f = ValueAndDerivatives(model, data.x[i], p, d);
        const float dy = data.y[i] - f;
        for (int j = 0; j < m; ++j) {
            const long double t = d[list[j]]; // weight 1: every point has sigma 1
            // Just the lower triangle is summed, 6 of 9 elements for three parameters, and
            // mirrored after the loop. Each sum is rounded to single after every point.
            for (int l = 0; l <= j; ++l)
                alpha[j][l] = static_cast<float>(alpha[j][l] + t * d[list[l]]);
            beta[j] += dy * t;
        }
        chiSquare += dy * dy;
    }
    for (int j = 1; j < m; ++j) {
        for (int l = 0; l < j; ++l)
            alpha[l][j] = alpha[j][l];
    }
}

bool LMStep(LMState& s, const ReducedData& data)
{
    // A negative lambda marks a fresh state: the sums for the start parameters have to exist
    // before the first system can be set up. Later calls reuse those of the last accepted step.
    if (s.lambda < 0.0f) {
        s.lambda = 0.001f;
        CurvatureSums(s.model, data, s.current, s.m, s.list, s.alpha, s.beta, s.chiSquare);
        s.chiSquareOld = s.chiSquare;
        s.trial = s.current;
    }
    LMMatrix a{};
    std::array<long double, kMaxFitted> delta{};
    for (int j = 0; j < s.m; ++j) {
        for (int l = 0; l < s.m; ++l)
            a[j][l] = s.alpha[j][l];
        // Damping enlarges the diagonal by the factor 1 + lambda. A small lambda gives nearly the
        // full Gauss-Newton step, while a large one gives a short step along the gradient, scaled
        // by the diagonal.
        a[j][j] = static_cast<long double>(s.alpha[j][j]) * (1.0L + s.lambda);
        delta[j] = s.beta[j];
    }
    if (!GaussJordan(s.m, a, delta))
        return false;
    if (s.lambda == 0.0f)
        return true; // the undamped inverse is the covariance matrix
    // Starting from the current set keeps the parameters that are not fitted at their values.
    s.trial = s.current;
    for (int j = 0; j < s.m; ++j)
        s.trial[s.list[j]] = s.current[s.list[j]] + delta[j];
    // The trial's sums go into local arrays, because after a rejected step the next attempt needs
    // alpha and beta of the current parameters again.
    std::array<std::array<float, kMaxFitted>, kMaxFitted> alpha{};
    std::array<long double, kMaxFitted> beta{};
    CurvatureSums(s.model, data, s.trial, s.m, s.list, alpha, beta, s.chiSquare);
    // An equal or NaN chi-square counts as no improvement, so lambda grows and the iteration moves
    // towards its stop rule.
    if (s.chiSquare < s.chiSquareOld) {
        // Kept above zero: a damping of 0 would mark the final step and
        // could never grow again, so the iteration would not end.
        s.lambda = std::fmax(s.lambda * 0.1f, FLT_MIN);
        s.chiSquareOld = s.chiSquare;
        s.alpha = alpha;
        s.beta = beta;
        s.current = s.trial;
    } else {
        s.lambda *= 10.0f;
        s.chiSquare = s.chiSquareOld;
    }
    return true;
}

namespace {

// The iterative fit on the reduced points; p receives the result.
bool IterateModel(int model, const float* x, const float* y, int from, int to, FitParameters& p,
                  bool (*cancelRequested)())
{
    LMState s;
    s.model = model;
    const int n = fitModels[model].count;
    // Flags count from 0 and parameters from 1: the flags true, false, true give the list 1, 3 and
    // m = 2.
    for (int k = 1; k <= n && k <= kMaxFitted; ++k) {
        if (fitModels[model].fitted[k - 1])
            s.list[s.m++] = k;
    }
    if (to - from + 1 < 5)
        return false;
    ReducedData data;
    ReducePoints(x, y, from, to, data);
    s.current = p;
    // A formula has no estimator. It starts from slots 1 to 5 of the formula, which hold the
    // parameters of its most recent evaluation.
    if (model == static_cast<int>(FitModelKind::Formula)) {
        const std::array<long double, 5> last = LastParameters();
        for (int k = 0; k < 5; ++k)
            s.current[k + 1] = last[k];
    } else if (model == static_cast<int>(FitModelKind::TimeCourse)) {
        // This must come after ReducePoints and before the first LMStep, since it also raises
        // small values in data.
        if (!EstimateTimeCourse(data, s.current))
            return false;
    } else if (!EstimatePeak(model, data, s.current)) {
        return false;
    }
    bool abort = false, failure = false;
    s.lambda = -1.0f;
    // The loop has converged when steps stop improving: each rejection multiplies lambda by 10, so
    // from 0.5 two in a row give 5 and then 50, which ends it. A cancel request alone also ends it
    // but still lets the parameters reached so far be returned.
    do {
        if (!LMStep(s, data))
            failure = true;
        if (cancelRequested != nullptr && cancelRequested())
            abort = true;
        if (FpuTakeFlags() != 0) {
            failure = true;
            abort = true;
        }
    } while (!(s.lambda > 10.0f || abort || failure));
    if (failure)
        return false;
    // Zero makes LMStep solve the undamped system and return before it changes the parameters.
    // Here the call serves as a test: a singular matrix turns the whole fit into a failure.
    s.lambda = 0.0f;
    if (!LMStep(s, data) || FpuTakeFlags() != 0)
        return false;
    p = s.current;
    return true;
}

} // namespace

bool FitCurve(int model, const float* x, const float* y, int from, int to, FitParameters& p, float& chi,
              bool (*cancelRequested)())
{
    if (model < 0 || model >= kModelCount || from > to)
        return false;
    // The fits write to a copy, so p and chi change only after the final range check has passed.
    FitParameters result = p;
    bool ok = false;
    if (model == static_cast<int>(FitModelKind::Linear)) {
        ok = FitStraightLine(x, y, from, to, result);
    } else if (model == static_cast<int>(FitModelKind::Polynomial)) {
        ok = FitPolynomial(x, y, from, to, fitModels[8].count, result);
    } else {
        // IterateModel has several early returns. Keeping the pair of handler calls outside it
        // makes each of them pass through the removal.
        FpuInstallHandler();
        ok = IterateModel(model, x, y, from, to, result, cancelRequested);
        FpuRemoveHandler();
    }
    if (!ok)
        return false;
    float sum = 0.0f;
    for (int i = from; i <= to; ++i) {
        const long double dy = static_cast<long double>(y[i]) - ModelValue(model, x[i], result);
        sum = static_cast<float>(sum + dy * dy);
    }
    // The mean divides by the number of points, unlike the reduced chi-square of FitUncertainties,
    // which divides by the degrees of freedom. Residuals 1, -1, 1, -1 give 1.
    const float value = std::sqrt(sum / static_cast<float>(to - from + 1));
    // Residuals beyond the number range make the result meaningless.
    if (!std::isfinite(value))
        return false;
    chi = value;
    p = result;
    return true;
}

bool FitUncertainties(int model, const float* x, const float* y, int from, int to, const FitParameters& p,
                      FitUncertainty& u)
{
    u = FitUncertainty{};
    if (model < 0 || model >= kModelCount || from > to)
        return false;
    // The parameters the fit varied: every coefficient of the polynomial,
    // the slope and intercept of the straight line, the flagged ones of the
    // iterative models.
    std::array<int, kMaxLinearSize> list{};
    int m = 0;
    if (model == static_cast<int>(FitModelKind::Polynomial)) {
        m = std::clamp(fitModels[8].count, 0, kMaxLinearSize);
        for (int k = 0; k < m; ++k)
            list[k] = k + 1;
    } else if (model == static_cast<int>(FitModelKind::Linear)) {
        // The list stays empty for the straight line, because the function returns before reading
        // it; m is needed for the degrees of freedom.
        m = 2;
    } else {
        for (int k = 1; k <= fitModels[model].count && k <= kMaxFitted; ++k) {
            if (fitModels[model].fitted[k - 1])
                list[m++] = k;
        }
    }
    const int n = to - from + 1;
    FpuInstallHandler();
    long double sum = 0.0L;
    LinearMatrix alpha{};
    std::array<long double, 6> d{};
    std::array<long double, kMaxLinearSize> row{};
    const bool polynomial = model == static_cast<int>(FitModelKind::Polynomial);
    for (int i = from; i <= to; ++i) {
        const long double dy = static_cast<long double>(y[i]) - ModelValue(model, x[i], p);
        sum += dy * dy;
        if (model == static_cast<int>(FitModelKind::Linear))
            continue;
        if (polynomial) {
            long double power = 1.0L;
            for (int j = 0; j < m; ++j) {
                row[j] = power;
                power *= x[i];
            }
        } else {
            ModelDerivatives(model, x[i], p, d);
            for (int j = 0; j < m; ++j)
                row[j] = d[list[j]];
        }
        for (int j = 0; j < m; ++j) {
            for (int l = 0; l <= j; ++l)
                alpha[j][l] += row[j] * row[l];
        }
    }
    // The flags are taken while the handler is still installed, and no return lies between
    // installing and removing it.
    const bool rangeError = FpuTakeFlags() != 0;
    FpuRemoveHandler();
    if (rangeError || !std::isfinite(sum))
        return false;
    // Ten points and three fitted parameters leave 7. With as many parameters as points or more,
    // nothing is left to estimate the scatter from.
    u.freedom = n - m;
    if (u.freedom <= 0)
        return false;
    u.reducedChiSquare = sum / u.freedom;
    if (model == static_cast<int>(FitModelKind::Linear))
        return true;
    for (int j = 1; j < m; ++j) {
        for (int l = 0; l < j; ++l)
            alpha[l][j] = alpha[j][l];
    }
    // The diagonal of the inverse, one column at a time.
    FitParameters error{};
    for (int j = 0; j < m; ++j) {
        // Solving alpha * column = unit vector j yields column j of the inverse, of which just
        // element j is used.
        LinearVector unit{}, column{};
        unit[j] = 1.0L;
        if (SolveLinearSystem(m, alpha, unit, column) != 0)
            return false;
        // The points have no errors of their own, so the scatter around the fit supplies the
        // scale: an inverse element of 0.04 and a reduced chi-square of 2.25 give 0.09, an error
        // of 0.3.
        const long double variance = column[j] * u.reducedChiSquare;
        if (!std::isfinite(variance) || variance < 0.0L)
            return false;
        error[list[j]] = std::sqrt(variance);
    }
    // The errors are handed over after every column has been solved, so a failure midway leaves
    // none marked as known.
    for (int j = 0; j < m; ++j) {
        u.known[list[j]] = true;
        u.error[list[j]] = error[list[j]];
    }
    return true;
}

// Straight-line and polynomial regression and the dense linear solver.
#include "fit/regression.h"

#include <cfenv>
#include <cmath>

namespace {

// The regressions run outside the floating-point capture; an overflow or
// invalid operation in their sums makes the fit fail instead of giving a
// result silently. The caller's flags are kept as they were.
class RangeWatch {
public:
    // Saves the caller's flags and then clears them, so that Failed reports just what happened
    // since construction. The object must therefore be created before the first sum.
    RangeWatch()
    {
        std::fegetexceptflag(&saved_, FE_ALL_EXCEPT);
        std::feclearexcept(FE_ALL_EXCEPT);
    }
    ~RangeWatch() { std::fesetexceptflag(&saved_, FE_ALL_EXCEPT); }
    // The flags are sticky, so one test after a loop covers all its additions. Underflow and
    // inexact results are left out because ordinary rounding sets them.
    bool Failed() const { return std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO) != 0; }

private:
    std::fexcept_t saved_{};
};

// Partial sums stored as single floats after every addition.
float AddSingle(float sum, long double term) { return static_cast<float>(static_cast<long double>(sum) + term); }

} // namespace

bool FitStraightLine(const float* x, const float* y, int from, int to, FitParameters& p)
{
    const int n = to - from + 1;
    if (n <= 3)
        return false;
    RangeWatch watch;
    float sx = 0.0f, sy = 0.0f, sxx = 0.0f, sxy = 0.0f, syy = 0.0f;
    for (int i = from; i <= to; ++i) {
        const long double xi = x[i], yi = y[i];
        sx = AddSingle(sx, xi);
        sy = AddSingle(sy, yi);
        sxx = AddSingle(sxx, xi * xi);
        sxy = AddSingle(sxy, xi * yi);
        syy = AddSingle(syy, yi * yi);
    }
    const long double nn = n;
    const long double Sx = sx, Sy = sy, Sxx = sxx, Sxy = sxy, Syy = syy;
    // The determinant of the normal equations, zero when all x are equal. For x = 1, 2, 3, 4 it is
    // 4 * 30 - 10 * 10 = 20; with y = 3, 5, 7, 9 the slope becomes (280 - 240) / 20 = 2 and the
    // intercept (720 - 700) / 20 = 1.
    const float d = static_cast<float>(nn * Sxx - Sx * Sx);
    if (d == 0.0f || watch.Failed())
        return false;
    const long double D = d;
    const long double slope = (nn * Sxy - Sx * Sy) / D;
    const long double intercept = (Sy * Sxx - Sx * Sxy) / D;
    // The sum of squared residuals, multiplied out so that the five sums suffice and the points
    // need no second pass. Two fitted parameters leave n - 2 degrees of freedom.
    const float s2f = static_cast<float>((Sxx * slope * slope + 2.0L * Sx * slope * intercept - 2.0L * Sxy * slope -
                                          2.0L * Sy * intercept + nn * intercept * intercept + Syy) /
                                         (nn - 2.0L));
    const long double s2 = s2f;
    const long double slopeQuotient = nn * s2 / D;
    const long double interceptQuotient = Sxx * s2 / D;
    // On points that lie almost exactly on a line, rounding can push the residual variance below
    // zero; the error is then given as 0 instead of a NaN.
    const long double slopeError = slopeQuotient > 0.0L ? std::sqrt(slopeQuotient) : 0.0L;
    const long double interceptError = interceptQuotient > 0.0L ? std::sqrt(interceptQuotient) : 0.0L;
    const long double qq = (Sxx - Sx * Sx / nn) * (Syy - Sy * Sy / nn);
    // A product of two sums of squares that rounds below zero has no root;
    // the correlation of such data is taken as none.
    const float q = qq > 0.0L ? static_cast<float>(std::sqrt(qq)) : 0.0f;
    // The numerator carries the sign, so a falling line gives a negative value. The points of the
    // example above give 10 / √(5 * 20) = 1.
    const long double correlation = q != 0.0f ? (Sxy - Sx * Sy / nn) / static_cast<long double>(q) : 0.0L;
    if (watch.Failed())
        return false;
    p[1] = slope;
    p[2] = intercept;
    p[3] = slopeError;
    p[4] = interceptError;
    p[5] = correlation;
    return true;
}

bool FitPolynomial(const float* x, const float* y, int from, int to, int m, FitParameters& p)
{
    if (m < 1 || m > kMaxLinearSize || to - from + 1 <= m)
        return false;
    RangeWatch watch;
    // The matrix needs the sums of x^0 to x^(2m-2), which are 2m - 1 values: five for a parabola
    // with m = 3.
    std::array<long double, 2 * kMaxLinearSize - 1> s{};
    LinearVector t{};
    for (int i = from; i <= to; ++i) {
        const long double xi = x[i], yi = y[i];
        long double power = 1.0L;
        for (int k = 0; k <= 2 * m - 2; ++k) {
            s[k] += power;
            if (k < m)
                t[k] += yi * power;
            power *= xi;
        }
    }
    LinearMatrix a{};
    for (int i = 0; i < m; ++i) {
        // Element (i, j) is the sum of x^(i+j), so it depends on i + j alone and one row of sums
        // fills the whole matrix. s[0] is the number of points.
        for (int j = 0; j < m; ++j)
            a[i][j] = s[i + j];
    }
    if (watch.Failed())
        return false;
    LinearVector solution{};
    if (SolveLinearSystem(m, a, t, solution) != 0 || watch.Failed())
        return false;
    for (int k = 0; k < m; ++k) {
        if (!std::isfinite(solution[k]))
            return false;
    }
    // Copied after all coefficients have proved finite, so a failed fit leaves p untouched.
    for (int k = 0; k < m; ++k)
        p[k + 1] = solution[k];
    return true;
}

int SolveLinearSystem(int n, const LinearMatrix& matrix, const LinearVector& rhs, LinearVector& solution)
{
    // An absolute limit, not one relative to the size of the matrix elements: a pivot below it
    // counts as zero.
    constexpr long double kEpsilon = 1e-19L;
    if (n <= 0)
        return 1;
    if (n > kMaxLinearSize)
        n = kMaxLinearSize;
    // Working on copies lets a caller solve for several right-hand sides with one matrix, as
    // FitUncertainties does for the columns of its inverse.
    LinearMatrix a = matrix;
    LinearVector b = rhs;
    if (n == 1) {
        if (std::fabs(a[0][0]) < kEpsilon)
            return 2;
        solution[0] = b[0] / a[0][0];
        return 0;
    }
    for (int i = 0; i < n - 1; ++i) {
        int pivot = i;
        // Taking the largest element of the column as pivot keeps the factors f at most 1 in size,
        // which limits the growth of rounding errors.
        for (int r = i + 1; r < n; ++r) {
            if (std::fabs(a[r][i]) > std::fabs(a[pivot][i]))
                pivot = r;
        }
        if (pivot != i) {
            std::swap(a[pivot], a[i]);
            std::swap(b[pivot], b[i]);
        }
        // A NaN pivot fails here as well.
        if (!(std::fabs(a[i][i]) >= kEpsilon))
            return 2;
        for (int j = i + 1; j < n; ++j) {
            // An element this small is left standing. Back substitution never reads below the
            // diagonal, so it does no harm there.
            if (std::fabs(a[j][i]) > kEpsilon) {
                const long double f = -a[j][i] / a[i][i];
                for (int k = 0; k < n; ++k)
                    a[j][k] += f * a[i][k];
                b[j] += f * b[i];
            }
        }
    }
    // The elimination loop stops one row early, so the last pivot has to be tested here before it
    // divides.
    if (!(std::fabs(a[n - 1][n - 1]) >= kEpsilon))
        return 2;
    // Runs upwards because each row needs the unknowns after it. For 2x + y = 5 and x + 3y = 10
    // elimination leaves 2.5y = 7.5, so y = 3 and then x = (5 - 3) / 2 = 1.
    for (int i = n - 1; i >= 0; --i) {
        long double sum = b[i];
        for (int k = i + 1; k < n; ++k)
            sum -= a[i][k] * solution[k];
        solution[i] = sum / a[i][i];
    }
    return 0;
}

float LinearValue(float x, const FitParameters& p)
{
    return static_cast<float>(p[1] * static_cast<long double>(x) + p[2]);
}

// p[1] is the constant term. Coefficients 1, 2, 3 at x = 2 give 1 + 4 + 12 = 17; m of 0 or less
// gives 0.
float PolynomialValue(float x, const FitParameters& p, int m)
{
    long double sum = 0.0L, power = 1.0L;
    for (int k = 1; k <= m; ++k) {
        sum += p[k] * power;
        power *= x;
    }
    return static_cast<float>(sum);
}

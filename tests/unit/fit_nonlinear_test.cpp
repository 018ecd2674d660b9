// The nonlinear fits: data reduction, start values, the Gauss-Jordan
// inversion, every iterative model against an independent least-squares
// fit in double precision and against gnuplot's fit, failures and the Esc key.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "fit/cancel.h"
#include "fit/nonlinear.h"
#include "formula/formula.h"
#include "platform/bios.h"

namespace {

// Checks the numerical side of the fits without a screen: reduction, start values, matrix
// inversion, the iteration and the error estimates. Most tests make points from known parameters
// plus repeatable noise, run FitCurve on them and compare its parameters with a second fit of the
// same points. That second fit is ReferenceFit in this process, or gnuplot and scipy through
// scripts and result files where they are installed. The program's arrays and parameters count
// from 1, the reference vectors from 0, hence the many k + 1. A formula fit needs the formula
// compiled, evaluated once and its fitted flags set beforehand; tests that change these shared
// flags end with ResetFitModels.
struct Points {
    // Element 0 is a filler, so that data() can be handed to functions that take points 1 to
    // Count().
    std::vector<float> x{0.0f}, y{0.0f};
    void Add(float xi, float yi)
    {
        x.push_back(xi);
        y.push_back(yi);
    }
    int Count() const { return static_cast<int>(x.size()) - 1; }
};

// Deterministic noise in -1..1.
struct Noise {
    // The fixed seed makes each new Noise object repeat the same sequence, so a failing case fails
    // the same way on each run.
    uint32_t state = 12345;
    double Next()
    {
        // Unsigned arithmetic wraps at 2^32, which C++ defines, so the sequence does not depend on
        // the platform.
        state = state * 1664525u + 1013904223u;
        // The shift drops the low eight bits, the least random ones of such a generator. The 24
        // left give 0 up to just below 1, stretched to -1 up to just below 1; 2^23, for example,
        // becomes 0.
        return (state >> 8) / double(1 << 24) * 2.0 - 1.0;
    }
};

using Model = std::function<double(double x, const std::vector<double>& p)>;

// A plain Levenberg-Marquardt in double with numerical derivatives, the
// reference the program's fit is compared with.
std::vector<double> ReferenceFit(const Model& f, const std::vector<double>& xs, const std::vector<double>& ys,
                                 std::vector<double> p)
{
    const size_t m = p.size();
    // The sum of squared deviations for the parameters q, the quantity being minimised. It is not
    // divided by the number of points.
    auto chi2 = [&](const std::vector<double>& q) {
        double s = 0;
        for (size_t i = 0; i < xs.size(); ++i)
            s += std::pow(ys[i] - f(xs[i], q), 2);
        return s;
    };
    double lambda = 1e-3, current = chi2(p);
    // Each refused step multiplies lambda by 10, so from 1e-3 about 15 refusals in a row end the
    // loop. That is the normal end when no step improves the sum any more.
    for (int iteration = 0; iteration < 2000 && lambda < 1e12; ++iteration) {
        std::vector<std::vector<double>> jac(xs.size(), std::vector<double>(m));
        for (size_t k = 0; k < m; ++k) {
            // The step grows with the parameter but has a floor, so a parameter of 0 still gets
            // 1e-6 and the quotient below is defined. For a parameter of 10 it is 1e-5.
            const double h = 1e-6 * std::max(1.0, std::fabs(p[k]));
            // Stepping to both sides cancels the first-order error of the difference quotient.
            std::vector<double> lo = p, hi = p;
            lo[k] -= h;
            hi[k] += h;
            for (size_t i = 0; i < xs.size(); ++i)
                jac[i][k] = (f(xs[i], hi) - f(xs[i], lo)) / (2 * h);
        }
        // Each row has one extra column for the right-hand side, so the elimination below treats
        // matrix and right-hand side together.
        std::vector<std::vector<double>> a(m, std::vector<double>(m + 1, 0.0));
        for (size_t i = 0; i < xs.size(); ++i) {
            // The residuals belong to the current p, the same point at which the derivatives were
            // taken.
            const double r = ys[i] - f(xs[i], p);
            for (size_t j = 0; j < m; ++j) {
                for (size_t l = 0; l < m; ++l)
                    a[j][l] += jac[i][j] * jac[i][l];
                a[j][m] += jac[i][j] * r;
            }
        }
        // The damping scales the diagonal instead of adding a constant, so parameters of very
        // different size are damped alike. A large lambda gives short, cautious steps, a small one
        // nearly the plain Gauss-Newton step.
        for (size_t j = 0; j < m; ++j)
            a[j][j] *= 1 + lambda;
        // Gauss-Jordan elimination with row pivoting: the largest entry of the column is moved to
        // the diagonal, since dividing by a small one would magnify rounding errors.
        for (size_t c = 0; c < m; ++c) {
            size_t best = c;
            for (size_t r = c + 1; r < m; ++r)
                if (std::fabs(a[r][c]) > std::fabs(a[best][c]))
                    best = r;
            std::swap(a[c], a[best]);
            // Rows above and below the pivot are cleared, so no back substitution is needed. The
            // pivots are not scaled to 1, which is why the step further down divides by a[j][j].
            for (size_t r = 0; r < m; ++r) {
                if (r == c)
                    continue;
                const double g = a[r][c] / a[c][c];
                // Starts at column c because the pivot row is already zero to the left of it, and
                // runs to m to take the right-hand side along.
                for (size_t k = c; k <= m; ++k)
                    a[r][k] -= g * a[c][k];
            }
        }
        // The step is tried on a copy, so p keeps the best values found if the step is refused.
        std::vector<double> trial = p;
        for (size_t j = 0; j < m; ++j)
            trial[j] += a[j][m] / a[j][j];
        const double next = chi2(trial);
        // A trial that gives NaN compares false and is refused like a worse one, after which a
        // stronger damping is tried.
        if (next < current) {
            // Has to be worked out before current is overwritten, as it compares the old sum with
            // the new one.
            const bool converged = current - next < 1e-15 * current;
            p = trial;
            current = next;
            lambda *= 0.1;
            if (converged)
                break;
        } else {
            lambda *= 10;
        }
    }
    return p;
}

const double kTwoPi = 2.0 * M_PI;

// p holds area, standard deviation and centre. The area is the parameter, not the height: {10, 2,
// 5} peaks at 10 / (2.507 * 2), about 1.99.
double Gauss(double x, const std::vector<double>& p)
{
    const double u = (x - p[2]) / p[1];
    return p[0] / (std::sqrt(kTwoPi) * p[1]) * std::exp(-0.5 * u * u);
}

// p holds area, full width at half maximum and centre. At d = p[1] / 2 the denominator is twice
// its value at the centre, so the curve is at half height there.
double Lorentz(double x, const std::vector<double>& p)
{
    const double d = x - p[2];
    return p[0] * p[1] / kTwoPi / (p[1] * p[1] / 4 + d * d);
}

// Reads the constant and the slope only if the vector is long enough, so one function serves the
// models with four and with five parameters. The peak functions leave these entries alone.
double Background(double x, const std::vector<double>& p)
{
    return (p.size() > 3 ? p[3] : 0.0) + (p.size() > 4 ? p[4] * x : 0.0);
}

double TimeCourse(double x, const std::vector<double>& p)
{
    // Zero up to and including the start time p[3]. After it the curve rises from 0 while the
    // faster exponential dies out and then falls with the slower one, so it has a kink at p[3].
    if (x <= p[3])
        return 0.0;
    return p[0] * (std::exp(-p[1] * (x - p[3])) - std::exp(-p[2] * (x - p[3])));
}

TEST(Reduction, StepAndCount)
{
    struct Case {
        // The expected steps equal n / 512 + 1 in whole numbers. For 1025 points that is 3, which
        // gives 341 groups and leaves the last two points out; 16383 points give step 32 and 511
        // groups.
        int n, step, reduced;
    } cases[] = {{1000, 2, 500}, {512, 2, 256}, {511, 1, 511}, {16383, 32, 511}, {5, 1, 5}, {1025, 3, 341}};
    for (const Case& c : cases) {
        Points d;
        for (int i = 1; i <= c.n; ++i)
            d.Add(static_cast<float>(i), static_cast<float>(2 * i));
        ReducedData r;
        ReducePoints(d.x.data(), d.y.data(), 1, c.n, r);
        EXPECT_EQ(ReductionStep(c.n), c.step) << c.n;
        EXPECT_EQ(r.count, c.reduced) << c.n;
        // Means of step consecutive points from the first.
        EXPECT_FLOAT_EQ(r.x[1], (1.0f + c.step) / 2.0f) << c.n;
        // The y values are twice the point number, so the last mean is twice the middle of the
        // last group. For 1025 points that group is 1021 to 1023 and its mean is 2044.
        EXPECT_FLOAT_EQ(r.y[r.count], 2.0f * (r.count * c.step + (r.count - 1) * c.step + 1) / 2.0f) << c.n;
    }
}

TEST(GaussJordanInversion, InverseSolutionAndSingularity)
{
    LMMatrix a{};
    a[0] = {4, 1, 2};
    a[1] = {1, 3, 0};
    a[2] = {2, 0, 5};
    // GaussJordan replaces the matrix by its inverse and the right-hand side by the solution, so
    // the product check needs a copy.
    const LMMatrix original = a;
    // The right-hand side holds the row sums 7, 4 and 7, so the solution is 1 in each place.
    std::array<long double, kMaxFitted> b{7, 4, 7};
    ASSERT_TRUE(GaussJordan(3, a, b));
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(double(b[k]), 1.0, 1e-15);
    // The original times its inverse has to give the unit matrix.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            long double s = 0;
            for (int k = 0; k < 3; ++k)
                s += original[i][k] * a[k][j];
            EXPECT_NEAR(double(s), i == j ? 1.0 : 0.0, 1e-15);
        }
    // The second row is twice the first, so no unique solution exists and the inversion has to
    // report failure.
    LMMatrix z{};
    z[0] = {1, 2};
    z[1] = {2, 4};
    std::array<long double, kMaxFitted> c{1, 2};
    EXPECT_FALSE(GaussJordan(2, z, c));
    LMMatrix zero{};
    EXPECT_FALSE(GaussJordan(1, zero, c));
}

TEST(GaussJordanInversion, OnlyTheUndampedStepSeesASingularMatrix)
{
    ReducedData data;
    data.count = 5;
    for (int i = 1; i <= 5; ++i) {
        data.x[i] = static_cast<float>(i);
        data.y[i] = 1.0f;
    }
    LMState s;
    s.model = 0;
    // Two of the three Gauss parameters are fitted, those numbered 1 and 2 in the list; the third
    // keeps its value of 3.
    s.m = 2;
    s.list = {1, 2};
    // Equal rows make the matrix singular. Damping by 0.5 raises the diagonal to 1.5, and 1.5 *
    // 1.5 - 1 = 1.25 is no longer zero.
    s.alpha[0] = {1, 1};
    s.alpha[1] = {1, 1};
    s.current[1] = 1;
    s.current[2] = 1;
    s.current[3] = 3;
    s.chiSquareOld = 1e30f;
    s.lambda = 0.5f;
    EXPECT_TRUE(LMStep(s, data)) << "the damping makes it regular";
    // Filled in again so that the second call starts from the same singular matrix, whatever the
    // first one left there.
    s.alpha[0] = {1, 1};
    s.alpha[1] = {1, 1};
    s.lambda = 0.0f;
    EXPECT_FALSE(LMStep(s, data));
}

TEST(StartValues, PeakAndTimeCourse)
{
    ReducedData d;
    d.count = 101;
    for (int i = 1; i <= d.count; ++i) {
        d.x[i] = 0.1f * (i - 1);
        // The peak stands on a constant background of 2, which the estimate for model 1 has to
        // find and the one for model 0 has to ignore.
        d.y[i] = static_cast<float>(Gauss(d.x[i], {10, 1, 5}) + 2.0);
    }
    FitParameters p{};
    ASSERT_TRUE(EstimatePeak(1, d, p));
    EXPECT_NEAR(double(p[3]), 5.0, 1e-3);
    // The background estimate is the mean of the first and the last point, which works because the
    // peak has died out at both ends.
    EXPECT_NEAR(double(p[4]), (d.y[1] + d.y[101]) / 2.0, 1e-6);
    EXPECT_NEAR(double(p[1]), 10.0 + 2.0 * 10.0, 0.05) << "the trapezoid keeps the background";
    ASSERT_TRUE(EstimatePeak(0, d, p));
    EXPECT_EQ(p[4], 0.0L);

    // Only the x values are filled, so the test counts on y starting as zeros.
    ReducedData flat;
    flat.count = 5;
    for (int i = 1; i <= 5; ++i)
        flat.x[i] = static_cast<float>(i);
    EXPECT_FALSE(EstimatePeak(0, flat, p)) << "no signal above the baseline";

    // The largest value at point 1 is never taken as the maximum.
    ReducedData t;
    t.count = 40;
    for (int i = 1; i <= t.count; ++i) {
        t.x[i] = 0.25f * (i - 1);
        // Points 1 to 5 lie at x = 0 to 1, not after the start time, and so have the value 0.
        t.y[i] = static_cast<float>(TimeCourse(t.x[i], {10, 0.5, 2, 1}));
    }
    // An outlier far above the curve. If it were taken as the maximum, the start time and the
    // floor checked below would come out wrong.
    t.y[1] = 100.0f;
    ASSERT_TRUE(EstimateTimeCourse(t, p));
    EXPECT_EQ(p[1] > 0.0L, true);
    EXPECT_LT(double(p[4]), 3.0);
    // The estimate changes the data it is given: values under 1/200 of the maximum are lifted to
    // that floor. Point 1 is left out of both searches because it holds the outlier.
    float smallest = t.y[2];
    for (int i = 2; i <= t.count; ++i)
        smallest = std::min(smallest, t.y[i]);
    float yMax = 0.0f;
    for (int i = 2; i <= t.count; ++i)
        yMax = std::max(yMax, t.y[i]);
    EXPECT_FLOAT_EQ(smallest, yMax / 200.0f) << "small values are raised";
}

TEST(NonlinearFit, CleanGaussFitsBack)
{
    Points d;
    for (int i = 0; i <= 100; ++i) {
        const float x = 0.1f * i;
        d.Add(x, static_cast<float>(Gauss(x, {10, 2, 5})));
    }
    FitParameters p{};
    // A root mean square cannot be negative, so -1 shows whether the fit has written chi.
    float chi = -1.0f;
    ASSERT_TRUE(FitCurve(0, d.x.data(), d.y.data(), 1, d.Count(), p, chi));
    EXPECT_NEAR(double(p[1]), 10.0, 1e-3);
    EXPECT_NEAR(double(p[2]), 2.0, 1e-4);
    EXPECT_NEAR(double(p[3]), 5.0, 1e-4);
    EXPECT_LT(chi, 1e-5f);
}

// One model with the matching curve in double. The truth both generates the points and starts the
// reference fit.
struct ModelCase {
    int model;
    Model f;
    std::vector<double> truth;
    double x0, dx;
    int n;
};

TEST(NonlinearFit, EveryModelAgainstReference)
{
    const ModelCase cases[] = {
        {0, Gauss, {10, 2, 5}, 0, 0.05, 201},
        {1,
         [](double x, const std::vector<double>& p) { return Gauss(x, p) + Background(x, p); },
         {10, 1.5, 4, 0.5},
         0,
         0.05,
         201},
        {2,
         [](double x, const std::vector<double>& p) { return Gauss(x, p) + Background(x, p); },
         {10, 1.5, 4, 0.5, 0.1},
         0,
         0.05,
         201},
        {3, Lorentz, {10, 2, 5}, 0, 0.05, 201},
        {4,
         [](double x, const std::vector<double>& p) { return Lorentz(x, p) + Background(x, p); },
         {10, 1.5, 4, 0.5},
         0,
         0.05,
         201},
        {5,
         [](double x, const std::vector<double>& p) { return Lorentz(x, p) + Background(x, p); },
         {10, 1.5, 4, 0.5, 0.1},
         0,
         0.05,
         201},
        // 1000 points: the fit works on 500 means, the reference too.
        {0, Gauss, {10, 2, 5}, 0, 0.01, 1000},
    };
    for (const ModelCase& c : cases) {
        // Made anew for each case, so adding or moving a case does not change the noise of the
        // others.
        Noise noise;
        Points d;
        for (int i = 0; i < c.n; ++i) {
            const double x = c.x0 + c.dx * i;
            d.Add(static_cast<float>(x), static_cast<float>(c.f(x, c.truth) + 0.05 * noise.Next()));
        }
        // FitCurve works on the means of neighbouring points when there are many. The reference
        // has to see the same means, or averaging over the curvature would shift its parameters.
        ReducedData r;
        ReducePoints(d.x.data(), d.y.data(), 1, c.n, r);
        std::vector<double> xs, ys;
        for (int i = 1; i <= r.count; ++i) {
            xs.push_back(r.x[i]);
            ys.push_back(r.y[i]);
        }
        // Starts from the true values, so it cannot stray into another minimum. FitCurve gets no
        // such help and has to estimate its own start.
        const std::vector<double> reference = ReferenceFit(c.f, xs, ys, c.truth);
        FitParameters p{};
        float chi = -1.0f;
        ASSERT_TRUE(FitCurve(c.model, d.x.data(), d.y.data(), 1, c.n, p, chi)) << c.model;
        for (size_t k = 0; k < reference.size(); ++k)
            EXPECT_NEAR(double(p[k + 1]), reference[k], 1e-3 * std::fabs(reference[k]))
                << "model " << c.model << " parameter " << k + 1;
        // chi is defined over all original points, not over the reduced ones. The two differ in
        // the last case, where 1000 points become 500 means.
        double rms = 0;
        std::vector<double> fitted(reference.size());
        for (size_t k = 0; k < fitted.size(); ++k)
            fitted[k] = double(p[k + 1]);
        for (int i = 1; i <= c.n; ++i)
            rms += std::pow(d.y[i] - c.f(d.x[i], fitted), 2);
        EXPECT_NEAR(chi, std::sqrt(rms / c.n), 1e-3 * std::sqrt(rms / c.n)) << c.model;
    }
}

TEST(NonlinearFit, TimeCourseAgainstReference)
{
    Noise noise;
    Points d;
    const std::vector<double> truth{10, 0.3, 2, 1};
    for (int i = 0; i < 300; ++i) {
        const double x = 0.05 * i;
        d.Add(static_cast<float>(x), static_cast<float>(TimeCourse(x, truth) + 0.02 * noise.Next()));
    }
    // The reference fits the data as the start estimate leaves them.
    ReducedData r;
    ReducePoints(d.x.data(), d.y.data(), 1, d.Count(), r);
    FitParameters start{};
    // Called for its effect on r as much as for its result: it lifts the small values, and these
    // changed points are what model 7 fits.
    ASSERT_TRUE(EstimateTimeCourse(r, start));
    std::vector<double> xs, ys;
    for (int i = 1; i <= r.count; ++i) {
        xs.push_back(r.x[i]);
        ys.push_back(r.y[i]);
    }
    const std::vector<double> reference = ReferenceFit(TimeCourse, xs, ys, truth);
    FitParameters p{};
    float chi = 0.0f;
    ASSERT_TRUE(FitCurve(7, d.x.data(), d.y.data(), 1, d.Count(), p, chi));
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(double(p[k + 1]), reference[k], 1e-3 * std::fabs(reference[k])) << k + 1;
}

TEST(NonlinearFit, FormulaAgainstReference)
{
    ASSERT_TRUE(CompileFormula("A*EXP(-B*X)+C"));
    const long double start[5] = {4, 0.5, 0, 0, 0};
    // The value is thrown away; the call matters because it stores the parameters from which
    // FitCurve starts model 9. It has to come after CompileFormula and before the fit.
    EvaluateFormula(0.0f, start); // the start values of the fit
    fitModels[9].fitted = {true, true, true, false, false};
    Noise noise;
    Points d;
    const Model f = [](double x, const std::vector<double>& p) { return p[0] * std::exp(-p[1] * x) + p[2]; };
    for (int i = 0; i < 200; ++i) {
        const double x = 0.05 * i;
        d.Add(static_cast<float>(x), static_cast<float>(f(x, {5, 0.7, 1}) + 0.02 * noise.Next()));
    }
    // The begin() + 1 skips the filler element. 200 points are too few to be reduced, so the raw
    // points serve as reference data.
    std::vector<double> xs(d.x.begin() + 1, d.x.end()), ys(d.y.begin() + 1, d.y.end());
    const std::vector<double> reference = ReferenceFit(f, xs, ys, {5, 0.7, 1});
    FitParameters p{};
    float chi = 0.0f;
    ASSERT_TRUE(FitCurve(9, d.x.data(), d.y.data(), 1, d.Count(), p, chi));
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(double(p[k + 1]), reference[k], 1e-3 * std::fabs(reference[k])) << k + 1;
    // D is not fitted and not used, so it comes back with its start value.
    EXPECT_EQ(p[4], 0.0L);

    // A fitted parameter the value does not depend on: singular at once.
    ASSERT_TRUE(CompileFormula("A*X"));
    EvaluateFormula(0.0f, start);
    fitModels[9].fitted = {false, true, false, false, false};
    // A marker value: after the refused fit it has to be unchanged, so a failure writes no
    // parameters.
    p[1] = 77.0L;
    EXPECT_FALSE(FitCurve(9, d.x.data(), d.y.data(), 1, d.Count(), p, chi));
    EXPECT_EQ(p[1], 77.0L);

    // Nothing fitted: the result is the start values and a chi.
    fitModels[9].fitted = {};
    // With an empty parameter list there is nothing to iterate. The fit still succeeds and
    // replaces the marker by the start value 4.
    ASSERT_TRUE(FitCurve(9, d.x.data(), d.y.data(), 1, d.Count(), p, chi));
    EXPECT_EQ(p[1], 4.0L);
    EXPECT_EQ(p[2], 0.5L);
    // A domain error of the formula fails the fit.
    ASSERT_TRUE(CompileFormula("A*LN(X-B)"));
    EvaluateFormula(0.0f, start);
    fitModels[9].fitted = {true, true, false, false, false};
    // At the first point, x = 0 and B = 0.5, the logarithm would be taken of -0.5.
    EXPECT_FALSE(FitCurve(9, d.x.data(), d.y.data(), 1, d.Count(), p, chi));
    // The flags of model 9 are global and would otherwise carry over into the next test.
    ResetFitModels();
}

TEST(NonlinearFit, Failures)
{
    Points d;
    for (int i = 0; i < 5; ++i)
        d.Add(static_cast<float>(i), 0.0f);
    FitParameters p{};
    // Marker values in p and chi, checked at the end to show that neither failure writes a result.
    p[1] = 5.0L;
    float chi = -1.0f;
    EXPECT_FALSE(FitCurve(0, d.x.data(), d.y.data(), 1, 4, p, chi)) << "four points";
    EXPECT_FALSE(FitCurve(0, d.x.data(), d.y.data(), 1, 5, p, chi)) << "nothing above the baseline";
    EXPECT_EQ(p[1], 5.0L);
    EXPECT_EQ(chi, -1.0f);
}

TEST(NonlinearFit, EscEndsWithTheParametersReached)
{
    Points d;
    Noise noise;
    // The largest count in the reduction test. The start estimate alone does not reach the minimum
    // here, so stopping early leaves a visible difference.
    for (int i = 0; i < 16383; ++i) {
        const float x = 0.001f * i;
        d.Add(x, static_cast<float>(Gauss(x, {10, 2, 8}) + 0.01 * noise.Next()));
    }
    // The Esc stands between two other keys, so it has to be found among waiting keys and not just
    // at the front.
    LoadInputScript("key a\nkey Esc\nkey b\n");
    FitParameters p{};
    float chi = -1.0f;
    // Stopping by Esc counts as success: the parameters reached so far are returned together with
    // their chi.
    ASSERT_TRUE(FitCurve(0, d.x.data(), d.y.data(), 1, d.Count(), p, chi, EscPressed));
    EXPECT_GE(chi, 0.0f);
    EXPECT_FALSE(ScriptEventPending()) << "every waiting key is taken after the first step";
    // One step from the start values: not yet the converged result.
    FitParameters full{};
    float fullChi = 0.0f;
    // The script is empty by now, so the same cancel function reports nothing and the fit runs to
    // its end.
    ASSERT_TRUE(FitCurve(0, d.x.data(), d.y.data(), 1, d.Count(), full, fullChi, EscPressed));
    EXPECT_NE(p[1], full[1]);
    // Steps are kept only if they lower the sum of squares, so going on cannot end with a worse
    // chi.
    EXPECT_LE(fullChi, chi);
}

// What an outside least-squares fit reports: the values, their asymptotic
// standard errors and the reduced chi-square (empty values: it failed).
struct OutsideFit {
    std::vector<double> values, errors;
    double reducedChiSquare = 0.0;
};

void WriteData(const std::string& name, const Points& d)
{
    std::ofstream out(name);
    // Nine significant digits restore a float exactly, so the outside program fits the very same
    // points.
    out.precision(9);
    for (int i = 1; i <= d.Count(); ++i)
        out << d.x[i] << ' ' << d.y[i] << '\n';
}

// Reads values, then errors, then the reduced chi-square, one a line.
OutsideFit ReadOutsideFit(const std::string& result, size_t m)
{
    std::ifstream in(result);
    std::vector<double> all;
    // Stops at the end or at the first text that is not a number.
    for (double v; in >> v;)
        all.push_back(v);
    OutsideFit fit;
    // Three parameters need 3 values, 3 errors and 1 chi-square, so 7 numbers. A missing or
    // cut-off file gives another count and returns an empty fit, which the callers' size checks
    // report.
    if (all.size() != 2 * m + 1)
        return fit;
    fit.values.assign(all.begin(), all.begin() + static_cast<long>(m));
    fit.errors.assign(all.begin() + static_cast<long>(m), all.begin() + static_cast<long>(2 * m));
    fit.reducedChiSquare = all[2 * m];
    return fit;
}

// gnuplot's own fit, an outside least-squares reference: the formula in its
// syntax (fixed parameters set in `fixed`, e.g. "C = 1"), the start values
// and the data; the fitted values and their errors come back.
OutsideFit GnuplotFit(const std::string& formula, const std::vector<std::string>& names,
                      const std::vector<double>& start, const Points& d, const std::string& fixed = "")
{
    // The names are fixed and lie in the working directory, so these fits have to run one after
    // the other.
    const std::string data = "gnuplot_fit.dat", script = "gnuplot_fit.gp", result = "gnuplot_fit.out";
    WriteData(data, d);
    {
        // The block closes the stream, and so writes out its buffer, before gnuplot opens the
        // script.
        std::ofstream gp(script);
        gp.precision(17);
        gp << "set fit quiet\nset fit logfile '/dev/null'\nset fit limit 1e-14\nset fit maxiter 1000\n"
              "set fit errorvariables\n"
           << fixed << "\n";
        // gnuplot differentiates by a forward step of 1e-3 of each value,
        // which alone changes its errors in the third digit. It fits
        // name_u instead, name = start + scale * (name_u - 1) with scale
        // 1e-3 of the start: the same fit, its step 1e-6 of the value.
        std::string via, assign;
        for (size_t k = 0; k < names.size(); ++k) {
            // For a start value of 2 the scale is 0.002, so name_u = 1.001 stands for 2.000002. A
            // start value of 0 has no size to scale by and takes 1e-3 itself.
            const double scale = start[k] != 0.0 ? 1e-3 * std::fabs(start[k]) : 1e-3;
            gp << names[k] << "_u = 1\n"
               << names[k] << "_s = " << scale << "\n"
               << names[k] << "_0 = " << start[k] << "\n";
            // The assignments are joined by commas inside f(x). gnuplot evaluates them from left
            // to right and returns the last expression, the formula, which thus sees the converted
            // values.
            assign += names[k] + " = " + names[k] + "_0 + " + names[k] + "_s * (" + names[k] + "_u - 1), ";
            via += (k ? "," : "") + names[k] + "_u";
        }
        gp << "f(x) = (" << assign << formula << ")\nfit f(x) '" << data << "' using 1:2 via " << via << "\n";
        gp << "set print '" << result << "'\n";
        for (const std::string& name : names)
            gp << "print sprintf('%.12e', " << name << "_0 + " << name << "_s * (" << name << "_u - 1))\n";
        // An error is a difference, so only the scale applies and the offset drops out. The _u_err
        // variables exist because of the errorvariables setting above.
        for (const std::string& name : names)
            gp << "print sprintf('%.12e', " << name << "_s * " << name << "_u_err)\n";
        // The weighted sum of squares over the degrees of freedom; without given errors each
        // weight is 1.
        gp << "print sprintf('%.12e', FIT_WSSR / FIT_NDF)\n";
    }
    // A result left by an earlier run must not be read as the answer of this one.
    std::remove(result.c_str());
    OutsideFit fit;
    if (std::system(("gnuplot " + script + " >/dev/null 2>&1").c_str()) == 0)
        fit = ReadOutsideFit(result, names.size());
    for (const std::string& name : {data, script, result})
        std::remove(name.c_str());
    return fit;
}

// A Python with scipy: python3 on the path, else Debian's own.
std::string ScipyPython()
{
    // Importing the module is the real test: an interpreter may well exist without scipy. Callers
    // take an empty string as none found.
    for (const std::string candidate : {"python3", "/usr/bin/python3"}) {
        if (std::system((candidate + " -c 'import scipy.optimize' >/dev/null 2>&1").c_str()) == 0)
            return candidate;
    }
    return "";
}

// scipy's curve_fit (absolute_sigma=False: the covariance scaled by the
// reduced chi-square) of a Python lambda over the data from the start values.
OutsideFit ScipyFit(const std::string& python, const std::string& lambda, const std::vector<double>& start,
                    const Points& d)
{
    const std::string data = "scipy_fit.dat", script = "scipy_fit.py", result = "scipy_fit.out";
    WriteData(data, d);
    {
        std::ofstream py(script);
        py.precision(17);
        py << "import numpy as np\nfrom scipy.optimize import curve_fit\n"
              "x, y = np.loadtxt('"
           << data << "', unpack=True)\nf = " << lambda << "\np0 = [";
        for (size_t k = 0; k < start.size(); ++k)
            py << (k ? ", " : "") << start[k];
        // The numbers are written in the order ReadOutsideFit expects: values, then errors from
        // the roots of the covariance diagonal, then the reduced chi-square. The tight tolerances
        // keep the fit from stopping before the compared digits are settled.
        py << "]\npopt, pcov = curve_fit(f, x, y, p0=p0, xtol=1e-14, ftol=1e-14, gtol=1e-14, maxfev=100000)\n"
              "r = y - f(x, *popt)\n"
              "with open('"
           << result
           << "', 'w') as out:\n"
              "    for v in list(popt) + list(np.sqrt(np.diag(pcov))) + [np.sum(r * r) / (len(x) - len(popt))]:\n"
              "        out.write('%.12e\\n' % v)\n";
    }
    std::remove(result.c_str());
    OutsideFit fit;
    if (std::system((python + " " + script + " >/dev/null 2>&1").c_str()) == 0)
        fit = ReadOutsideFit(result, start.size());
    for (const std::string& name : {data, script, result})
        std::remove(name.c_str());
    return fit;
}

TEST(NonlinearFit, GnuplotAgreesOnEveryModel)
{
    if (std::system("command -v gnuplot >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "gnuplot is not installed";
    const std::string gauss = "A/(sqrt(2*pi)*s)*exp(-0.5*((x-x0)/s)**2)";
    const std::string lorentz = "A*W/(2*pi)/(W**2/4+(x-x0)**2)";
    struct GnuplotCase {
        int model;
        Model f;
        std::string formula;
        std::vector<std::string> names;
        std::vector<double> truth;
    };
    // The peak function is captured by value, because the returned lambda is used long after this
    // call has ended.
    const auto withBackground = [](Model peak) {
        return [peak](double x, const std::vector<double>& p) { return peak(x, p) + Background(x, p); };
    };
    // The names stand in the order of the program's parameters, since results are compared by
    // position. The truth serves as gnuplot's start.
    const GnuplotCase cases[] = {
        {0, Gauss, gauss, {"A", "s", "x0"}, {10, 2, 5}},
        {1, withBackground(Gauss), gauss + "+U", {"A", "s", "x0", "U"}, {10, 1.5, 4, 0.5}},
        {2, withBackground(Gauss), gauss + "+U+G*x", {"A", "s", "x0", "U", "G"}, {10, 1.5, 4, 0.5, 0.1}},
        {3, Lorentz, lorentz, {"A", "W", "x0"}, {10, 2, 5}},
        {4, withBackground(Lorentz), lorentz + "+U", {"A", "W", "x0", "U"}, {10, 1.5, 4, 0.5}},
        {5, withBackground(Lorentz), lorentz + "+U+G*x", {"A", "W", "x0", "U", "G"}, {10, 1.5, 4, 0.5, 0.1}},
        {7, TimeCourse, "x<=t0 ? 0 : A*(exp(-c1*(x-t0))-exp(-c2*(x-t0)))", {"A", "c1", "c2", "t0"}, {10, 0.3, 2, 0.5}},
        // The direct fits: slope and intercept, and the polynomial of degree 2.
        {6, [](double x, const std::vector<double>& p) { return p[0] * x + p[1]; }, "m*x+b", {"m", "b"}, {2, 1}},
        {8,
         [](double x, const std::vector<double>& p) { return p[0] + p[1] * x + p[2] * x * x; },
         "a0+a1*x+a2*x**2",
         {"a0", "a1", "a2"},
         {0.5, -0.3, 0.1}},
        // The user formula, started from the values of its last evaluation.
        {9,
         [](double x, const std::vector<double>& p) { return p[0] * std::exp(-p[1] * x) + p[2]; },
         "A*exp(-B*x)+C",
         {"A", "B", "C"},
         {5, 0.7, 1}},
    };
    ASSERT_TRUE(CompileFormula("A*EXP(-B*X)+C"));
    const long double formulaStart[5] = {4, 0.5, 0, 0, 0};
    // Done once before the loop: the formula model is the last case, and these start values are
    // the ones it needs.
    EvaluateFormula(0.0f, formulaStart);
    fitModels[9].fitted = {true, true, true, false, false};
    for (const GnuplotCase& c : cases) {
        Noise noise;
        Points d;
        for (int i = 0; i < 301; ++i) {
            const double x = 0.05 * i;
            d.Add(static_cast<float>(x), static_cast<float>(c.f(x, c.truth) + 0.05 * noise.Next()));
        }
        FitParameters p{};
        float chi = -1.0f;
        ASSERT_TRUE(FitCurve(c.model, d.x.data(), d.y.data(), 1, d.Count(), p, chi)) << c.model;
        // The time course fits the points as its start estimate leaves them
        // (values near zero raised), gnuplot those same points.
        Points fitted = d;
        if (c.model == 7) {
            ReducedData r;
            ReducePoints(d.x.data(), d.y.data(), 1, d.Count(), r);
            FitParameters start{};
            ASSERT_TRUE(EstimateTimeCourse(r, start));
            // Replaced by the points as the estimator changed them; 301 points are not reduced, so
            // just the lifted values differ.
            fitted = Points{};
            for (int i = 1; i <= r.count; ++i)
                fitted.Add(r.x[i], r.y[i]);
        }
        const std::vector<double> reference = GnuplotFit(c.formula, c.names, c.truth, fitted).values;
        // Stops here if gnuplot failed, before the loop would compare nothing and pass.
        ASSERT_EQ(reference.size(), c.names.size()) << "gnuplot fit of model " << c.model;
        for (size_t k = 0; k < reference.size(); ++k)
            EXPECT_NEAR(double(p[k + 1]), reference[k], 1e-3 * std::fabs(reference[k]))
                << "model " << c.model << " parameter " << c.names[k];
    }
    ResetFitModels();
}

} // namespace

namespace {

// Relative agreement to 1e-3 of one figure with an outside one.
void ExpectClose(double ours, double outside, const std::string& what)
{
    // The tolerance is relative to the outside figure, so this suits only figures that are not
    // zero.
    EXPECT_NEAR(ours, outside, 1e-3 * std::fabs(outside)) << what;
}

// The standard errors and the reduced chi-square of each kind of model
// (peak, time course, straight line, polynomial, user formula with a fixed
// parameter) against gnuplot's "asymptotic standard errors" and scipy's
// curve_fit on the same points, both started from the program's result.
TEST(FitUncertainty, AgreesWithGnuplotAndScipy)
{
    const bool gnuplot = std::system("command -v gnuplot >/dev/null 2>&1") == 0;
    const std::string python = ScipyPython();
    // One of the two tools is enough; each one found is compared on its own below.
    if (!gnuplot && python.empty())
        GTEST_SKIP() << "neither gnuplot nor scipy is installed";
    const std::string gauss = "A/(sqrt(2*pi)*s)*exp(-0.5*((x-x0)/s)**2)";
    const std::string gaussPy = "A/(np.sqrt(2*np.pi)*s)*np.exp(-0.5*((x-x0)/s)**2)";
    struct Case {
        int model;
        Model f;
        // `fixed` is a gnuplot assignment put before the fit. The Python lambda has the constant
        // written into it instead.
        std::string formula, fixed;
        std::vector<std::string> names;
        std::string lambda;
        std::vector<double> truth;
        double xStart, noise;
    };
    const Case cases[] = {
        {0, Gauss, gauss, "", {"A", "s", "x0"}, "lambda x, A, s, x0: " + gaussPy, {10, 2, 5}, 0.0, 0.05},
        {2,
         [](double x, const std::vector<double>& p) { return Gauss(x, p) + Background(x, p); },
         gauss + "+U+G*x",
         "",
         {"A", "s", "x0", "U", "G"},
         "lambda x, A, s, x0, U, G: " + gaussPy + "+U+G*x",
         {10, 1.5, 4, 0.5, 0.1},
         0.0,
         0.05},
        // Every point after t0 and well above the estimator's floor, so
        // that all fits see the same points.
        {7,
         TimeCourse,
         "x<=t0 ? 0 : A*(exp(-c1*(x-t0))-exp(-c2*(x-t0)))",
         "",
         {"A", "c1", "c2", "t0"},
         "lambda x, A, c1, c2, t0: np.where(x <= t0, 0.0, A*(np.exp(-c1*(x-t0))-np.exp(-c2*(x-t0))))",
         {10, 0.3, 2, 0.5},
         1.0,
         0.01},
        {6,
         [](double x, const std::vector<double>& p) { return p[0] * x + p[1]; },
         "m*x+b",
         "",
         {"m", "b"},
         "lambda x, m, b: m*x+b",
         {2, 1},
         0.0,
         0.05},
        {8,
         [](double x, const std::vector<double>& p) { return p[0] + p[1] * x + p[2] * x * x; },
         "a0+a1*x+a2*x**2",
         "",
         {"a0", "a1", "a2"},
         "lambda x, a0, a1, a2: a0+a1*x+a2*x**2",
         {0.5, -0.3, 0.1},
         0.0,
         0.05},
        // C held at 1: fitted are A and B only.
        {9,
         [](double x, const std::vector<double>& p) { return p[0] * std::exp(-p[1] * x) + 1.0; },
         "A*exp(-B*x)+C",
         "C = 1",
         {"A", "B"},
         "lambda x, A, B: A*np.exp(-B*x)+1.0",
         {5, 0.7},
         0.0,
         0.05},
    };
    ASSERT_TRUE(CompileFormula("A*EXP(-B*X)+C"));
    const long double formulaStart[5] = {4, 0.5, 1, 0, 0};
    for (const Case& c : cases) {
        const std::string model = "model " + std::to_string(c.model);
        Noise noise;
        Points d;
        for (int i = 0; i < 301; ++i) {
            const double x = c.xStart + 0.05 * i;
            d.Add(static_cast<float>(x), static_cast<float>(c.f(x, c.truth) + c.noise * noise.Next()));
        }
        // Repeated for each case so that the formula fit starts from A = 4, B = 0.5 and C = 1. C
        // is not fitted and has to stay at the 1 that the outside fits hold fixed.
        EvaluateFormula(0.0f, formulaStart);
        fitModels[9].fitted = {true, true, false, false, false};
        FitParameters p{};
        float chi = -1.0f;
        ASSERT_TRUE(FitCurve(c.model, d.x.data(), d.y.data(), 1, d.Count(), p, chi)) << model;
        FitUncertainty u;
        // Takes the finished parameters from FitCurve, so it has to follow a successful fit of the
        // same points with the same fitted flags.
        ASSERT_TRUE(FitUncertainties(c.model, d.x.data(), d.y.data(), 1, d.Count(), p, u)) << model;
        const size_t m = c.names.size();
        // With 301 points and three parameters 298 degrees remain. The chi check below uses them
        // the same way: chi² * 301 is the sum of squares, divided by 298.
        EXPECT_EQ(u.freedom, d.Count() - static_cast<int>(m)) << model;
        // The same residuals as chi, the RMS deviation over all points.
        ExpectClose(double(u.reducedChiSquare), double(chi) * chi * d.Count() / u.freedom, model + " chi");
        std::vector<double> start(m), errors(m);
        for (size_t k = 0; k < m; ++k) {
            start[k] = double(p[k + 1]);
            // The straight line has its own errors in p3 and p4, no others.
            if (c.model == 6) {
                EXPECT_FALSE(u.known[k + 1]) << model;
                errors[k] = double(p[k + 3]);
            } else {
                EXPECT_TRUE(u.known[k + 1]) << model << " parameter " << c.names[k];
                errors[k] = double(u.error[k + 1]);
            }
        }
        // The entry after the last fitted parameter has to stay unknown; for the formula with C
        // held fixed this is C itself.
        EXPECT_FALSE(u.known[m + 1]) << model << ": beyond the fitted parameters";
        std::vector<std::pair<std::string, OutsideFit>> outside;
        if (gnuplot)
            outside.emplace_back("gnuplot", GnuplotFit(c.formula, c.names, start, d, c.fixed));
        if (!python.empty())
            outside.emplace_back("scipy", ScipyFit(python, c.lambda, start, d));
        for (const auto& [tool, fit] : outside) {
            ASSERT_EQ(fit.values.size(), m) << tool << " fit of " << model;
            for (size_t k = 0; k < m; ++k) {
                // The outside fits started from these very values, so a match means that they
                // found no better point nearby.
                ExpectClose(start[k], fit.values[k], tool + " " + model + " value " + c.names[k]);
                // The straight line's own errors come from single-precision
                // sums and are not held to this.
                if (c.model != 6)
                    ExpectClose(errors[k], fit.errors[k], tool + " " + model + " error " + c.names[k]);
            }
            ExpectClose(double(u.reducedChiSquare), fit.reducedChiSquare, tool + " " + model + " Chi2/FG");
        }
    }
    ResetFitModels();
}

TEST(FitUncertainty, NoDegreesOfFreedomNoErrors)
{
    // Five points for the five parameters of the Gauss peak on a line.
    Points d;
    for (int i = 0; i < 5; ++i)
        d.Add(static_cast<float>(i), static_cast<float>(Gauss(i, {10, 1.5, 2}) + 0.1 * i));
    FitParameters p{};
    // The parameters are set to the true values by hand, as the error estimate needs no fit before
    // it. The fourth, the constant background, stays 0.
    p[1] = 10;
    p[2] = 1.5;
    p[3] = 2;
    p[5] = 0.1;
    FitUncertainty u;
    // Filled with false contents first, so that the checks below show the call clearing them even
    // when it returns false.
    u.freedom = 7;
    u.known[1] = true;
    EXPECT_FALSE(FitUncertainties(2, d.x.data(), d.y.data(), 1, 5, p, u));
    EXPECT_EQ(u.freedom, 0);
    for (bool known : u.known)
        EXPECT_FALSE(known);
    // One more point: errors again, for the five parameters.
    d.Add(5.0f, static_cast<float>(Gauss(5, {10, 1.5, 2}) + 0.7));
    EXPECT_TRUE(FitUncertainties(2, d.x.data(), d.y.data(), 1, 6, p, u));
    EXPECT_EQ(u.freedom, 1);
    EXPECT_TRUE(u.known[5]);
    // The sixth point was given 0.7 where the line has 0.1 * 5 = 0.5. This deviation of 0.2 makes
    // the sum of squares, and with it the errors, larger than zero.
    EXPECT_GT(u.error[5], 0.0L);
}

} // namespace

// Straight-line and polynomial regression and the linear solver.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fit/nonlinear.h"
#include "fit/regression.h"

namespace {

// 1-based point arrays as the curve table holds them.
struct Points {
    // Both vectors start with a filler at index 0, so the first Add lands at index 1 and the tests
    // can pass the range 1 to n. Count() leaves the filler out.
    std::vector<float> x{0.0f}, y{0.0f};
    void Add(float xi, float yi)
    {
        x.push_back(xi);
        y.push_back(yi);
    }
    int Count() const { return static_cast<int>(x.size()) - 1; }
};

// The results stand from index 1: slope, intercept, the standard errors of both, then the
// correlation coefficient. The points 1, 3, 5, 7 over x = 0 to 3 lie on the line, so the residuals
// vanish and both errors must be exactly zero.
TEST(StraightLine, ExactLineAndItsStatistics)
{
    Points d;
    for (int i = 0; i < 4; ++i)
        d.Add(static_cast<float>(i), 2.0f * i + 1.0f);
    FitParameters p{};
    ASSERT_TRUE(FitStraightLine(d.x.data(), d.y.data(), 1, 4, p));
    EXPECT_NEAR(static_cast<double>(p[1]), 2.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(p[2]), 1.0, 1e-12);
    EXPECT_EQ(p[3], 0.0L);
    EXPECT_EQ(p[4], 0.0L);
    EXPECT_NEAR(static_cast<double>(p[5]), 1.0, 1e-6);
}

TEST(StraightLine, NoisyLineAgainstDoubleFormulas)
{
    Points d;
    for (int i = 0; i < 50; ++i)
        d.Add(0.3f * i, 1.5f - 0.7f * (0.3f * i) + 0.1f * std::sin(7.0f * i));
    FitParameters p{};
    ASSERT_TRUE(FitStraightLine(d.x.data(), d.y.data(), 1, 50, p));
    double sx = 0, sy = 0, sxx = 0, sxy = 0, syy = 0;
    const double n = 50;
    for (int i = 1; i <= 50; ++i) {
        // Widening one factor makes the product a double; a float product would be rounded before
        // it is added and spoil the reference.
        sx += d.x[i], sy += d.y[i], sxx += d.x[i] * double(d.x[i]);
        sxy += d.x[i] * double(d.y[i]), syy += d.y[i] * double(d.y[i]);
    }
    const double D = n * sxx - sx * sx;
    const double slope = (n * sxy - sx * sy) / D, intercept = (sy * sxx - sx * sxy) / D;
    double rss = 0;
    for (int i = 1; i <= 50; ++i)
        rss += std::pow(d.y[i] - slope * d.x[i] - intercept, 2);
    const double s2 = rss / (n - 2);
    const double r = (sxy - sx * sy / n) / std::sqrt((sxx - sx * sx / n) * (syy - sy * sy / n));
    EXPECT_NEAR(double(p[1]), slope, 1e-5);
    EXPECT_NEAR(double(p[2]), intercept, 1e-5);
    EXPECT_NEAR(double(p[3]), std::sqrt(n * s2 / D), 1e-4 * std::sqrt(n * s2 / D));
    EXPECT_NEAR(double(p[4]), std::sqrt(sxx * s2 / D), 1e-3 * std::sqrt(sxx * s2 / D));
    EXPECT_NEAR(double(p[5]), r, 1e-5);
}

TEST(StraightLine, Failures)
{
    Points d;
    for (int i = 0; i < 4; ++i)
        d.Add(2.0f, static_cast<float>(i));
    FitParameters p{};
    // The 42 is a marker: a failed fit must leave p as the caller had it.
    p[1] = 42.0L;
    EXPECT_FALSE(FitStraightLine(d.x.data(), d.y.data(), 1, 3, p)) << "three points";
    EXPECT_FALSE(FitStraightLine(d.x.data(), d.y.data(), 1, 4, p)) << "equal x";
    EXPECT_EQ(p[1], 42.0L);
    // Sums of squares beyond the single floats are no result.
    Points big;
    // Each x fits a float, but even the smallest square, 1e40, is beyond the float maximum of
    // about 3.4e38.
    for (int i = 1; i <= 6; ++i)
        big.Add(1e20f * i, 1.0f);
    EXPECT_FALSE(FitStraightLine(big.x.data(), big.y.data(), 1, 6, p));
    EXPECT_EQ(p[1], 42.0L);
}

TEST(StraightLine, HorizontalLineHasNoCorrelation)
{
    Points d;
    for (int i = 0; i < 10; ++i)
        d.Add(static_cast<float>(i), 3.0f);
    FitParameters p{};
    ASSERT_TRUE(FitStraightLine(d.x.data(), d.y.data(), 1, 10, p));
    EXPECT_NEAR(double(p[1]), 0.0, 1e-12);
    EXPECT_NEAR(double(p[2]), 3.0, 1e-12);
    // With constant y the correlation formula would be 0/0; the fit reports 0 and still succeeds.
    EXPECT_EQ(p[5], 0.0L);
}

TEST(Polynomial, CoefficientsAndLimits)
{
    Points d;
    for (int i = 0; i < 4; ++i)
        d.Add(static_cast<float>(i), static_cast<float>(i * i));
    FitParameters p{};
    EXPECT_FALSE(FitPolynomial(d.x.data(), d.y.data(), 1, 3, 3, p)) << "n must exceed m";
    // The argument before p is the number of coefficients, not the degree: 3 fits a parabola with
    // the constant term in p[1]. Four points suffice, and y = x^2 gives 0, 0, 1.
    ASSERT_TRUE(FitPolynomial(d.x.data(), d.y.data(), 1, 4, 3, p));
    EXPECT_NEAR(double(p[1]), 0.0, 1e-12);
    EXPECT_NEAR(double(p[2]), 0.0, 1e-12);
    EXPECT_NEAR(double(p[3]), 1.0, 1e-12);
    // Counts of 0 and 31 are refused. The value check below still reads the coefficients of the
    // successful fit: 0 + 0*2 + 1*4 = 4.
    EXPECT_FALSE(FitPolynomial(d.x.data(), d.y.data(), 1, 4, 0, p));
    EXPECT_FALSE(FitPolynomial(d.x.data(), d.y.data(), 1, 4, 31, p));
    EXPECT_NEAR(PolynomialValue(2.0f, p, 3), 4.0f, 1e-6f);

    // A cubic with noise against the double normal equations.
    Points c;
    for (int i = 0; i < 40; ++i) {
        const float x = -2.0f + 0.1f * i;
        c.Add(x, 1.0f - 2.0f * x + 0.5f * x * x * x + 0.05f * std::cos(11.0f * i));
    }
    ASSERT_TRUE(FitPolynomial(c.x.data(), c.y.data(), 1, 40, 4, p));
    // Row r collects the sums of x^(r+s) in columns 0 to 3 and the sum of y*x^r in column 4. The
    // highest power is 3 + 3 = 6, hence seven entries in pw.
    double m[4][5] = {};
    for (int i = 1; i <= 40; ++i) {
        double pw[7] = {1};
        for (int k = 1; k < 7; ++k)
            pw[k] = pw[k - 1] * c.x[i];
        for (int r = 0; r < 4; ++r) {
            for (int s = 0; s < 4; ++s)
                m[r][s] += pw[r + s];
            m[r][4] += c.y[i] * pw[r];
        }
    }
    for (int r = 0; r < 4; ++r)
        for (int s = r + 1; s < 4; ++s) {
            // The factor is taken first because the loop below also clears m[s][r]. No row
            // exchange is needed: with 40 distinct x the matrix is positive definite, so the
            // pivots stay positive.
            const double f = m[s][r] / m[r][r];
            for (int k = 0; k < 5; ++k)
                m[s][k] -= f * m[r][k];
        }
    double a[4];
    for (int r = 3; r >= 0; --r) {
        double sum = m[r][4];
        for (int k = r + 1; k < 4; ++k)
            sum -= m[r][k] * a[k];
        a[r] = sum / m[r][r];
    }
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(double(p[k + 1]), a[k], 1e-9) << "a" << k;
}

TEST(Polynomial, ResultsBeyondTheNumberRangeFail)
{
    // Degree 29 over x around 1e30: whatever the solver makes of it, the
    // fit must not come back with values that are not numbers.
    Points d;
    for (int i = 1; i <= 40; ++i)
        d.Add(1e30f * i, static_cast<float>(i));
    // The model table outlives this test, so ResetFitModels has to put the count back at the end.
    // The checks in between are EXPECTs, which do not leave the test early.
    fitModels[8].count = 30;
    FitParameters p{};
    float chi = -1.0f;
    if (FitCurve(8, d.x.data(), d.y.data(), 1, 40, p, chi)) {
        EXPECT_TRUE(std::isfinite(chi));
        for (int k = 1; k <= 30; ++k)
            EXPECT_TRUE(std::isfinite(p[k]));
    } else {
        EXPECT_EQ(chi, -1.0f);
    }
    ResetFitModels();
}

TEST(LinearSystem, PivotingAndSingularity)
{
    LinearMatrix a{};
    LinearVector b{}, x{};
    a[0] = {0, 1};
    a[1] = {1, 0};
    b = {2, 3};
    ASSERT_EQ(SolveLinearSystem(2, a, b, x), 0);
    EXPECT_EQ(x[0], 3.0L);
    EXPECT_EQ(x[1], 2.0L);
    EXPECT_EQ(a[0][0], 0.0L) << "the caller's matrix stays";

    // Return 2 stands for a singular matrix, here one with an empty first column, and 1 for an
    // unusable size such as 0. A pivot of 1e-20 already counts as singular.
    a[0] = {0, 1};
    a[1] = {0, 2};
    EXPECT_EQ(SolveLinearSystem(2, a, b, x), 2);
    EXPECT_EQ(SolveLinearSystem(0, a, b, x), 1);
    a[0] = {1e-20L};
    EXPECT_EQ(SolveLinearSystem(1, a, b, x), 2);
    a[0] = {4};
    ASSERT_EQ(SolveLinearSystem(1, a, b, x), 0);
    EXPECT_EQ(x[0], 0.5L);

    // A 3 x 3 system that needs a row exchange in the second column.
    a[0] = {2, 1, 1};
    a[1] = {4, 2, 3};
    a[2] = {-2, 5, 1};
    b = {5, 12, 5};
    // The first two entries of row 1 are twice those of row 0, so clearing the first column leaves
    // a zero in the second. The solution 1, 1, 2 gives 2+1+2 = 5, 4+2+6 = 12 and -2+5+2 = 5.
    ASSERT_EQ(SolveLinearSystem(3, a, b, x), 0);
    EXPECT_NEAR(double(x[0]), 1.0, 1e-15);
    EXPECT_NEAR(double(x[1]), 1.0, 1e-15);
    EXPECT_NEAR(double(x[2]), 2.0, 1e-15);
}

} // namespace

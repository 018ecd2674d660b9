// New curves from curves: the combinations on B's X values, copy,
// derivative, integral, filter, exchange and spline, their names and
// refusals, checked against independent computations in display units.
#include <gtest/gtest.h>

#include <cmath>

#include "ops/arithmetic.h"
#include "ops_fixture.h"
#include "platform/cp437.h"

namespace {

using Op = CurveOperation;

OperationSettings AB(int a, int b)
{
    // Ratio, half width and spline points keep their defaults. B must name an existing curve even
    // for an operation that uses A alone, so such calls pass A twice.
    OperationSettings s;
    s.curveA = a;
    s.curveB = b;
    return s;
}

// The newest curve after a successful operation.
int Result(Op op, const OperationSettings& s)
{
    // This cannot be an ASSERT, which needs a function returning void. After a failure the caller
    // still goes on, with the number of whatever curve was last.
    EXPECT_EQ(RunCurveOperation(op, s), OperationResult::Done);
    return curveTable.curveCount;
}

void ExpectPoints(int k, const std::vector<float>& x, const std::vector<float>& y)
{
    // Points in the table count from 1, those in the vectors from 0. A wrong count leaves this
    // helper before the loop reads past the curve, but it does not leave the calling test.
    ASSERT_EQ(curveTable[k].count, static_cast<int>(x.size()));
    for (size_t i = 0; i < x.size(); ++i) {
        EXPECT_FLOAT_EQ(curveTable[k].x[i + 1], x[i]) << "x of point " << i + 1;
        EXPECT_FLOAT_EQ(curveTable[k].y[i + 1], y[i]) << "y of point " << i + 1;
    }
}

class Arithmetic : public OpsTest {};

TEST_F(Arithmetic, CombinesOnTheXValuesOfBInsideTheRangeOfA)
{
    // A gives 5 at X = 0.5 and 10 + 0.5 * 20 = 20 at 1.5, hence the sums 6 and 21. B's point at
    // 2.5 lies beyond A's last X of 2 and is dropped.
    const int a = MakeCurve({0, 1, 2}, {0, 10, 30});
    const int b = MakeCurve({0.5f, 1.5f, 2.5f}, {1, 1, 1});
    // The second point is interpolated in A's last interval; the third lies outside.
    ExpectPoints(Result(Op::Add, AB(a, b)), {0.5f, 1.5f}, {6, 21});
    ExpectPoints(Result(Op::Subtract, AB(a, b)), {0.5f, 1.5f}, {4, 19});
    const int onEdge = MakeCurve({0.5f, 1.5f, 2.0f}, {1, 1, 1});
    ExpectPoints(Result(Op::Add, AB(a, onEdge)), {0.5f, 1.5f, 2.0f}, {6, 21, 31});
    // A descending A brackets the same way.
    const int down = MakeCurve({2, 1, 0}, {30, 10, 0});
    ExpectPoints(Result(Op::Add, AB(down, b)), {0.5f, 1.5f}, {6, 21});
    // Results take numbers too: curves 3, 4 and 6 are sums or differences and 5 is onEdge, so the
    // descending curve is 7.
    EXPECT_EQ(curveTable.names[curveTable.nameCount], "ADD 7+2");
}

TEST_F(Arithmetic, ProductAndQuotientStayInYDisplayUnits)
{
    const int a = MakeCurve({0, 1, 2, 3}, {2, 4, 6, 8});
    const int b = MakeCurve({0.5f, 1, 2, 2.5f}, {3, 0, 5, -2});
    UseScales(-3, 6);
    const long double ys = plot.y.scale;
    // Real values multiplied or divided, then back to display units.
    auto real = [&](long double display) { return display * ys; };
    const int mul = Result(Op::Multiply, AB(a, b));
    // A interpolated by hand at the four X values of B. The scale does not cancel: the first
    // product shows 3 * 3 * ys and the first quotient 3 / 3 / ys.
    const std::vector<long double> aAt = {3, 4, 6, 7};
    const std::vector<long double> bY = {3, 0, 5, -2};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(curveTable[mul].y[i + 1], static_cast<float>(real(aAt[i]) * real(bY[i]) / ys));
    // The quotient leaves out B's point with Y = 0 before counting.
    const int div = Result(Op::Divide, AB(a, b));
    ASSERT_EQ(curveTable[div].count, 3);
    const int kept[3] = {0, 2, 3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(curveTable[div].x[i + 1], curveTable[b].x[kept[i] + 1]);
        EXPECT_FLOAT_EQ(curveTable[div].y[i + 1], static_cast<float>(real(aAt[kept[i]]) / real(bY[kept[i]]) / ys));
    }
    EXPECT_EQ(curveTable.names[curveTable.nameCount], "DIV 1/2");
}

TEST_F(Arithmetic, InterpolationTakesTheFirstBracketingIntervalAndMeansEqualX)
{
    // The intervals from 2 to 1 and from 1 to 3 would give 12.5 and 7.5 at 1.5, so only the first
    // interval leads to 15.
    const int a = MakeCurve({0, 2, 1, 1, 3}, {0, 20, 5, 7, 9});
    // v = 1.5 lies first in [0, 2], although [1, 3] brackets it too.
    EXPECT_DOUBLE_EQ(static_cast<double>(InterpolateA(curveTable[a], 1.5L)), 15.0);
    // An interval of zero width has no slope to follow, so the two Y values are averaged: (4 + 8)
    // / 2 = 6.
    const int flat = MakeCurve({1, 1}, {4, 8});
    EXPECT_DOUBLE_EQ(static_cast<double>(InterpolateA(curveTable[flat], 1.0L)), 6.0);
}

TEST_F(Arithmetic, CopyLeavesTheErrorsBehind)
{
    const int a = MakeCurve({1, 2, 3}, {4, 5, 6}, {0.1f, 0.1f, 0.1f}, {0.2f, 0.2f, 0.2f});
    const int c = Result(Op::Copy, AB(a, a));
    ExpectPoints(c, {1, 2, 3}, {4, 5, 6});
    EXPECT_FALSE(curveTable[c].hasXError);
    EXPECT_FALSE(curveTable[c].hasYError);
    EXPECT_EQ(curveTable.names[curveTable.nameCount], "Copy 1");
}

TEST_F(Arithmetic, DerivativeIsTheCentralDifferenceInDisplayUnits)
{
    // Each inner point gets (next Y - previous Y) / (next X - previous X): 4 / 2 = 2 at X = 1 and
    // 8 / 2 = 4 at X = 2. The two ends lack a neighbour and drop out.
    const int a = MakeCurve({0, 1, 2, 3}, {0, 1, 4, 9});
    ExpectPoints(Result(Op::Derivative, AB(a, a)), {1, 2}, {2, 4});

    // The same parabola stored with exponents: X in milli-units, Y in kilo-units.
    UseScales(-3, 3);
    const int k = Result(Op::Derivative, AB(a, a));
    // Point i of the result belongs to point i + 1 of the source. For i = 1 the real slope is 4e3
    // / 2e-3 = 2e6, shown as 2000.
    for (int i = 1; i <= 2; ++i) {
        const double realX = curveTable[a].x[i + 1] * 1e-3;
        // d(Y)/d(X) of the real values, Y = 1e3 * (x display)^2, shown in Y units.
        const double dx = (curveTable[a].x[i + 2] - curveTable[a].x[i]) * 1e-3;
        const double dy = (curveTable[a].y[i + 2] - curveTable[a].y[i]) * 1e3;
        EXPECT_FLOAT_EQ(curveTable[k].x[i], static_cast<float>(realX / 1e-3));
        EXPECT_FLOAT_EQ(curveTable[k].y[i], static_cast<float>(dy / dx / 1e3));
    }
    EXPECT_EQ(curveTable.names[curveTable.nameCount], "dy/dx 1");
}

TEST_F(Arithmetic, IntegralIsTheRunningTrapezoidSumTimesXScale)
{
    // The areas are 1 * 2 and 2 * 2, which add up to 0, 2, 6. The sum starts at 0 on the first
    // point, so the result has as many points as A.
    const int a = MakeCurve({0, 1, 3}, {2, 2, 2});
    ExpectPoints(Result(Op::Integral, AB(a, a)), {0, 1, 3}, {0, 2, 6});
    UseScales(6, 0);
    ExpectPoints(Result(Op::Integral, AB(a, a)), {0, 1, 3}, {0, 2e6f, 6e6f});
    EXPECT_EQ(curveTable.names[curveTable.nameCount], "Integral 1");
}

// The windowed-sinc low-pass as a textbook writes it, in double.
std::vector<double> TextbookFilter(const std::vector<float>& y, int ratio, int h)
{
    std::vector<double> w(2 * h + 1);
    const double fc = 1.0 / ratio;
    double sum = 0.0;
    for (int i = -h; i <= h; ++i) {
        const double ideal = i == 0 ? 2.0 * fc : std::sin(2.0 * M_PI * fc * i) / (M_PI * i);
        // A Hamming window, 1 in the middle and 0.08 at both ends. With h = 0 the angle would
        // divide by zero.
        const double window = h == 0 ? 1.0 : 0.54 + 0.46 * std::cos(M_PI * i / h);
        w[i + h] = ideal * window;
        sum += w[i + h];
    }
    std::vector<double> out;
    // Only positions where the whole window fits give a point, size - 2h in all. Written as a sum,
    // the condition cannot wrap around below zero when the curve is shorter than the window.
    for (size_t i = 0; i + 2 * h < y.size(); ++i) {
        double v = 0.0;
        for (int j = 0; j <= 2 * h; ++j)
            v += w[j] / sum * y[i + j];
        out.push_back(v);
    }
    return out;
}

TEST_F(Arithmetic, FilterMatchesTheTextbookLowPass)
{
    std::array<long double, 101> w{};
    for (int ratio : {3, 8, 25}) {
        for (int h : {1, 7, 20, 50}) {
            ASSERT_TRUE(FilterCoefficients(ratio, h, w));
            long double sum = 0.0L;
            for (int j = 0; j <= 2 * h; ++j)
                sum += w[j];
            EXPECT_NEAR(static_cast<double>(sum), 1.0, 1e-15) << ratio << " " << h;
            EXPECT_EQ(w[0], w[2 * h]);
        }
    }

    std::vector<float> x, y;
    for (int i = 0; i < 200; ++i) {
        x.push_back(0.5f * i);
        y.push_back(static_cast<float>(3.0 * std::sin(i * 0.05) + std::sin(i * 2.1) + 1e-3 * i));
    }
    UseScales(-6, 9); // the filter works on the stored values alone
    const int a = MakeCurve(x, y);
    OperationSettings s = AB(a, a);
    s.ratio = 8;
    s.halfWidth = 20;
    const int k = Result(Op::Filter, s);
    const std::vector<double> expected = TextbookFilter(y, 8, 20);
    ASSERT_EQ(curveTable[k].count, static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        // The first output is centred on source index 20, so X is shifted by the half width, and
        // 200 points shrink to 160.
        EXPECT_FLOAT_EQ(curveTable[k].x[i + 1], x[i + 20]);
        EXPECT_NEAR(curveTable[k].y[i + 1], expected[i], 1e-5) << "point " << i + 1;
    }
    EXPECT_EQ(curveTable.names[curveTable.nameCount], "Filter 1");

    s.halfWidth = 0;
    ExpectPoints(Result(Op::Filter, s), x, y);
}

// The natural cubic spline as a textbook evaluates it, in double: second
// derivatives by the Thomas algorithm, then the symmetric A/B form.
double TextbookSpline(const std::vector<double>& x, const std::vector<double>& y, double v)
{
    const size_t n = x.size();
    // m holds the second derivatives; its first and last entries stay 0, the natural end
    // condition. x must ascend and hold at least two points.
    std::vector<double> m(n, 0.0), c(n, 0.0), d(n, 0.0);
    for (size_t i = 1; i + 1 < n; ++i) {
        const double h0 = x[i] - x[i - 1], h1 = x[i + 1] - x[i];
        const double a = h0 / 6, b = (h0 + h1) / 3, cc = h1 / 6;
        const double r = (y[i + 1] - y[i]) / h1 - (y[i] - y[i - 1]) / h0;
        // Row i reads a * m[i - 1] + b * m[i] + cc * m[i + 1] = r. Forward elimination removes m[i
        // - 1]; c[0] and d[0] are 0 because m[0] is.
        const double denom = b - a * c[i - 1];
        c[i] = cc / denom;
        d[i] = (r - a * d[i - 1]) / denom;
    }
    // Runs from the back, since each value needs the one after it. With two points n - 2 is 0 and
    // nothing runs.
    for (size_t i = n - 2; i >= 1; --i)
        m[i] = d[i] - c[i] * m[i + 1];
    size_t k = 0;
    // Stops at the last interval, so k + 1 stays a valid index and a value slightly beyond either
    // end is taken from the outer cubic.
    while (k + 2 < n && v > x[k + 1])
        ++k;
    const double h = x[k + 1] - x[k];
    // A is 1 at the left point and 0 at the right one, and the cubic terms vanish at both, so the
    // curve passes through the given points.
    const double A = (x[k + 1] - v) / h, B = 1 - A;
    return A * y[k] + B * y[k + 1] + ((A * A * A - A) * m[k] + (B * B * B - B) * m[k + 1]) * h * h / 6;
}

TEST_F(Arithmetic, SplineMatchesTheTextbookNaturalSpline)
{
    const int three = MakeCurve({0, 1, 3}, {1, 3, 2});
    OperationSettings s = AB(three, three);
    // Ten points per interval and the final one: 2 * 10 + 1 = 21, with the source points at 1, 11
    // and 21.
    s.splinePoints = 10;
    const int k = Result(Op::Spline, s);
    ASSERT_EQ(curveTable[k].count, 21);
    // The points with j = 0, and the last one, are the source points.
    EXPECT_FLOAT_EQ(curveTable[k].x[1], 0);
    EXPECT_FLOAT_EQ(curveTable[k].y[1], 1);
    EXPECT_FLOAT_EQ(curveTable[k].x[11], 1);
    EXPECT_FLOAT_EQ(curveTable[k].y[11], 3);
    EXPECT_FLOAT_EQ(curveTable[k].x[21], 3);
    EXPECT_FLOAT_EQ(curveTable[k].y[21], 2);
    EXPECT_EQ(curveTable.names[curveTable.nameCount], "Spline 1");

    // An uneven, descending curve in display units with exponents.
    UseScales(3, -3);
    std::vector<float> x, y;
    std::vector<double> xd, yd;
    for (int i = 0; i < 12; ++i) {
        x.push_back(static_cast<float>(10.0 - i * 0.7 - 0.05 * i * i));
        y.push_back(static_cast<float>(std::cos(i * 0.9) * 40.0));
    }
    for (int i = 11; i >= 0; --i) { // the textbook wants ascending X
        xd.push_back(x[i]);
        yd.push_back(y[i]);
    }
    const int a = MakeCurve(x, y);
    s = AB(a, a);
    s.splinePoints = 7;
    const int r = Result(Op::Spline, s);
    ASSERT_EQ(curveTable[r].count, 11 * 7 + 1);
    for (int i = 1; i <= curveTable[r].count; ++i) {
        const float v = curveTable[r].x[i];
        EXPECT_NEAR(curveTable[r].y[i], TextbookSpline(xd, yd, v), 2e-4) << "point " << i;
    }

    // Two points: the straight line.
    const int two = MakeCurve({1, 2}, {5, 7});
    s = AB(two, two);
    s.splinePoints = 4;
    ExpectPoints(Result(Op::Spline, s), {1, 1.25f, 1.5f, 1.75f, 2}, {5, 5.5f, 6, 6.5f, 7});
}

TEST_F(Arithmetic, ExchangeMovesValuesBetweenTheAxisUnits)
{
    UseScales(3, -6);
    // X = 1 is 1e3 in real terms and 1e9 in Y units; Y = 7 is 7e-6 in real terms and becomes 7e-9
    // in X units.
    const int a = MakeCurve({1, 2}, {5, 7});
    const int k = Result(Op::Exchange, AB(a, a));
    // Real X becomes real Y and back, each in the other axis' units.
    EXPECT_FLOAT_EQ(curveTable[k].y[1], static_cast<float>(1 * 1e3 / 1e-6));
    EXPECT_FLOAT_EQ(curveTable[k].x[2], static_cast<float>(7 * 1e-6 / 1e3));
    EXPECT_EQ(curveTable.names[curveTable.nameCount], "X<>Y 1");
}

TEST_F(Arithmetic, NamesAreCutToTwelveCharacters)
{
    EXPECT_EQ(OperationName(Op::Add, 100, 101), "ADD 100+101");
    EXPECT_EQ(OperationName(Op::Multiply, 7, 12), "MUL 7*12");
    EXPECT_EQ(OperationName(Op::Subtract, 12, 3), "SUB 12-3");
    EXPECT_EQ(OperationName(Op::Integral, 128, 1), "Integral 128");
    // Integral 128 just fits with 12 characters. Here the last digit is lost, so the name reads
    // like that of curve 100.
    EXPECT_EQ(OperationName(Op::Integral, 1000, 1), "Integral 100");
    EXPECT_EQ(OperationName(Op::Add, 1000, 2000), "ADD 1000+200");
}

// Every refusal leaves the table as it was.
TEST_F(Arithmetic, RefusalsChangeNothing)
{
    const int a = MakeCurve({0, 1, 2}, {0, 1, 4});
    const int far = MakeCurve({10, 11}, {1, 1});
    const int repeated = MakeCurve({0, 1, 1, 2}, {0, 1, 2, 3});
    // X returns to 0 after 1, so the neighbours of point 2 share an X value and the central
    // difference would divide by zero.
    const int loop = MakeCurve({0, 1, 0, 2}, {0, 1, 2, 3});
    // These values are not 0, so the division keeps the points: 1 / 1e-38 still fits a float, but
    // 4 / 1e-38 = 4e38 exceeds its largest value of about 3.4e38.
    const int tiny = MakeCurve({1, 2}, {1e-38f, 1e-38f});
    struct Case {
        Op op;
        int a, b, ratio, halfWidth, splinePoints;
        OperationResult expected;
    } cases[] = {
        {Op::Copy, a, 9, 8, 20, 10, OperationResult::InvalidCurve}, // B unused, still checked
        {Op::Copy, 0, a, 8, 20, 10, OperationResult::InvalidCurve},
        {Op::Add, a, far, 8, 20, 10, OperationResult::NoResult},      // no overlap
        {Op::Derivative, a, a, 8, 20, 10, OperationResult::NoResult}, // one point only
        {Op::Derivative, loop, a, 8, 20, 10, OperationResult::RepeatedX},
        {Op::Filter, a, a, 8, 1, 10, OperationResult::NoResult}, // 2H >= nA - 1
        {Op::Filter, a, a, 0, 0, 10, OperationResult::BadRatio},
        {Op::Filter, a, a, 8, -1, 10, OperationResult::BadHalfWidth},
        {Op::Spline, repeated, a, 8, 20, 10, OperationResult::NotMonotonic},
        {Op::Spline, loop, a, 8, 20, 10, OperationResult::NotMonotonic},
        {Op::Spline, a, a, 8, 20, 0, OperationResult::BadSplinePoints},
        {Op::Spline, a, a, 8, 20, -3, OperationResult::BadSplinePoints},
        {Op::Spline, a, a, 8, 20, 8192, OperationResult::NoResult}, // 16385 points
        {Op::Divide, a, tiny, 8, 20, 10, OperationResult::OutOfRange},
    };
    for (const Case& c : cases) {
        OperationSettings s;
        s.curveA = c.a;
        s.curveB = c.b;
        s.ratio = c.ratio;
        s.halfWidth = c.halfWidth;
        s.splinePoints = c.splinePoints;
        EXPECT_EQ(RunCurveOperation(c.op, s), c.expected) << "operation " << static_cast<int>(c.op) << " A " << c.a;
        EXPECT_EQ(curveTable.curveCount, 5);
        EXPECT_EQ(curveTable.nameCount, 5);
        // A refused operation must not have written its own name over the last entry either, which
        // the counts would not show.
        EXPECT_EQ(curveTable.names[5], curveTable.names[1]);
    }
    EXPECT_EQ(OperationMessage(OperationResult::InvalidCurve), Cp437("Ungültige Kurven-Nummer!"));
    EXPECT_EQ(OperationMessage(OperationResult::NotMonotonic), Cp437("Kein Fit möglich!"));
    EXPECT_EQ(OperationMessage(OperationResult::NoResult), "");

    ResetCurveTable();
    EXPECT_EQ(RunCurveOperation(Op::Copy, AB(1, 1)), OperationResult::InvalidCurve);
}

} // namespace

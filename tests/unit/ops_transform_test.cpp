// Value transforms in place: every operation with its error propagation at
// axis scale 1 and at other exponents, the log preparation and its
// questions, sorting, and setting values of a range.
#include <gtest/gtest.h>

#include <cmath>

#include "ops/transform.h"
#include "ops_fixture.h"
#include "platform/cp437.h"
#include "ui/dialog.h"

namespace {

using T = TransformKind;

class Transform : public OpsCommandTest {};

TEST_F(Transform, EveryOperationWithItsErrorAtScaleOne)
{
    struct Case {
        T kind;
        float v, x, e;
        double newX, newE;
    } cases[] = {
        {T::Add, 5, 1, 0.1f, 6, 0.1},
        {T::Multiply, -1, 3, 0.5f, -3, -0.5},
        {T::Divide, 4, 3, 0.5f, 0.75, 0.125},
        {T::Exponentiate, 0, 2, 0.1f, std::exp(2.0), 0.1 * std::exp(2.0)},
        {T::Logarithm, 0, 10, 0.1f, std::log(10.0), 0.01},
        {T::Power, 2, 3, 0.1f, 9, 0.6},
        {T::Power, 0.5f, 4, 0.2f, 2, 0.05},
    };
    for (const Case& c : cases) {
        for (bool onX : {true, false}) {
            ResetCurveTable();
            const int k = MakeCurve({c.x, c.x}, {c.x, c.x}, {c.e, c.e}, {c.e, c.e});
            ASSERT_TRUE(ApplyTransform(k, c.kind, onX, c.v));
            const Curve& r = curveTable[k];
            const float nx = onX ? r.x[2] : r.y[2], ne = onX ? r.xError[2] : r.yError[2];
            const float ox = onX ? r.y[2] : r.x[2], oe = onX ? r.yError[2] : r.xError[2];
            EXPECT_FLOAT_EQ(nx, static_cast<float>(c.newX)) << static_cast<int>(c.kind) << onX;
            EXPECT_FLOAT_EQ(ne, static_cast<float>(c.newE)) << static_cast<int>(c.kind) << onX;
            EXPECT_EQ(ox, c.x); // the other axis stays
            EXPECT_EQ(oe, c.e);
        }
    }
}

// At other exponents the value goes through its real number and the error
// follows the real derivative, both stored in display units again.
TEST_F(Transform, ScaledValuesGoThroughTheirRealNumbers)
{
    UseScales(-3, 3);
    const double s = 1e3; // the Y scale
    const float y = 0.004f, e = 0.0005f, v = 1.5f;
    struct Case {
        T kind;
        double realY, realE;
    } cases[] = {
        {T::Exponentiate, std::exp(y * s), e * s * std::exp(y * s)},
        {T::Logarithm, std::log(y * s), e * s / (y * s)},
        {T::Power, std::pow(y * s, v), e * s * v * std::pow(y * s, v - 1)},
    };
    for (const Case& c : cases) {
        ResetCurveTable();
        const int k = MakeCurve({1, 2}, {y, y}, {}, {e, e});
        ASSERT_TRUE(ApplyTransform(k, c.kind, false, v));
        EXPECT_NEAR(curveTable[k].y[1] * s / c.realY, 1.0, 1e-6) << static_cast<int>(c.kind);
        EXPECT_NEAR(curveTable[k].yError[1] * s / c.realE, 1.0, 1e-6) << static_cast<int>(c.kind);
    }
    // Additive and multiplicative values are understood in display units.
    ResetCurveTable();
    const int k = MakeCurve({1, 2}, {y, y}, {}, {e, e});
    ApplyTransform(k, T::Add, false, 2);
    EXPECT_FLOAT_EQ(curveTable[k].y[1], y + 2);
    EXPECT_EQ(curveTable[k].yError[1], e);
}

TEST_F(Transform, LogPreparationAsksPerCurve)
{
    // Yes: values <= 0 become the smallest positive value, then ln.
    LoadInputScript("key j\n");
    const int k = MakeCurve({1, 2, 3, 4}, {-1, 0, 1, 10});
    ASSERT_TRUE(ApplyTransform(k, T::Logarithm, false, 0));
    const std::vector<float> expected = {0, 0, 0, 2.302585f};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(Ys(k)[i], expected[i], 1e-6);
    EXPECT_NE(NewTrace().find("ask Sollen Werte <= 0 modifiziert werden ?\nanswer yes"), std::string::npos)
        << NewTrace();

    // No: the curve stays as it was.
    LoadInputScript("key n\n");
    const int no = MakeCurve({1, 2}, {-1, 4});
    EXPECT_FALSE(ApplyTransform(no, T::Power, false, 2));
    EXPECT_EQ(Ys(no), (std::vector<float>{-1, 4}));

    // Nothing positive: the message, nothing asked.
    LoadInputScript("key Enter\n");
    const int none = MakeCurve({-2, 0}, {1, 2});
    EXPECT_FALSE(ApplyTransform(none, T::Logarithm, true, 0));
    EXPECT_EQ(Xs(none), (std::vector<float>{-2, 0}));
    EXPECT_NE(NewTrace().find("message Alle Werte <= Null!"), std::string::npos);

    // All positive: no question at all.
    float values[3] = {3, 1e36f, 0.5f};
    EXPECT_EQ(PrepareForLog(values, 3, false), TransformResult::Done);
    EXPECT_EQ(values[2], 0.5f);
}

TEST_F(Transform, ResultsBeyondTheSingleRangeChangeNothing)
{
    LoadInputScript("key Enter\nkey Enter\n");
    const int k = MakeCurve({1, 100}, {1, 2}, {0.1f, 0.1f}, {});
    EXPECT_FALSE(ApplyTransform(k, T::Exponentiate, true, 0));
    EXPECT_FALSE(ApplyTransform(k, T::Divide, true, 1e-38f));
    EXPECT_EQ(Xs(k), (std::vector<float>{1, 100}));
    EXPECT_EQ(Values(curveTable[k].xError, 2), (std::vector<float>{0.1f, 0.1f}));
    EXPECT_NE(NewTrace().find(ToUtf8(Cp437("message Zahlenbereich überschritten!"))), std::string::npos);
}

// The transform itself opens no box: it says why it stopped, the curve
// unchanged, and the command asks and shows.
TEST_F(Transform, TheTransformReturnsWhyAndShowsNothing)
{
    struct Case {
        const char* what;
        std::vector<float> y;
        T kind;
        float v;
        bool raise;
        TransformResult result;
    };
    const Case cases[] = {
        {"nothing positive", {-1, 0}, T::Logarithm, 0, false, TransformResult::AllNonPositive},
        {"some <= 0", {-1, 4}, T::Power, 2, false, TransformResult::AskRaise},
        {"beyond the single range", {1, 100}, T::Exponentiate, 0, false, TransformResult::OutOfRange},
        {"divisor 0", {1, 2}, T::Divide, 0, false, TransformResult::Refused},
    };
    for (const Case& c : cases) {
        const int k = MakeCurve({1, 2}, c.y);
        EXPECT_EQ(TransformCurve(k, c.kind, false, c.v, c.raise), c.result) << c.what;
        EXPECT_EQ(Ys(k), c.y) << c.what;
        const std::string trace = NewTrace();
        EXPECT_EQ(trace.find("ask "), std::string::npos) << c.what << trace;
        EXPECT_EQ(trace.find("message "), std::string::npos) << c.what << trace;
    }
    EXPECT_EQ(TransformCurve(curveTable.curveCount + 1, T::Add, false, 1), TransformResult::Refused);
    // The answer given beforehand: values <= 0 raised, then the power.
    const int k = MakeCurve({1, 2}, {-1, 4});
    EXPECT_EQ(TransformCurve(k, T::Power, false, 2, true), TransformResult::Done);
    EXPECT_EQ(Ys(k), (std::vector<float>{16, 16}));
}

TEST_F(Transform, SortKeepsEachPointTogether)
{
    const int a = MakeCurve({3, 1, 2, 1}, {10, 20, 30, 40}, {}, {1, 2, 3, 4});
    const int b = MakeCurve({2, 1}, {5, 6});
    ASSERT_TRUE(ApplyTransform(a, T::Sort, false, 0));
    ASSERT_TRUE(ApplyTransform(b, T::Sort, false, 0));
    EXPECT_EQ(Xs(a), (std::vector<float>{1, 1, 2, 3}));
    EXPECT_EQ(Ys(a), (std::vector<float>{20, 40, 30, 10}));
    EXPECT_EQ(Values(curveTable[a].yError, 4), (std::vector<float>{2, 4, 3, 1}));
    EXPECT_EQ(Ys(b), (std::vector<float>{6, 5}));
}

TEST_F(Transform, SetValuesWritesOnlyTheRangeAndExistingArrays)
{
    const int k = MakeCurve({1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(SetCurveValues(k, ValueTarget::Y, 3, 5, 0));
    EXPECT_EQ(Ys(k), (std::vector<float>{1, 2, 0, 0, 0, 6}));
    EXPECT_FALSE(SetCurveValues(k, ValueTarget::YError, 1, 2, 1));
    EXPECT_FALSE(SetCurveValues(k, ValueTarget::X, 5, 7, 1));
    EXPECT_EQ(Xs(k), (std::vector<float>{1, 2, 3, 4, 5, 6}));
}

TEST_F(Transform, CommandAsksTheDivisorAgainUntilItIsNotZero)
{
    MakeCurve({2, 4}, {1, 1}, {0.2f, 0.4f}, {});
    // Item 5 "X-Divisor", 0 refused, then 2, then all curves.
    LoadInputScript("key i\ntext 0\nkey Enter\ntext 2\nkey Enter\nkey Enter\n");
    TransformCommand();
    EXPECT_EQ(Xs(1), (std::vector<float>{1, 2}));
    EXPECT_EQ(Values(curveTable[1].xError, 2), (std::vector<float>{0.1f, 0.2f}));
    const std::string trace = NewTrace();
    size_t asked = 0;
    for (size_t p = trace.find("input Divisor: "); p != std::string::npos; p = trace.find("input Divisor: ", p + 1))
        ++asked;
    EXPECT_EQ(asked, 2u) << trace;
    // X changed: the X range follows the new values.
    EXPECT_LE(plot.x.min, 1.0f);
    EXPECT_GE(plot.x.max, 2.0f);
    EXPECT_LT(plot.x.max, 4.0f);

    // Esc at the prompt ends the command before any curve changes.
    LoadInputScript("key i\nkey Esc\n");
    TransformCommand();
    EXPECT_EQ(Xs(1), (std::vector<float>{1, 2}));
}

TEST_F(Transform, CommandAsksBeforeTheLogarithmOfEachCurve)
{
    MakeCurve({1, 2}, {0, 10});
    MakeCurve({1, 2}, {-5, 10});
    MakeCurve({1, 2}, {1, 10});
    // "Y-logarithmieren" on all curves: yes for the first, no for the second.
    LoadInputScript("key r\nkey Enter\nkey j\nkey n\n");
    TransformCommand();
    EXPECT_NEAR(Ys(1)[0], std::log(10.0f), 1e-6);
    EXPECT_EQ(Ys(2), (std::vector<float>{-5, 10}));
    EXPECT_NEAR(Ys(3)[0], 0.0f, 1e-7);
    const std::string trace = NewTrace();
    EXPECT_NE(trace.find("answer yes\nask Sollen Werte <= 0 modifiziert werden ?\nanswer no\n"), std::string::npos)
        << trace;
}

TEST_F(Transform, SetValuesCommandLeavesTheRangesAlone)
{
    MakeCurve({1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6});
    AutoscaleX();
    AutoscaleY();
    UpdateAxes();
    const float yMin = plot.y.min, yMax = plot.y.max;
    // "y-Werte setzen", value 100, points 3 and 5 picked with the cursor.
    LoadInputScript("key y\ntext 100\nkey Enter\nkey Right\nkey Right\nkey Enter\n"
                    "key Right\nkey Right\nkey Enter\n");
    SetValuesCommand();
    EXPECT_EQ(Ys(1), (std::vector<float>{1, 2, 100, 100, 100, 6}));
    EXPECT_EQ(plot.y.min, yMin);
    EXPECT_EQ(plot.y.max, yMax);
}

} // namespace

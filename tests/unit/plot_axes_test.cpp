// Axis scaling: exponents and in-place rescaling, ticks, visible windows,
// autoscale, the log conversion and values that are not finite.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/bios.h"
#include "plot_fixture.h"

namespace {

class Axes : public ::testing::Test {
protected:
    void SetUp() override { ResetPlotWorld(); }
};

void ScaleAll()
{
    AutoscaleX();
    AutoscaleY();
    UpdateAxes();
}

TEST_F(Axes, SmallRangeGoesToMilliUnits)
{
    const int k = AddCurve({0.0f, 0.1f, 0.3f}, {1.0f, 2.0f, 3.0f});
    ScaleAll();
    EXPECT_EQ(plot.x.exponent, -3);
    EXPECT_FLOAT_EQ(plot.x.scale, 0.001f);
    EXPECT_FLOAT_EQ(plot.x.max, 300.0f);
    EXPECT_FLOAT_EQ(curveTable[k].x[2], 100.0f);
    EXPECT_EQ(kTickSteps[plot.x.ticks.stepIndex], 50.0L);
    EXPECT_FLOAT_EQ(plot.x.ticks.firstTick, 0.0f);
    EXPECT_EQ(plot.x.ticks.tickCount, 7);
    EXPECT_EQ(plot.x.ticks.decimals, 0);
    EXPECT_EQ(plot.x.exponentLabel, "X10^-3");
}

TEST_F(Axes, LargeRangeGoesToKiloUnits)
{
    const int k = AddCurve({1200.0f, 5600.0f}, {0.0f, 1.0f}, {100.0f, 200.0f});
    ScaleAll();
    // The X error widened the range: redo it with the plain limits.
    plot.x.min = 1.2f;
    plot.x.max = 5.6f;
    UpdateAxes();
    EXPECT_EQ(plot.x.exponent, 3);
    EXPECT_FLOAT_EQ(curveTable[k].x[1], 1.2f);
    EXPECT_FLOAT_EQ(curveTable[k].xError[2], 0.2f);
    EXPECT_EQ(kTickSteps[plot.x.ticks.stepIndex], 1.0L);
    EXPECT_FLOAT_EQ(plot.x.ticks.firstTick, 2.0f);
    EXPECT_EQ(plot.x.ticks.tickCount, 4);
    EXPECT_EQ(plot.x.exponentLabel, "X10^3");
    EXPECT_EQ(TickLabel(plot.x.ticks.firstTick, plot.x.ticks.decimals), "2");
}

TEST_F(Axes, SecondUpdateChangesNothing)
{
    const int k = AddCurve({0.001f, 0.002f, 0.004f}, {-7000.0f, 3.0f, 12000.0f});
    ScaleAll();
    const PlotSettings before = plot;
    const std::vector<float> x = curveTable[k].x, y = curveTable[k].y;
    UpdateAxes();
    EXPECT_EQ(plot.x.exponent, before.x.exponent);
    EXPECT_EQ(plot.y.exponent, before.y.exponent);
    EXPECT_EQ(plot.x.min, before.x.min);
    EXPECT_EQ(plot.y.max, before.y.max);
    EXPECT_EQ(plot.y.ticks.firstTick, before.y.ticks.firstTick);
    EXPECT_EQ(plot.y.ticks.tickCount, before.y.ticks.tickCount);
    EXPECT_EQ(curveTable[k].x, x);
    EXPECT_EQ(curveTable[k].y, y);
}

TEST_F(Axes, LogAxisTicksAtWholeDecades)
{
    AddCurve({0.01f, 1.0f, 1000.0f}, {1.0f, 2.0f, 3.0f});
    SetLogScale(Axis::X);
    ScaleAll();
    EXPECT_TRUE(plot.x.log);
    EXPECT_NEAR(plot.x.min, -2.0f, 1e-5f);
    EXPECT_NEAR(plot.x.max, 3.0f, 1e-5f);
    EXPECT_EQ(plot.x.ticks.stepIndex, 10);
    EXPECT_FLOAT_EQ(plot.x.ticks.firstTick, plot.x.min);
    EXPECT_EQ(plot.x.ticks.tickCount, 6);
    EXPECT_EQ(plot.x.ticks.decimals, 0);
    EXPECT_EQ(TickLabel(plot.x.ticks.firstTick, 0), "-2");
    EXPECT_EQ(plot.x.exponentLabel, "Log10");
    EXPECT_EQ(plot.x.scale, 1.0f);
}

TEST_F(Axes, LogAndBackRestoresValuesAndErrors)
{
    const int k = AddCurve({2.0f, 50.0f}, {1.0f, 2.0f}, {0.2f, 5.0f});
    SetLogScale(Axis::X);
    EXPECT_NEAR(curveTable[k].x[2], std::log10(50.0f), 1e-6f);
    EXPECT_NEAR(curveTable[k].xError[1], std::log10(2.0) * 0.1, 1e-6);
    SetLinearScale(Axis::X);
    EXPECT_FALSE(plot.x.log);
    EXPECT_NEAR(curveTable[k].x[2], 50.0f, 1e-4f);
    EXPECT_NEAR(curveTable[k].xError[1], 0.2f, 1e-5f);
}

TEST_F(Axes, LogRefusedWhenNoValueIsPositive)
{
    const int k = AddCurve({-1.0f, 0.0f}, {1.0f, 2.0f});
    LoadInputScript("key Enter\n");
    SetLogScale(Axis::X);
    EXPECT_FALSE(plot.x.log);
    EXPECT_EQ(curveTable[k].x[1], -1.0f);
}

TEST_F(Axes, LogWithNonPositiveValuesAsksAndKeepsDataOnNo)
{
    const int k = AddCurve({-1.0f, 0.0f, 2.0f, 5.0f}, {1.0f, 2.0f, 3.0f, 4.0f});
    LoadInputScript("key Esc\n");
    SetLogScale(Axis::X);
    EXPECT_FALSE(plot.x.log);
    EXPECT_EQ(curveTable[k].x[1], -1.0f);
    EXPECT_EQ(curveTable[k].x[4], 5.0f);
}

// The plan that the axis command shows its box or question from, without
// any box: what the values of the axis allow, and the smallest positive one
// that values <= 0 become. NaN has no logarithm either.
TEST_F(Axes, LogScalePlanFromTheValuesOfTheAxis)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::vector<float> x;
        LogScaleState state;
        float smallest;
    };
    const Case cases[] = {
        {{-1.0f, 0.0f}, LogScaleState::AllNonPositive, 1e36f},
        {{-1.0f, 0.5f, 2.0f}, LogScaleState::AskModify, 0.5f},
        {{nan, 3.0f}, LogScaleState::AskModify, 3.0f},
        {{4.0f, 0.25f}, LogScaleState::Ready, 0.25f},
    };
    for (const Case& c : cases) {
        ResetPlotWorld();
        const int k = AddCurve(c.x, std::vector<float>(c.x.size(), 1.0f));
        const LogScalePlan plan = PlanLogScale(Axis::X);
        EXPECT_EQ(plan.state, c.state) << "first value " << c.x[0];
        EXPECT_EQ(plan.smallest, c.smallest) << "first value " << c.x[0];
        EXPECT_FALSE(plot.x.log);
        EXPECT_EQ(curveTable[k].x[c.x.size()], c.x.back()) << "the plan changes nothing";
    }
    ResetPlotWorld();
    AddCurve({-1.0f, 0.5f, 2.0f}, {1.0f, 1.0f, 1.0f});
    ApplyLogScale(Axis::X, PlanLogScale(Axis::X));
    EXPECT_TRUE(plot.x.log);
    EXPECT_NEAR(curveTable[1].x[1], std::log10(0.5f), 1e-6f);
    EXPECT_EQ(PlanLogScale(Axis::X).state, LogScaleState::AlreadyLog);
}

TEST_F(Axes, AutoscaleRules)
{
    ScaleAll();
    EXPECT_EQ(plot.x.min, 0.0f);
    EXPECT_EQ(plot.x.max, 1.0f);
    EXPECT_EQ(plot.y.min, 0.0f);
    EXPECT_EQ(plot.y.max, 1.0f);

    const int k = AddCurve({1.0f, 2.0f, 3.0f}, {5.0f, 5.0f, 5.0f}, {}, {1.0f, -2.0f, 0.5f});
    AutoscaleX();
    AutoscaleY();
    EXPECT_EQ(plot.x.min, 1.0f);
    EXPECT_EQ(plot.x.max, 3.0f);
    EXPECT_EQ(plot.y.min, 3.0f); // the error counts by its size
    EXPECT_EQ(plot.y.max, 7.0f);
    curveTable[k].showYError = false;
    AutoscaleY();
    EXPECT_EQ(plot.y.min, 5.0f);
    EXPECT_EQ(plot.y.max, 6.0f); // an empty range gets one unit
    curveTable[k].shown = false;
    AutoscaleY();
    EXPECT_EQ(plot.y.max, 1.0f);
}

TEST_F(Axes, VisibleWindows)
{
    const int inside = AddCurve({1.0f, 2.0f, 3.0f, 4.0f, 5.0f}, {1.0f, 2.0f, 3.0f, 4.0f, 50.0f});
    const int outside = AddCurve({10.0f, 11.0f, 12.0f}, {-100.0f, 100.0f, 0.0f});
    plot.x.min = 2.0f;
    plot.x.max = 4.0f;
    UpdateAxes();
    EXPECT_EQ(curveTable[inside].first, 2);
    EXPECT_EQ(curveTable[inside].last, 4);
    EXPECT_EQ(curveTable[outside].first, 3);
    EXPECT_EQ(curveTable[outside].last, 1);
    // The empty window and the points beyond X are left out.
    AutoscaleY();
    EXPECT_EQ(plot.y.min, 2.0f);
    EXPECT_EQ(plot.y.max, 4.0f);
}

// A narrow range far from zero: the walk to the first tick stops once
// xMin - 0.0002 is no longer above it, compared exactly. 256.000214 lies
// 0.000214 above the tick 256, which is outside the frame; rounded to the
// float grid the difference came out as 0.0002 and the walk stopped there.
// The sweep covers the floats from 256 on, a few of which fell the same way.
TEST_F(Axes, FirstTickIsNeverLeftOfTheFrame)
{
    const auto Check = [](float min) {
        ResetPlotSettings();
        plot.x.min = min;
        plot.x.max = min + 0.7f;
        UpdateAxes();
        ASSERT_EQ(plot.x.exponent, 0);
        EXPECT_GE(static_cast<long double>(plot.x.ticks.firstTick), static_cast<long double>(min) - 0.0002L)
            << std::to_string(min);
    };
    Check(256.000214f);
    EXPECT_FLOAT_EQ(plot.x.ticks.firstTick, 256.1f);
    EXPECT_EQ(plot.x.ticks.tickCount, 7); // 256.1 ... 256.7
    for (float min = 256.0f; min < 256.5f; min = std::nextafter(min, 1000.0f))
        Check(min);
}

// None of these may hang or leave a limit that is not a number.
TEST_F(Axes, ValuesThatAreNotFinite)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const int k = AddCurve({1.0f, nan, 3.0f, inf}, {2.0f, 4.0f, -inf, nan});
    ScaleAll();
    EXPECT_EQ(plot.x.min, 1.0f);
    EXPECT_EQ(plot.x.max, 3.0f);
    EXPECT_EQ(plot.y.min, 2.0f);
    EXPECT_EQ(plot.y.max, 4.0f);
    EXPECT_EQ(curveTable[k].first, 1);

    struct Limits {
        float min, max;
    };
    for (const Limits l : {Limits{nan, nan}, Limits{-inf, inf}, Limits{5.0f, 5.0f}, Limits{0.0f, inf},
                           Limits{999.9999f, 1000.0001f}, Limits{3e38f, 3.0000001e38f}, Limits{1e-44f, 2e-44f}}) {
        SCOPED_TRACE(std::to_string(l.min) + " " + std::to_string(l.max));
        ResetPlotSettings();
        plot.x.min = plot.y.min = l.min;
        plot.x.max = plot.y.max = l.max;
        UpdateAxes();
        EXPECT_GE(plot.x.ticks.tickCount, 1);
        EXPECT_LE(plot.x.ticks.tickCount, 1000);
        EXPECT_EQ(plot.x.exponent % 3, 0);
    }
}

} // namespace

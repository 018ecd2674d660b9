// The axis keys and the axis dialog on the HEADLESS screen: ranges typed
// in display units, the reopen rule, grid, and the log questions.
#include <gtest/gtest.h>

#include <cmath>

#include "plot_screen_fixture.h"

namespace {

class AxisKeys : public HeadlessScreen {
protected:
    // Leaves X at 1 to 4 and Y at 10 to 30; both limits must be set before UpdateAxes, which
    // derives ticks and visible windows from them.
    void Linear()
    {
        AddCurve({1.0f, 2.0f, 4.0f}, {10.0f, 20.0f, 30.0f});
        AutoscaleX();
        AutoscaleY();
        UpdateAxes();
    }
};

TEST_F(AxisKeys, DialogReopensUntilTheRangesAreSound)
{
    Linear();
    // x-Min 5 above x-Max 4: Esc brings the dialog back until X-Max is 10.
    LoadInputScript("key Enter\ntext 5\nkey Enter\nkey Esc\nkey X\ntext 10\nkey Enter\nkey Esc\n");
    AxisCommand('x');
    EXPECT_EQ(plot.x.min, 5.0f);
    EXPECT_EQ(plot.x.max, 10.0f);
    // An empty script proves the first Esc did not close the dialog; otherwise the later keys
    // would still be queued.
    EXPECT_FALSE(ScriptEventPending());
}

TEST_F(AxisKeys, GridAndAutoscaleKeys)
{
    Linear();
    AxisCommand('G');
    EXPECT_TRUE(plot.grid);
    plot.x.min = 2.0f;
    plot.x.max = 3.0f;
    plot.y.min = -5.0f;
    // Lower-case m rescales X alone, so the -5 set by hand on Y survives until M.
    AxisCommand('m');
    EXPECT_EQ(plot.x.min, 1.0f);
    EXPECT_EQ(plot.x.max, 4.0f);
    EXPECT_EQ(plot.y.min, -5.0f);
    AxisCommand('M');
    EXPECT_EQ(plot.y.min, 10.0f);
}

TEST_F(AxisKeys, LogThroughTheDialogAndBack)
{
    Linear();
    LoadInputScript("key l\n");
    // The dialog is opened with y, yet its l key converts the X axis.
    AxisCommand('y');
    ASSERT_TRUE(plot.x.log);
    EXPECT_NEAR(plot.x.max, std::log10(4.0f), 1e-6f);
    EXPECT_EQ(plot.x.exponentLabel, "Log10");
    AxisCommand('l');
    EXPECT_FALSE(plot.x.log);
    EXPECT_NEAR(curveTable[1].x[3], 4.0f, 1e-5f);
}

TEST_F(AxisKeys, NonPositiveValuesModifiedOnYes)
{
    const int k = AddCurve({-1.0f, 0.0f, 2.0f, 5.0f}, {1.0f, 2.0f, 3.0f, 4.0f}, {0.5f, 0.5f, 0.5f, 0.5f});
    AutoscaleX();
    AutoscaleY();
    UpdateAxes();
    LoadInputScript("key j\n");
    AxisCommand('l');
    ASSERT_TRUE(plot.x.log);
    const float log2 = std::log10(2.0f);
    // Entries count from 1: -1 and 0 both become 2, the smallest positive value, before the
    // logarithm.
    EXPECT_NEAR(curveTable[k].x[1], log2, 1e-6f);
    EXPECT_NEAR(curveTable[k].x[2], log2, 1e-6f);
    // Errors convert to log10(2) * error / value: 0.5 on 2 gives a quarter, while the replaced
    // point gets the full log10(2), a ratio of 1.
    EXPECT_NEAR(curveTable[k].xError[2], log2, 1e-6f);
    EXPECT_NEAR(curveTable[k].xError[3], log2 * 0.25f, 1e-6f);
}

TEST_F(AxisKeys, RefusedConversionStillRedraws)
{
    const int k = AddCurve({-1.0f, 0.0f, 2.0f}, {1.0f, 2.0f, 3.0f});
    AutoscaleX();
    AutoscaleY();
    UpdateAxes();
    LoadInputScript("key n\n");
    AxisCommand('l');
    EXPECT_FALSE(plot.x.log);
    // Declining must leave even the non-positive values as they were.
    EXPECT_EQ(curveTable[k].x[1], -1.0f);
}

} // namespace

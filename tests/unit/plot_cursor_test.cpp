// The cross-hair cursor, point picking, zoom, curve selection, the style
// dialog and free-text placement, driven through the input script.
#include <gtest/gtest.h>

#include <cmath>

#include "plot/cursor.h"
#include "plot_screen_fixture.h"
#include "ui/dialog.h"
#include "ui/input.h"

namespace {

// These tests drive the cursor and dialog code with scripted input and check the results in the
// global curve table, plot settings, cursor and frame buffer. Most cases first call ThreeCurves,
// which draws a known plot, then load a script and run one command that consumes it. Expected
// points can be read off directly, because point i lies at X = i. Mouse tests switch the headless
// mouse on and must switch it off again, since that state is set through global calls.
class Cursor : public HeadlessScreen {
protected:
    // Curves 1..3 of 100 points each, X = 1..100; curve 2 hidden.
    void ThreeCurves()
    {
        // Y is k * i, so the curves share X values but differ in height: point 4 lies at Y = 4 on
        // curve 1 and at Y = 12 on curve 3.
        for (int k = 1; k <= 3; ++k) {
            std::vector<float> x, y;
            for (int i = 1; i <= 100; ++i) {
                x.push_back(static_cast<float>(i));
                y.push_back(static_cast<float>(k * i));
            }
            AddCurve(x, y);
        }
        // Hiding the middle curve leaves a gap in the numbering, which the Up and Down cases need.
        // It is done before the redraw so that the screen matches the table.
        curveTable[2].shown = false;
        AutoscaleX();
        AutoscaleY();
        UpdateAxes();
        Redraw();
    }
};

TEST_F(Cursor, StaysOffWithoutAShownCurve)
{
    // The table is still empty here; the second call below meets a table whose only curve is
    // hidden. Both must leave the cursor off.
    CursorOn();
    EXPECT_FALSE(plot.cursorOn);
    AddCurve({1.0f, 2.0f}, {1.0f, 2.0f});
    curveTable[1].shown = false;
    CursorOn();
    EXPECT_FALSE(plot.cursorOn);
}

TEST_F(Cursor, KeysMoveWithinTheWindowAndSkipHiddenCurves)
{
    ThreeCurves();
    struct Case {
        const char* keys;
        int curve, point;
    };
    // Each row starts on curve 1, point 1, and gives the curve and point expected after its keys.
    // Ctrl+Left uses the same step as PgDn, so from 100 it lands on 97.
    const Case cases[] = {
        {"key Right\nkey Right\n", 1, 3},
        {"key Left\n", 1, 1},             // stops at the window start
        {"key End\nkey Right\n", 1, 100}, // and at its end
        {"key PgDn\n", 1, 4},             // (100 - 1) div 40 + 1 = 3
        {"key End\nkey Ctrl+Left\n", 1, 97},
        {"key Down\n", 3, 1}, // curve 2 is hidden
        {"key Down\nkey Down\n", 3, 1},
        {"key Up\n", 1, 1}, // the first shown curve stays
        {"key Down\nkey Up\n", 1, 1},
        {"key Right\nkey Home\n", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Switching off and on again puts the cursor back at its starting point, so no row depends
        // on where the previous one ended.
        CursorOff();
        CursorOn();
        ASSERT_TRUE(plot.cursorOn);
        // CursorReadInput handles the movement keys itself and returns on Esc, so the closing Esc
        // hands control back once the moves are done.
        LoadInputScript(std::string(c.keys) + "key Esc\n");
        EXPECT_EQ(CursorReadInput(), Key::Esc);
        EXPECT_EQ(cursor.curve, c.curve);
        EXPECT_EQ(cursor.point, c.point);
    }
}

TEST_F(Cursor, CrossHairErasesExactly)
{
    ThreeCurves();
    CursorOn();
    // CursorOn has already drawn the cross-hair, so the first DrawCrossHair call removes it and
    // the second puts it back. The whole screen is compared, so a single pixel left behind would
    // fail the test.
    const std::vector<uint8_t> with = ScreenPixels();
    DrawCrossHair();
    const std::vector<uint8_t> without = ScreenPixels();
    EXPECT_NE(with, without);
    DrawCrossHair();
    EXPECT_EQ(ScreenPixels(), with);
}

TEST_F(Cursor, OffClearsTheReadoutColumn)
{
    ThreeCurves();
    CursorOn();
    const PlotFrame f = ScreenPlotFrame();
    CursorOff();
    const std::vector<uint8_t> pixels = ScreenPixels();
    const int width = GetMaxX() + 1;
    int stray = 0;
    // The scan stays between the top and bottom frame lines and starts two pixels right of the
    // frame, so the frame line itself is not counted as stray.
    for (int y = static_cast<int>(f.top) + 1; y < static_cast<int>(f.bottom); ++y)
        for (int x = static_cast<int>(f.right) + 2; x <= GetMaxX(); ++x)
            if (pixels[static_cast<size_t>(y * width + x)] != config.colours[ColBackground])
                ++stray;
    EXPECT_EQ(stray, 0);
}

TEST_F(Cursor, PickTwoPointsOrdersAndCancels)
{
    ThreeCurves();
    int from = 0, to = 0;
    // Four steps right take point 5 first, then two steps left take point 3. The results must
    // still come back in ascending order, 3 and 5.
    LoadInputScript("key Right\nkey Right\nkey Right\nkey Right\nkey Enter\nkey Left\nkey Left\nkey Enter\n");
    ASSERT_TRUE(PickTwoPoints(from, to));
    EXPECT_EQ(from, 3);
    EXPECT_EQ(to, 5);
    // Esc after the first point has been taken still cancels the whole pick.
    LoadInputScript("key Right\nkey Enter\nkey Esc\n");
    EXPECT_FALSE(PickTwoPoints(from, to));
}

struct InputUsedUp {};

// While the second point is asked for, the first is marked by a line in the
// frame colour over the whole frame height, and the key line says which
// point is wanted.
TEST_F(Cursor, PickTwoPointsMarksTheFirstPoint)
{
    config.colours[ColFrame] = 5;
    ThreeCurves();
    // Throwing from the exit handler when the script runs out stops PickTwoPoints in the middle of
    // its wait, so the screen can be examined as the user would see it at that moment.
    SetExitHandler([](int) { throw InputUsedUp(); });
    int from = 0, to = 0;
    LoadInputScript("key Right\nkey Right\n");
    EXPECT_THROW(PickTwoPoints(from, to), InputUsedUp);
    EXPECT_EQ(KeyLineTop(), "Ersten Punkt angeben...");
    ResetKeyLines();
    // Point 3 taken, the cursor moved on to point 4.
    LoadInputScript("key Enter\nkey Right\n");
    EXPECT_THROW(PickTwoPoints(from, to), InputUsedUp);
    SetExitHandler(nullptr);
    EXPECT_EQ(KeyLineTop(), "Zweiten Punkt angeben...");
    ResetKeyLines();
    const PlotFrame& f = ScreenPlotFrame();
    const int top = static_cast<int>(std::lround(f.top)) + 1;
    const int bottom = static_cast<int>(std::lround(f.bottom)) - 1;
    // The cursor is on curve 1 at point 4, where Y is 4, so its horizontal hair crosses the marker
    // in this row. The loop below accepts that row whatever its colour.
    const int crossRow = static_cast<int>(std::lround(MapY(f, 4.0f)));
    int marked = 0;
    // The marker's column may differ by a pixel through rounding, so three columns are tried.
    // Exactly one must be filled over the full height, which also proves the line is one pixel
    // wide.
    for (int x = static_cast<int>(MapX(f, 3.0f)) - 1; x <= static_cast<int>(MapX(f, 3.0f)) + 1; ++x) {
        int rows = 0;
        for (int y = top; y <= bottom; ++y)
            rows += y == crossRow || FrameBuffer()[static_cast<size_t>(y * (GetMaxX() + 1) + x)] == 5;
        marked += rows == bottom - top + 1;
    }
    EXPECT_EQ(marked, 1);
}

TEST_F(Cursor, ZoomToTwoPoints)
{
    ThreeCurves();
    const float yMin = plot.y.min, yMax = plot.y.max;
    LoadInputScript("key Enter\nkey Enter\n"); // the same point twice
    ZoomCommand();
    EXPECT_EQ(plot.x.min, 1.0f);
    EXPECT_EQ(plot.x.max, 100.0f);
    // Point 100 is taken first and point 4 second, so the zoom must sort them into 4 to 100. Only
    // the X range and the curve's first point change; the Y range stays.
    LoadInputScript("key End\nkey Enter\nkey Home\nkey Right\nkey Right\nkey Right\nkey Enter\n");
    ZoomCommand();
    EXPECT_EQ(plot.x.min, 4.0f);
    EXPECT_EQ(plot.x.max, 100.0f);
    EXPECT_EQ(plot.y.min, yMin);
    EXPECT_EQ(plot.y.max, yMax);
    EXPECT_EQ(curveTable[1].first, 4);
}

TEST_F(Cursor, FollowsTheMouseToTheNearestPoint)
{
    ThreeCurves();
    SetHeadlessMouse(true);
    MouseReset();
    CursorOn();
    const PlotFrame& f = ScreenPlotFrame();
    // Just right of point 40 and just left of point 61.
    const int x40 = static_cast<int>(std::lround(MapX(f, 40.3f)));
    const int x61 = static_cast<int>(std::lround(MapX(f, 60.7f)));
    const int y = static_cast<int>((f.top + f.bottom) / 2);
    LoadInputScript("point " + std::to_string(x40) + " " + std::to_string(y) + "\nkey a\n");
    EXPECT_EQ(CursorReadInput(), 'a');
    EXPECT_EQ(cursor.point, 40);
    LoadInputScript("point " + std::to_string(x61) + " " + std::to_string(y) + "\nkey a\n");
    EXPECT_EQ(CursorReadInput(), 'a');
    EXPECT_EQ(cursor.point, 61);
    SetHeadlessMouse(false);
    MouseReset();
}

// Each click takes the point under the mouse as it was when clicked, not
// where the motion behind it leads.
TEST_F(Cursor, PickTwoPointsWithTheMouse)
{
    ThreeCurves();
    SetHeadlessMouse(true);
    MouseReset();
    CursorOn();
    const PlotFrame& f = ScreenPlotFrame();
    const int y = static_cast<int>((f.top + f.bottom) / 2);
    // Builds the script line that moves the mouse to a data X value, at mid-height of the frame.
    auto at = [&](float x) {
        return "point " + std::to_string(static_cast<int>(std::lround(MapX(f, x)))) + " " + std::to_string(y) + "\n";
    };
    LoadInputScript(at(70.0f) + "click left\n" + at(20.0f) + "click left\n");
    int from = 0, to = 0;
    ASSERT_TRUE(PickTwoPoints(from, to));
    EXPECT_EQ(from, 20);
    EXPECT_EQ(to, 70);
    LoadInputScript(at(30.0f) + "click right\n");
    EXPECT_FALSE(PickTwoPoints(from, to));
    SetHeadlessMouse(false);
    MouseReset();
}

TEST_F(Cursor, CaptionAppearingMovesTheFrame)
{
    ThreeCurves();
    // The height is copied as a number before any label exists. An X axis title must leave it
    // unchanged, while a caption needs room above the frame and pushes the top down.
    const float top = ScreenPlotFrame().top;
    LoadInputScript("key X\ntext Zeit\nkey Enter\nkey Esc\n");
    LabelCommand();
    EXPECT_EQ(plot.x.text.Str(), "Zeit");
    EXPECT_EQ(ScreenPlotFrame().top, top);
    LoadInputScript("key s\ntext Messung 3\nkey Enter\nkey Esc\n");
    LabelCommand();
    EXPECT_EQ(plot.caption.Str(), "Messung 3");
    EXPECT_GT(ScreenPlotFrame().top, top);
}

TEST(CurveSelection, Answers)
{
    struct Case {
        const char* answer;
        int count;
        bool result;
        std::vector<int> chosen;
    };
    // Unusable items are dropped as long as one valid number remains: with three curves, "2 x 9"
    // gives just 2. "1-3" is not read as a range, and "0 4" fails because both numbers lie outside
    // 1 to 3.
    const Case cases[] = {
        {"2 x 9", 3, true, {2}},    {"1-3", 3, false, {}}, {"1 3 5", 5, true, {1, 3, 5}}, {"1,3,5", 5, true, {1, 3, 5}},
        {"+2;e;2.0", 3, true, {2}}, {"0 4", 3, false, {}}, {"99999999999", 3, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The array is deliberately read in full afterwards, so ParseCurveSelection must set every
        // entry from 0 to kMaxCurves, even when it returns false.
        bool flags[kMaxCurves + 1];
        EXPECT_EQ(ParseCurveSelection(c.answer, c.count, flags), c.result);
        std::vector<int> chosen;
        for (int k = 0; k <= kMaxCurves; ++k)
            if (flags[k])
                chosen.push_back(k);
        EXPECT_EQ(chosen, c.chosen);
    }
}

TEST_F(Cursor, SelectionShowsAndHides)
{
    ThreeCurves();
    // The answer replaces the set of shown curves: hidden curve 2 appears, and curve 3, shown
    // until now, disappears.
    LoadInputScript("text 1 2\nkey Enter\n");
    ShowSelectedCurves();
    EXPECT_TRUE(curveTable[1].shown);
    EXPECT_TRUE(curveTable[2].shown);
    EXPECT_FALSE(curveTable[3].shown);
    LoadInputScript("text 3\nkey Esc\n"); // cancelled: nothing changes
    ShowSelectedCurves();
    EXPECT_FALSE(curveTable[3].shown);
    LoadInputScript("key Enter\n"); // empty: every curve
    ShowSelectedCurves();
    EXPECT_TRUE(curveTable[3].shown);
}

TEST_F(Cursor, StyleDialogSetsTheSizeOnEveryItem)
{
    ThreeCurves();
    config.symbolSize = 7;
    // The configured size 7 goes to the chosen curve even with the plain line style. Curve 1 was
    // not chosen and keeps its size 3.
    LoadInputScript("key L\ntext 3\nkey Enter\n");
    DisplayStyleCommand();
    EXPECT_EQ(curveTable[3].style, static_cast<uint8_t>(CurveStyle::Line));
    EXPECT_EQ(curveTable[3].symbolSize, 7);
    EXPECT_EQ(curveTable[1].symbolSize, 3);
    LoadInputScript("key 5\ntext 1\nkey Enter\n");
    DisplayStyleCommand();
    EXPECT_EQ(curveTable[1].style, static_cast<uint8_t>(CurveStyle::Symbols));
    EXPECT_EQ(curveTable[1].symbol, 5);
}

TEST_F(Cursor, StyleDialogReopensOnSizeZeroAndSetsErrorBars)
{
    ThreeCurves();
    curveTable[1].hasYError = true;
    // Entry 0 is unused, as in the other value arrays, so 100 points need 101 entries.
    curveTable[1].yError.assign(101, 1.0f);
    curveTable[1].showYError = false;
    // Size 0 is refused by reopening; then only the size is assigned.
    LoadInputScript("key g\ntext 0\nkey Enter\nkey Esc\nkey g\ntext 4\nkey Enter\nkey S\n"
                    "text 1\nkey Enter\n");
    DisplayStyleCommand();
    // An empty queue shows that size 0 really reopened the dialog: the first Esc was used up
    // there, and the second g, the size 4 and S each reached their own prompt.
    EXPECT_FALSE(ScriptEventPending());
    EXPECT_EQ(curveTable[1].symbolSize, 4);
    EXPECT_EQ(curveTable[1].style, static_cast<uint8_t>(CurveStyle::Line));
    struct Case {
        const char* keys;
        int16_t step;
        bool showY;
    };
    // The rows build on each other: the step of 3 set by the first must survive switching the
    // error bars on and off in the next two.
    const Case cases[] = {
        {"key j\ntext 3\nkey Enter\nkey B\n", 3, false},
        {"key y\n", 3, true}, // shown again: the curve has Y errors
        {"key Y\n", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        LoadInputScript(std::string(c.keys) + "text 1 3\nkey Enter\n");
        DisplayStyleCommand();
        EXPECT_EQ(curveTable[1].errorBarStep, c.step);
        EXPECT_EQ(curveTable[1].showYError, c.showY);
    }
    // Curve 3 has no Y errors: switching them on leaves them off.
    EXPECT_FALSE(curveTable[3].showYError);
    LoadInputScript("key Esc\n");
    DisplayStyleCommand();
    EXPECT_EQ(curveTable[1].errorBarStep, 3);
}

TEST_F(Cursor, FreeTextPlacedByMouse)
{
    ThreeCurves();
    SetHeadlessMouse(true);
    MouseReset();
    const PlotFrame f = ScreenPlotFrame();
    // The click lies a quarter across and three quarters down the frame. Positions are stored as
    // fractions of the frame, with relY counted from the top.
    const int x = static_cast<int>(f.left + 0.25f * (f.right - f.left));
    const int y = static_cast<int>(f.top + 0.75f * (f.bottom - f.top));
    LoadInputScript("point " + std::to_string(x) + " " + std::to_string(y) + "\nclick left\n");
    PlaceFreeText("Maus");
    SetHeadlessMouse(false);
    MouseReset();
    ASSERT_EQ(plot.freeTexts.size(), 1u);
    EXPECT_NEAR(plot.freeTexts[0].relX, 0.25f, 0.01f);
    EXPECT_NEAR(plot.freeTexts[0].relY, 0.75f, 0.01f);
}

TEST_F(Cursor, FreeTextPlacedByKeysInsideTheFrame)
{
    ThreeCurves();
    LoadInputScript("key Right\nkey c\nkey Right\nkey Enter\n");
    PlaceFreeText("Peak");
    ASSERT_EQ(plot.freeTexts.size(), 1u);
    const PlotFrame& f = ScreenPlotFrame();
    const float centre = std::round((f.left + f.right) / 2.0f);
    // The text starts at the frame's centre; the first Right moves it 4 pixels, and after c the
    // next moves it 8, so it ends 12 pixels right of centre.
    EXPECT_NEAR(plot.freeTexts[0].relX, (centre + 4 + 8 - f.left) / (f.right - f.left), 0.01f);
    // The step grows to at most 100 and the text stays in the frame.
    LoadInputScript("key c\nkey c\nkey c\nkey c\nkey c\nkey Right\nkey Right\nkey Right\nkey Enter\n");
    PlaceFreeText("Rand");
    // The newest text is expected at index 0, where "Peak" stood before.
    EXPECT_EQ(plot.freeTexts[0].text.Str(), "Rand");
    EXPECT_LE(plot.freeTexts[0].relX, 1.0f);
    EXPECT_GT(plot.freeTexts[0].relX, 0.9f);
}

} // namespace

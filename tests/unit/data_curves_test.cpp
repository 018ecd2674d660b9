// The curve table: allocation checks, discarding, display units and sorting.
#include <algorithm>
#include <cfloat>
#include <random>

#include "data_fixture.h"

namespace {

using CurveTableTest = DataTest;

// One row holds the state before the call, the request and the expected answer. The flag and the
// code are both stored because a result converts to true exactly when its code is 0, and the test
// checks the two separately.
struct AllocationCase {
    int used; // curves already in the table
    int k;
    int32_t n;
    bool ok;
    int code;
    const char* text;
};

TEST_F(CurveTableTest, AllocationChecksInOrder)
{
    // The rows sit on both sides of each limit. 16383 points pass and 16384 do not; 127 + 1 curves
    // fill the table to 128, while 127 + 2 would make 129 and nothing is added, not even the one
    // curve that would fit.
    const AllocationCase cases[] = {
        {0, 1, 2, true, 0, "OK."},
        {0, 1, 1, false, 1, "Weniger als zwei Werte!"},
        {0, 1, -7, false, 1, "Weniger als zwei Werte!"},
        {0, 1, 16383, true, 0, "OK."},
        {0, 1, 16384, false, 2, "Zu Viele Werte"},
        {127, 2, 10, false, 3, "Zu viele Kurven"},
        {127, 1, 10, true, 0, "OK."},
        // the count is checked before the free slots
        {128, 1, 1, false, 1, "Weniger als zwei Werte!"},
    };
    for (const AllocationCase& c : cases) {
        ResetDataWorld();
        // Each of these calls adds one curve and one name, so the name list fills as fast as the
        // table.
        for (int i = 0; i < c.used; ++i)
            ASSERT_TRUE(AllocateCurves(1, 2, false, false));
        // Taken after the filling, so that the last check sees only what the tested call adds: one
        // name on success however many curves were asked for, none on a refusal.
        const int names = curveTable.nameCount;
        const ReadResult result = AllocateCurves(c.k, c.n, false, false);
        EXPECT_EQ(static_cast<bool>(result), c.ok) << c.used << " " << c.k << " " << c.n;
        EXPECT_EQ(result.code, c.code) << c.n;
        EXPECT_EQ(result.text, c.text) << c.n;
        EXPECT_EQ(curveTable.curveCount, c.used + (c.ok ? c.k : 0));
        EXPECT_EQ(curveTable.nameCount, names + (c.ok ? 1 : 0));
    }
}

TEST_F(CurveTableTest, NewCurvesTakeTheConfiguredAttributes)
{
    // 0x0105 is 261; its low byte is 5, which is the size expected below.
    config.symbolSize = 0x0105; // only the low byte is kept
    config.errorBarStep = 4;
    baseName = "MESSUNG_LANGERNAME";
    config.extension = "dat";
    // The symbol is set on a slot that is still free. Allocation writes the other attributes but
    // leaves this one, so the 6 must survive.
    curveTable[2].symbol = 6;
    ASSERT_TRUE(AllocateCurves(1, 3, false, false));
    // The first call took slot 1. This one takes slots 2 and 3, and both carry name number 2
    // because one call stands for one file.
    ASSERT_TRUE(AllocateCurves(2, 5, true, false));
    const Curve& c = curveTable[2];
    EXPECT_EQ(c.count, 5);
    EXPECT_EQ(c.first, 1);
    EXPECT_EQ(c.last, 5);
    EXPECT_EQ(c.symbolSize, 5);
    EXPECT_EQ(c.errorBarStep, 4);
    EXPECT_EQ(c.symbol, 6);
    EXPECT_EQ(c.nameNumber, 2);
    EXPECT_TRUE(c.hasXError && c.showXError);
    EXPECT_FALSE(c.hasYError || c.showYError);
    // Points count from 1, so 5 points need 6 elements and element 0 is unused. A column that was
    // not asked for stays empty, which is how a missing Y error shows.
    EXPECT_EQ(c.x.size(), 6u);
    EXPECT_EQ(c.xError.size(), 6u);
    EXPECT_TRUE(c.yError.empty());
    EXPECT_EQ(curveTable[3].nameNumber, 2);
    // The 18 characters of the base name are cut to 12, which leaves no room for the extension.
    EXPECT_EQ(curveTable.names[2], "MESSUNG_LANG");
}

TEST_F(CurveTableTest, WithoutXColumnTheXValuesCount)
{
    // With no X column in the file, the allocation itself fills x, starting with 0 at point 1;
    // five points get 0 to 4, not 1 to 5.
    readerOptions.withX = false;
    ASSERT_TRUE(AllocateCurves(1, 5, false, false));
    EXPECT_EQ(Values(curveTable[1].x), (std::vector<float>{0, 1, 2, 3, 4}));
}

TEST_F(CurveTableTest, NoMemoryChangesNothing)
{
    ASSERT_TRUE(AllocateCurves(1, 10, false, false));
    // Two curves of 300 points with both errors need 2 x 4 x 301 x 4 bytes.
    SetAllocationLimit(2 * 4 * 301 * 4);
    EXPECT_TRUE(AllocateCurves(2, 300, true, true));
    // One point more needs 2 x 4 x 302 x 4 = 9664 bytes against a limit of 9632. The refusal must
    // come before either curve is entered, so the counts stay at the 1 + 2 curves and two names of
    // the calls that succeeded.
    const ReadResult refused = AllocateCurves(2, 301, true, true);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.code, 4);
    EXPECT_EQ(refused.text, "Kein Platz im Hauptspeicher");
    EXPECT_EQ(curveTable.curveCount, 3);
    EXPECT_EQ(curveTable.nameCount, 2);
    // Slot 4 would have been the first of the refused pair; no partly allocated column may remain
    // in it.
    EXPECT_TRUE(curveTable[4].x.empty());
}

TEST_F(CurveTableTest, CurveCountZeroAddsOnlyANameUntilTheListIsFull)
{
    // Each call takes a place in the name list but no curve slot, so the list runs full while the
    // table is still empty.
    for (int i = 0; i < kMaxCurves; ++i)
        ASSERT_TRUE(AllocateCurves(0, 4, false, false));
    EXPECT_EQ(curveTable.curveCount, 0);
    EXPECT_EQ(curveTable.nameCount, 128);
    // All curve slots are free here, so code 3 can only come from the full name list.
    const ReadResult full = AllocateCurves(0, 4, false, false);
    EXPECT_FALSE(full);
    EXPECT_EQ(full.code, 3);
    EXPECT_EQ(curveTable.nameCount, 128);
    // The point count is checked first even now: the same full list answers 1 instead of 3 when n
    // is too small.
    const ReadResult tooFew = AllocateCurves(0, 1, false, false);
    EXPECT_FALSE(tooFew);
    EXPECT_EQ(tooFew.code, 1);
}

TEST_F(CurveTableTest, DiscardLastFileInOrder)
{
    // Slots 1 to 3 belong to name 1 and slots 4 and 5 to name 2, so the discards below take two
    // curves first and three later.
    ASSERT_TRUE(AllocateCurves(3, 4, false, false));
    ASSERT_TRUE(AllocateCurves(2, 4, false, true));
    curveTable[5].symbol = 7;
    // These settings show when the axes are reset: they must outlive the first discard, because
    // curves in those units remain, and go with the last curve.
    plot.x.scale = 1000.0f;
    plot.x.exponent = 3;
    plot.y.log = true;

    EXPECT_TRUE(DiscardLastFileData());
    EXPECT_EQ(curveTable.curveCount, 3);
    EXPECT_EQ(curveTable.nameCount, 1);
    EXPECT_EQ(plot.x.exponent, 3);
    EXPECT_TRUE(curveTable[5].yError.empty());

    // A reused slot keeps the symbol of the discarded curve.
    ASSERT_TRUE(AllocateCurves(2, 4, false, false));
    EXPECT_EQ(curveTable[5].symbol, 7);
    EXPECT_TRUE(DiscardLastFileData());

    // This takes the only file left. With the table empty, scale, exponent and log flag return to
    // 1, 0 and off, so the next file does not inherit the old units.
    EXPECT_TRUE(DiscardLastFileData());
    EXPECT_EQ(curveTable.curveCount, 0);
    EXPECT_EQ(curveTable.nameCount, 0);
    EXPECT_EQ(plot.x.scale, 1.0f);
    EXPECT_EQ(plot.x.exponent, 0);
    EXPECT_FALSE(plot.y.log);
    // With nothing left to discard the call reports false.
    EXPECT_FALSE(DiscardLastFileData());
}

TEST_F(CurveTableTest, DiscardTakesCurvesOfTheNewestNameWhereverTheyStand)
{
    // A graphic file may leave name numbers out of order: 1 2 1 2.
    ASSERT_TRUE(AllocateCurves(4, 3, false, false));
    // The single allocation entered one name for all four curves; the second is added by hand so
    // that number 2 is valid and the newest.
    curveTable.nameCount = 2;
    for (int k = 1; k <= 4; ++k) {
        curveTable[k].nameNumber = static_cast<uint8_t>(k % 2 == 1 ? 1 : 2);
        // The first y value holds the slot number and so shows later which curves survived and
        // where they moved.
        curveTable[k].y[1] = static_cast<float>(k);
    }
    EXPECT_TRUE(DiscardLastFileData());
    // Curves 2 and 4 carry the newest name and go. Curve 3 closes the gap and moves to slot 2, so
    // y[1] there reads 3, and its name number 1 moves with it.
    ASSERT_EQ(curveTable.curveCount, 2);
    EXPECT_EQ(curveTable[1].y[1], 1.0f);
    EXPECT_EQ(curveTable[2].y[1], 3.0f);
    EXPECT_EQ(curveTable[2].nameNumber, 1);
    EXPECT_EQ(curveTable.nameCount, 1);
}

TEST_F(CurveTableTest, ClearAllEmptiesTableAndPlot)
{
    ASSERT_TRUE(AllocateCurves(2, 4, true, true));
    curveTable[1].symbol = 5;
    plot.freeTexts.push_back(FreeText{});
    plot.caption = std::string("Titel");
    plot.y.scale = 0.01f;
    plot.y.exponent = -2;
    plot.x.log = plot.grid = true;
    ClearAll();
    EXPECT_EQ(curveTable.curveCount, 0);
    EXPECT_EQ(curveTable.nameCount, 0);
    // Here the symbol is reset too, unlike after DiscardLastFileData, which leaves it in the slot.
    EXPECT_EQ(curveTable[1].symbol, 0);
    EXPECT_TRUE(curveTable[1].x.empty());
    EXPECT_TRUE(plot.freeTexts.empty());
    EXPECT_TRUE(plot.caption.Empty());
    EXPECT_EQ(plot.y.scale, 1.0f);
    EXPECT_EQ(plot.y.exponent, 0);
    EXPECT_FALSE(plot.x.log || plot.grid);
}

TEST_F(CurveTableTest, ToDisplayUnitsDividesByTheScales)
{
    ASSERT_TRUE(AllocateCurves(1, 2, true, true));
    Curve& c = curveTable[1];
    // Values and their errors are divided by the same scale: 2000 / 1000 = 2 and 50 / 1000 = 0.05
    // for x, 0.03 / 0.001 = 30 and 0.001 / 0.001 = 1 for y.
    c.x[1] = 2000.0f;
    c.xError[1] = 50.0f;
    c.y[1] = 0.03f;
    c.yError[1] = 0.001f;
    c.x[2] = 3.0e38f;
    // Divided by 0.001 this would be about -3e41, far outside a float, whose limit is near 3.4e38.
    // The result must keep its sign and stay finite.
    c.y[2] = -3.0e38f;
    plot.x.scale = 1000.0f;
    plot.y.scale = 0.001f;
    ToDisplayUnits(1);
    EXPECT_FLOAT_EQ(c.x[1], 2.0f);
    EXPECT_FLOAT_EQ(c.xError[1], 0.05f);
    EXPECT_FLOAT_EQ(c.y[1], 30.0f);
    EXPECT_FLOAT_EQ(c.yError[1], 1.0f);
    // Beyond the single range the value is held at the largest single.
    EXPECT_EQ(c.y[2], -FLT_MAX);
}

TEST_F(CurveTableTest, SortByXIsStableAndMovesErrorsAlong)
{
    ASSERT_TRUE(AllocateCurves(1, 4, true, true));
    Curve& c = curveTable[1];
    // Element 0 is only a filler, which Values drops. Points 2 and 4 share x = 1, and their y
    // values 20 and 40 tell them apart: stable means 20 still comes first.
    c.x = {0, 3, 1, 2, 1};
    c.y = {0, 10, 20, 30, 40};
    c.xError = {0, 0.3f, 0.1f, 0.2f, 0.11f};
    c.yError = {0, 1, 2, 3, 4};
    SortByX(1);
    EXPECT_EQ(Values(c.x), (std::vector<float>{1, 1, 2, 3}));
    EXPECT_EQ(Values(c.y), (std::vector<float>{20, 40, 30, 10}));
    EXPECT_EQ(Values(c.xError), (std::vector<float>{0.1f, 0.11f, 0.2f, 0.3f}));
    EXPECT_EQ(Values(c.yError), (std::vector<float>{2, 4, 3, 1}));
}

TEST_F(CurveTableTest, SortByXAgreesWithAStableSortOnManyPoints)
{
    // A fixed seed makes a failure repeatable. Only 41 different x values for 5000 points give
    // long runs of equal keys, where an unstable sort would show.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> value(0, 40);
    const int n = 5000;
    ASSERT_TRUE(AllocateCurves(1, n, false, false));
    Curve& c = curveTable[1];
    std::vector<std::pair<float, float>> expected;
    for (int i = 1; i <= n; ++i) {
        c.x[i] = static_cast<float>(value(random));
        // y records the original position, which a float holds exactly at this size, so within one
        // x the y values must still rise after sorting.
        c.y[i] = static_cast<float>(i);
        expected.emplace_back(c.x[i], c.y[i]);
    }
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    SortByX(1);
    for (int i = 1; i <= n; ++i) {
        // The expected list counts from 0 and the curve from 1. ASSERT stops at the first wrong
        // point instead of reporting thousands.
        ASSERT_EQ(c.x[i], expected[static_cast<size_t>(i - 1)].first) << i;
        ASSERT_EQ(c.y[i], expected[static_cast<size_t>(i - 1)].second) << i;
    }
}

TEST_F(CurveTableTest, DataFileNameJoinsBaseAndExtension)
{
    baseName = "peak";
    config.extension = "txt";
    EXPECT_EQ(DataFileName(), "peak.txt");
    // 90 letters, the dot and the extension make 94 characters; the joined name is cut to 79.
    baseName = std::string(90, 'a');
    EXPECT_EQ(DataFileName().size(), 79u);
}

} // namespace

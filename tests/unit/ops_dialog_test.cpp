// The dialog tables of the curve operations, the search and the program
// run: labels, hotkeys, help numbers and kinds as the user sees them, and
// the reopen rule and messages of the "Kurve A:" command.
#include <gtest/gtest.h>

#include "core/runcommand.h"
#include "ops/arithmetic.h"
#include "ops/search.h"
#include "ops/transform.h"
#include "ops_fixture.h"
#include "platform/cp437.h"
#include "ui/dialog.h"

namespace {

struct Table {
    const char* name;
    DialogItem* items;
    int count;
    int firstHelp;
    const char* hotkeys;   // the hotkey character of each item
};

TEST(OpsDialogs, LabelsHotkeysAndHelpNumbers)
{
    const Table tables[] = {
        {"Kurve A:", NewCurveDialogItems(), 15, 157, "ABdSMTKDIfGHVuZ"},
        {"X-Addition", TransformDialogItems(), 13, 140, "AdMuivpoarens"},
        {"y-Werte setzen", SetValuesDialogItems(), 4, 153, "yxYX"},
        {"Suche X(Y)", SearchDialogItems(), 8, 172, "XYFIaiMz"},
        {"Programm ausf\x81hren", RunDialogItems(), 3, 28, "PKn"},
    };
    for (const Table& t : tables) {
        EXPECT_EQ(t.items[0].label, t.name);
        for (int i = 0; i < t.count; ++i) {
            const DialogItem& item = t.items[i];
            EXPECT_EQ(item.help, t.firstHelp + i) << t.name << " item " << i + 1;
            ASSERT_GE(item.hotkey, 1) << item.label;
            ASSERT_LE(item.hotkey, item.label.size()) << item.label;
            EXPECT_EQ(item.label[item.hotkey - 1], t.hotkeys[i]) << item.label;
            // The fields edit their variable in place; actions have none.
            EXPECT_EQ(item.target != nullptr, item.kind != ItemKind::Action) << item.label;
        }
    }
    EXPECT_EQ(NewCurveDialogItems()[11].label, "Halbe Filterbreite:");
    EXPECT_EQ(SearchDialogItems()[2].kind, ItemKind::Real);
    EXPECT_EQ(RunDialogItems()[2].label, "Programmname:");
}

class NewCurveDialog : public OpsCommandTest {};

TEST_F(NewCurveDialog, OpensAgainUntilTheHalfWidthFits)
{
    MakeCurve({0, 1, 2, 3, 4}, {1, 2, 3, 4, 5});
    config.filterHalfWidth = 51;
    // Esc does not end it while the width is 51; the width set to 1, then Esc.
    LoadInputScript("key Esc\nkey H\ntext 1\nkey Enter\nkey Esc\n");
    NewCurveCommand();
    EXPECT_EQ(config.filterHalfWidth, 1);
    const std::string trace = NewTrace();
    EXPECT_EQ(trace, "dialog Kurve A:\nchosen 0\ndialog Kurve A:\nchosen 0\n");
    EXPECT_EQ(curveTable.curveCount, 1);
}

TEST_F(NewCurveDialog, MessagesAndSilentRefusals)
{
    const int a = MakeCurve({0, 1, 2}, {0, 10, 30});
    MakeCurve({5, 6}, {1, 1});
    // Curve B = 7 does not exist, even for a copy of A.
    config.curveA = 1;
    config.curveB = 7;
    LoadInputScript("key K\nkey Enter\n");
    NewCurveCommand();
    EXPECT_NE(NewTrace().find(ToUtf8(Cp437("message Ungültige Kurven-Nummer!"))),
              std::string::npos);
    EXPECT_EQ(curveTable.curveCount, 2);

    // Ranges without overlap: nothing made, nothing said.
    config.curveB = 2;
    const std::string before = NewTrace();
    LoadInputScript("key d\n");
    NewCurveCommand();
    EXPECT_EQ(NewTrace().substr(before.size()), "dialog Kurve A:\nchosen 3\n");
    EXPECT_EQ(curveTable.curveCount, 2);

    // A derivative over a curve that comes back to an X value.
    const int loop = MakeCurve({0, 1, 0, 2}, {1, 2, 3, 4});
    config.curveA = static_cast<int16_t>(loop);
    LoadInputScript("key D\nkey Enter\n");
    NewCurveCommand();
    EXPECT_NE(NewTrace().find("message Gleiche x-Werte"), std::string::npos);
    EXPECT_EQ(curveTable.curveCount, 3);

    // A copy is appended, named, and the Y range takes it in.
    config.curveA = static_cast<int16_t>(a);
    LoadInputScript("key K\n");
    NewCurveCommand();
    ASSERT_EQ(curveTable.curveCount, 4);
    EXPECT_EQ(curveTable.names[curveTable.nameCount], "Copy 1");
    EXPECT_LE(plot.y.min, 0.0f);
    EXPECT_GE(plot.y.max, 30.0f);
}

}  // namespace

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

// Checks one table: its first label, help numbers counted from firstHelp,
// the hotkey character of each row as shown, and that every field binds a
// variable and every row reports or edits.
template <class Tag, size_t N>
void CheckTable(const std::array<Row<Tag>, N>& rows, const char* name, int firstHelp, const char* hotkeys)
{
    EXPECT_EQ(Cp437(std::string(rows[0].label)), name);
    for (size_t i = 0; i < N; ++i) {
        const std::string label = Cp437(std::string(rows[i].label));
        EXPECT_EQ(rows[i].help, firstHelp + static_cast<int>(i)) << name << " item " << i + 1;
        ASSERT_GE(rows[i].hotkey, 1) << label;
        ASSERT_LE(rows[i].hotkey, label.size()) << label;
        EXPECT_EQ(label[rows[i].hotkey - 1u], hotkeys[i]) << label;
        // The fields edit their variable in place; actions bind none.
        const bool nullField = std::visit(
            [](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_pointer_v<V>)
                    return v == nullptr;
                else
                    return false;
            },
            rows[i].value);
        EXPECT_FALSE(nullField) << label;
        EXPECT_EQ(rows[i].then, Then::Close) << label;
    }
}

TEST(OpsDialogs, LabelsHotkeysAndHelpNumbers)
{
    CheckTable(kNewCurveRows, "Kurve A:", 157, "ABdSMTKDIfGHVuZ");
    CheckTable(kTransformRows, "X-Addition", 140, "AdMuivpoarens");
    CheckTable(kSetValueRows, "y-Werte setzen", 153, "yxYX");
    CheckTable(kSearchRows, "Suche X(Y)", 172, "XYFIaiMz");
    CheckTable(kRunRows, "Programm ausf\x81hren", 28, "PKn");
    EXPECT_EQ(kNewCurveRows[11].label, "Halbe Filterbreite:");
    EXPECT_TRUE(std::holds_alternative<float*>(kSearchRows[2].value));
    EXPECT_EQ(kRunRows[2].label, "Programmname:");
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
    EXPECT_NE(NewTrace().find(ToUtf8(Cp437("message Ungültige Kurven-Nummer!"))), std::string::npos);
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

} // namespace

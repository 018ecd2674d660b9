// The main loop's dispatch and menus, the info lines and the title box on
// the headless screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>
#include <stdexcept>

#include "core/infoscreen.h"
#include "core/mainloop.h"
#include "core/startup.h"
#include "data/curves.h"
#include "model/config.h"
#include "model/reset.h"
#include "platform/bios.h"
#include "platform/cp437.h"
#include "platform/graph.h"
#include "plot/cursor.h"
#include "plot/screen.h"
#include "plot/settings.h"
#include "ui/dialog.h"
#include "ui/help.h"
#include "ui/input.h"

namespace {

const char* const kTraceFile = "core_screen_trace.txt";

// Thrown by the exit handler of the fixture, so a test that asks for more keys than its script
// holds fails by itself instead of ending the whole test program.
struct ScriptUsedUp : std::runtime_error {
    ScriptUsedUp() : std::runtime_error("the input script was used up") {}
};

// One byte per pixel, copied out so that later drawing does not alter it. The maxima are the last
// valid coordinates, so 639 by 479 means 640 * 480 bytes.
std::vector<uint8_t> ScreenPixels()
{
    const size_t n = static_cast<size_t>(GetMaxX() + 1) * static_cast<size_t>(GetMaxY() + 1);
    return std::vector<uint8_t>(FrameBuffer(), FrameBuffer() + n);
}

// The plot of one small curve on the headless screen, a fresh script and
// the trace from here on.
class CoreScreenTest : public ::testing::Test {
protected:
    // The environment must be set before the first SetUp starts the graphics.
    static void SetUpTestSuite()
    {
        setenv("KURVO_TRACE", kTraceFile, 1);
        // The graphics variable is named after the program: this test.
        setenv("CORE_SCREEN_TESTGRAPH", "GD:HEADLESS", 1);
        SetExitHandler([](int) { throw ScriptUsedUp(); });
    }
    void SetUp() override
    {
        // The globals outlive each test, and so would unread keys; the empty script below drops
        // those.
        ResetProgramState();
        ResetStartupState();
        ResetKeyLines();
        ResetInputState();
        LoadInputScript("");
        // The graphics stay on from one test to the next, since TearDown does not stop them.
        if (!GraphicsActive()) {
            ASSERT_TRUE(StartGraphics());
        }
        ASSERT_TRUE(AllocateCurves(1, 5, false, false));
        // Curves and points count from 1. The y values are 1, 4, 2, 2, 4, which gives both axes a
        // range to scale to.
        for (int i = 1; i <= 5; ++i) {
            curveTable[1].x[i] = static_cast<float>(i);
            curveTable[1].y[i] = static_cast<float>(i * i % 7);
        }
        // The order matters: the scaling needs the points, the axes need the scaling, and the
        // drawing needs the axes.
        AutoscaleX();
        AutoscaleY();
        UpdateAxes();
        Redraw();
        // Taken last, so that NewTrace leaves out the lines of earlier tests and of this
        // preparation.
        traceStart_ = Trace().size();
    }
    void TearDown() override
    {
        // A heap handler installed by a test must not stay for the next one, where a failed
        // allocation would ask its question.
        std::set_new_handler(nullptr);
        ResetCurveTable();
    }
    static std::string Trace()
    {
        std::ifstream in(kTraceFile, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string NewTrace() const { return Trace().substr(traceStart_); }

private:
    size_t traceStart_ = 0;
};

} // namespace

TEST(InfoScreen, LinesOnThisPlatform)
{
    ResetStartupState();
    startup.overlayStatus = -5;
    const std::vector<std::string> lines = InfoLines();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(ToUtf8(lines[0]), "Prozessor: ≥80386");
    EXPECT_EQ(ToUtf8(lines[1]), "Coprozessor: ≥80387");
    EXPECT_NE(ToUtf8(lines[2]).find(" kB für Daten!"), std::string::npos);
    // stol reads the leading number and stops at " kB", so the line must begin with the amount.
    EXPECT_GT(std::stol(lines[2]), 0);
    EXPECT_EQ(lines[4], "EMS-Treiber nicht installiert");
    EXPECT_EQ(lines[5], "Interner Datentyp: Single");
    for (const std::string& line : lines)
        EXPECT_LE(line.size(), 40u);
}

TEST(InfoScreen, OverlayTexts)
{
    EXPECT_EQ(OverlayStatusText(0), "EMS-Speicher wird genutzt");
    EXPECT_EQ(ToUtf8(OverlayStatusText(-3)), "Kein Platz fuer größeren Overlay-Puffer");
    EXPECT_EQ(OverlayStatusText(-6), "Kein Platz im EMS-Speicher");
    EXPECT_EQ(OverlayStatusText(-7), "EMS-Speicher wird nicht genutzt");
}

TEST(TitleScreen, BoxIs425PixelsWideOn640x480)
{
    int x0, y0, left, top, right, bottom;
    // The picture spans 0 to 319 by 0 to 170. Centred, it starts at (639 - 319) / 2 = 160 and (479
    // - 170) / 2 = 154, rounded down. The box adds 53 pixels on each side: 107 to 532 is a width
    // of 425.
    TitleBox(319, 170, 639, 479, x0, y0, left, top, right, bottom);
    EXPECT_EQ(x0, 160);
    EXPECT_EQ(y0, 154);
    EXPECT_EQ(right - left, 425);
    EXPECT_EQ(left, 160 - 53);
    EXPECT_EQ(top, 154 - 39);
    // A picture larger than the screen is clamped into it.
    TitleBox(700, 500, 639, 479, x0, y0, left, top, right, bottom);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(right, 639);
    EXPECT_EQ(bottom, 479);
}

TEST(MainLoop, KeyMapping)
{
    EXPECT_EQ(MainLoopKey('b'), 'B');
    EXPECT_EQ(MainLoopKey('g'), 'G');
    // These keep their case because the small letter is a key of its own: 'x' and 'X' must not
    // fall together.
    for (KeyCode k : {'l', 'm', 'x', 'y', 'X', '!', '?'})
        EXPECT_EQ(MainLoopKey(k), k);
    EXPECT_EQ(MainLoopKey(132), 142); // ä -> Ä
    EXPECT_EQ(MainLoopKey(Key::F3), Key::F3);
}

TEST(MainLoop, MenuTables)
{
    // The width is counted after conversion to code page 437, one byte per character. In UTF-8
    // "Alles löschen" takes an extra byte for the ö, and the row would measure 34 instead of 33.
    for (const Row<KeyCode>& row : kMainMenuRows)
        EXPECT_EQ(Cp437(std::string(row.label)).size(), 33u) << row.label;
    for (size_t i = 0; i < kMainMenuRows.size(); ++i) {
        // Help numbers follow the row order, beginning at 2, so inserting a row shifts the numbers
        // of all rows behind it.
        EXPECT_EQ(kMainMenuRows[i].help, i + 2);
        EXPECT_EQ(kMainMenuRows[i].hotkey, i < 5 ? 0 : 1);
    }
    EXPECT_EQ(kMainMenuRows[3].label, "Alles löschen               (F-9)");
    const char* quit[] = {"Quit", "Dos-Shell", "Einstellung speichern", "Farben ändern..."};
    for (size_t i = 0; i < QuitRows().size(); ++i) {
        EXPECT_EQ(QuitRows()[i].label, quit[i]);
        EXPECT_EQ(QuitRows()[i].help, 40 + i);
        EXPECT_EQ(QuitRows()[i].hotkey, 1);
    }
    EXPECT_EQ(QuitRows()[1].then, Then::RunClose);
    EXPECT_EQ(QuitRows()[2].then, Then::RunReopen);
}

TEST_F(CoreScreenTest, IgnoredKeysChangeNothing)
{
    const std::vector<uint8_t> before = ScreenPixels();
    for (KeyCode k : {Key::Esc, KeyCode('Q'), Key::MouseRight, Key::MouseMiddle, Key::F4, Key::F6, Key::F7, Key::Ins,
                      KeyCode('C'), KeyCode('1')})
        DispatchKey(MainLoopKey(k));
    EXPECT_EQ(ScreenPixels(), before);
    EXPECT_EQ(NewTrace(), "");
    EXPECT_EQ(curveTable.curveCount, 1);
}

TEST_F(CoreScreenTest, ClearAllAsksFirst)
{
    const std::vector<uint8_t> before = ScreenPixels();
    // N and Esc both count as no, one for each of the two calls. The unchanged screen afterwards
    // shows that the question window cleans up behind itself.
    LoadInputScript("key N\nkey Esc\n");
    DispatchKey(Key::F9);
    DispatchKey(Key::F9);
    EXPECT_EQ(curveTable.curveCount, 1);
    EXPECT_EQ(ScreenPixels(), before);
    EXPECT_EQ(NewTrace(), "ask Sind sie sicher ?\nanswer no\nask Sind sie sicher ?\nanswer no\n");

    // The cursor is switched on first so that the check below shows the clearing turning it off.
    CursorOn();
    LoadInputScript("key J\n");
    DispatchKey(Key::F9);
    EXPECT_EQ(curveTable.curveCount, 0);
    EXPECT_FALSE(plot.cursorOn);
    EXPECT_NE(NewTrace().find("ask Sind sie sicher ?\nanswer yes\n"), std::string::npos);
}

TEST_F(CoreScreenTest, InfoScreenShowsTheLogoOnlyFromLine8)
{
    const std::vector<uint8_t> before = ScreenPixels();
    // Enter on line 8, then any key closes the logo.
    LoadInputScript("key Enter\nkey Space\nkey Z\n");
    DispatchKey('?');
    EXPECT_EQ(ScreenPixels(), before);
    // Getting Z here shows that exactly two keys were used, one for the list and one for the logo.
    EXPECT_EQ(ReadInput(), 'Z');
    // Line 3 chosen: no logo, so the next key is still there.
    LoadInputScript("key Up\nkey Up\nkey Up\nkey Up\nkey Up\nkey Enter\nkey Z\n");
    DispatchKey('?');
    EXPECT_EQ(ReadInput(), 'Z');
    EXPECT_EQ(NewTrace(), "dialog Prozessor: ≥80386\nchosen 8\n"
                          "dialog Prozessor: ≥80386\nchosen 3\n");
}

TEST_F(CoreScreenTest, TitleScreenRestoresTheScreen)
{
    const std::vector<uint8_t> before = ScreenPixels();
    // The picture is saved while the title is still showing; Enter then closes it.
    LoadInputScript("snap core_title.png\nkey Enter\n");
    TitleScreen();
    EXPECT_EQ(ScreenPixels(), before);
}

TEST_F(CoreScreenTest, HeapQuestion)
{
    // One answer for each of the four calls. N and Esc return 1, which lets the failed request
    // yield a null pointer. J and Enter return 0, which ends the program, so Enter takes yes as
    // the default.
    LoadInputScript("key N\nkey Esc\nkey J\nkey Enter\n");
    EXPECT_EQ(HeapErrorHook(100), 1);
    EXPECT_EQ(HeapErrorHook(100), 1);
    EXPECT_EQ(HeapErrorHook(100), 0);
    EXPECT_EQ(HeapErrorHook(100), 0);
#ifndef __SANITIZE_ADDRESS__
    // Answered no, a request the heap cannot serve gives a null pointer
    // (the address sanitizer reports such a request instead).
    InstallHeapErrorHook();
    LoadInputScript("key N\n");
    // 2^62 bytes exceed any address space in use, yet the size is still a valid one for new, so
    // the request reaches the allocator and fails there.
    const size_t huge = static_cast<size_t>(1) << 62;
    // Even the nothrow form calls the installed handler before it gives up, which is how the
    // question comes to be asked.
    char* block = new (std::nothrow) char[huge];
    EXPECT_EQ(block, nullptr);
    delete[] block;
    EXPECT_NE(NewTrace().find("ask HEAP-ERROR!! Programm abbrechen ? (J/N)\nanswer no\n"), std::string::npos);
#endif
}

TEST_F(CoreScreenTest, MainMenuRemembersItsSelection)
{
    // Esc leaves 0 (the widget opens on 1 next time); a chosen item stays.
    LoadInputScript("key Esc\n");
    DispatchKey(Key::Enter);
    EXPECT_EQ(startup.mainMenuSelection, 0);
    LoadInputScript("key !\n");
    DispatchKey(Key::MouseLeft);
    // The '!' key chooses item 18 directly. The next Enter opens the menu on that item, and Enter
    // alone takes it again.
    EXPECT_EQ(startup.mainMenuSelection, 18);
    LoadInputScript("key Enter\n");
    DispatchKey(Key::Enter);
    EXPECT_EQ(startup.mainMenuSelection, 18);
    EXPECT_EQ(NewTrace(), "dialog Ausgabe...                  (F-2)\nchosen 0\n"
                          "dialog Ausgabe...                  (F-2)\nchosen 18\n"
                          "dialog Ausgabe...                  (F-2)\nchosen 18\n");
}

TEST_F(CoreScreenTest, F1WithoutHelpFileSaysSo)
{
    // The help file name is shared by the whole program, so it is kept and put back for the tests
    // that follow.
    const std::string old = HelpFileName();
    SetHelpFileName("kein_hilfefile.hlp");
    LoadInputScript("key Enter\n");
    DispatchKey(Key::F1);
    SetHelpFileName(old);
    EXPECT_EQ(NewTrace(), "message Helpfile fehlt!\n");
}

TEST_F(CoreScreenTest, LowerCaseLettersReachTheSameCommands)
{
    // b opens the label dialog as B does; Esc closes it.
    LoadInputScript("key Esc\nkey Esc\n");
    DispatchKey(MainLoopKey('b'));
    const std::string lower = NewTrace();
    DispatchKey(MainLoopKey('B'));
    const std::string both = NewTrace();
    // rfind with position 0 tests for a prefix. It also rules out an empty trace, for which the
    // comparison below would hold without any dialog.
    ASSERT_EQ(lower.rfind("dialog ", 0), 0u) << lower;
    EXPECT_EQ(both, lower + lower);
}

TEST_F(CoreScreenTest, InfoLinesHaveNoHelp)
{
    // F1 brings up the message instead of help, Enter closes the message, and Esc leaves the list
    // with 0.
    LoadInputScript("key F1\nkey Enter\nkey Esc\n");
    InfoScreen();
    EXPECT_EQ(NewTrace(), "dialog Prozessor: ≥80386\nmessage Leider keine Hilfe verfügbar!\nchosen 0\n");
}

#ifndef __SANITIZE_ADDRESS__
TEST_F(CoreScreenTest, HeapQuestionAnsweredYesEndsTheProgram)
{
    InstallHeapErrorHook();
    LoadInputScript("key J\n");
    const size_t huge = static_cast<size_t>(1) << 62;
    // The block runs in a child process, so the exit with 203 does not end the test program. The
    // text is matched against the child's standard error.
    EXPECT_EXIT(
        {
            char* block = new (std::nothrow) char[huge];
            delete[] block;
        },
        ::testing::ExitedWithCode(203), "Laufzeitfehler 203");
}
#endif

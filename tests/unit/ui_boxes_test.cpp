// The modal boxes and the line editor: their keys, traces, geometry, and
// that every popup leaves the screen exactly as it found it.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/cp437.h"
#include "ui/listbox.h"
#include "ui/menu.h"
#include "ui_fixture.h"

class BoxTest : public UiTest {};

TEST_F(BoxTest, AskYesNoTakesOnlyItsKeys)
{
    struct Case {
        const char* keys;
        bool answer;
        bool mouse;
    };
    const Case cases[] = {
        {"key Enter\n", true, false},
        {"key J\n", true, false},
        {"key j\n", true, false},
        {"key Y\n", true, false},
        {"key y\n", true, false},
        {"key Esc\n", false, false},
        {"key N\n", false, false},
        {"key n\n", false, false},
        {"click left\n", true, true},
        {"click right\n", false, true},
        {"key x\nkey q\nkey F1\nkey Space\nkey 1\nkey z\nkey Y\n", true, false},
        {"key a\nkey Up\nclick middle\nkey n\n", false, true},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.mouse)
            UseMouse();
        LoadInputScript(c.keys);
        EXPECT_EQ(AskYesNo(Cp437("Wirklich löschen ?")), c.answer) << c.keys;
        EXPECT_EQ(NewTrace(), std::string("ask Wirklich löschen ?\nanswer ") + (c.answer ? "yes" : "no") + "\n")
            << c.keys;
        EXPECT_EQ(KeyLineDepth(), 0);
    }
}

TEST_F(BoxTest, NoticeGeometryAndHints)
{
    SetFillStyle(SolidFill, 1);
    Bar(0, 0, GetMaxX(), GetMaxY());
    const std::vector<uint8_t> before = PixelsBelowKeyLine();
    ShowNotice("Hallo"); // 40 x 8 pixels, margin 16
    EXPECT_EQ(Pixel(283, 219), UiColour(ColPopupFrame));
    EXPECT_EQ(Pixel(355, 259), UiColour(ColPopupFrame));
    EXPECT_EQ(Pixel(282, 219), 1);
    EXPECT_EQ(Pixel(356, 259), 1);
    EXPECT_EQ(KeyLineTop(), "");
    HideNotice();
    EXPECT_TRUE(PixelsBelowKeyLine() == before);
    EXPECT_EQ(NewTrace(), "notice Hallo\n");

    LoadInputScript("key Space\n");
    MessageBox(Cp437("Datei fehlt!"));
    EXPECT_EQ(NewTrace(), "notice Hallo\nmessage Datei fehlt!\n");
    EXPECT_TRUE(PixelsBelowKeyLine() == before);
}

TEST_F(BoxTest, AskTextAndAskReal)
{
    LoadInputScript("key Up\ntext neu\nkey Enter\n");
    EXPECT_EQ(AskText("Name:", "alt"), std::optional<std::string>("neu"));
    LoadInputScript("text xx\nkey Esc\n");
    EXPECT_EQ(AskText("Name:", "neu"), std::nullopt);
    EXPECT_EQ(NewTrace(), "input Name:\nentered neu\ninput Name:\ncancelled\n");

    // A text that does not convert asks again with the text for correction.
    LoadInputScript("text 2,5\nkey Enter\nkey Backspace\nkey Backspace\ntext .5\nkey Enter\n");
    EXPECT_EQ(AskReal("Wert:", 1.0f), std::optional<float>(2.5f));
    LoadInputScript("key Enter\n"); // empty: the old value
    EXPECT_EQ(AskReal("Wert:", 2.5f), std::optional<float>(2.5f));
    LoadInputScript("text abc\nkey Enter\nkey Esc\n"); // Esc ends the question
    EXPECT_EQ(AskReal("Wert:", 2.5f), std::nullopt);
}

// Keys typed into an empty field of the given maximum and the text that results.
TEST_F(BoxTest, LineEditorKeys)
{
    struct Case {
        const char* keys;
        int maximum;
        const char* result;
    };
    const Case cases[] = {
        {"text abc\nkey Left\nkey Backspace\n", 79, "ac"},
        {"text abc\nkey Home\nkey Del\n", 79, "bc"},
        {"text abc\nkey Home\ntext X\nkey End\ntext Y\n", 79, "XabcY"},
        {"text abcdefgh\n", 6, "abcdef"},        // further keys are ignored
        {"text abc\nkey Up\ntext d\n", 79, "d"}, // Up clears the text
        {"text abc\nkey Right\nkey Del\n", 79, "abc"},
        {"key Backspace\nkey Left\nkey Del\n", 79, ""},
        // Scrolled by 8: Backspace at the window's left edge deletes as
        // anywhere else, and so it does one character further right.
        {"text abcdefghijklmnopqrstuvwxy\nkey Home\nkey End\n"
         "key Left\nkey Left\nkey Left\nkey Left\nkey Left\nkey Left\nkey Left\nkey Left\n"
         "key Left\nkey Left\nkey Left\nkey Left\nkey Left\nkey Left\nkey Left\nkey Left\n"
         "key Left\nkey Backspace\n",
         79, "abcdefgijklmnopqrstuvwxy"},
        {"text abcdefghijklmnopqrstuvwxy\nkey Home\nkey End\n"
         "key Left\nkey Left\nkey Left\nkey Left\nkey Left\nkey Left\nkey Left\nkey Left\n"
         "key Left\nkey Left\nkey Left\nkey Left\nkey Left\nkey Left\nkey Left\nkey Left\n"
         "key Backspace\n",
         79, "abcdefghjklmnopqrstuvwxy"},
    };
    for (const Case& c : cases) {
        SetUp();
        std::string text;
        bool cancelled = true;
        MoveTo(100, 100);
        LoadInputScript(std::string(c.keys) + "key Enter\n");
        EditLine(text, c.maximum, cancelled);
        EXPECT_EQ(text, c.result) << c.keys;
        EXPECT_FALSE(cancelled);
        EXPECT_FALSE(InsertionMarkActive());
        EXPECT_EQ(KeyLineDepth(), 0);
    }
}

namespace {
// The screen when the input script ran out, taken before the test ends.
std::vector<uint8_t> atScriptEnd;
void CaptureAndStop(int)
{
    atScriptEnd = ScreenPixels();
    throw ScriptUsedUp();
}

std::string Repeat(const char* line, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += line;
    return s;
}
} // namespace

// Re-editing a text longer than the window of 17: the field opens scrolled
// to the end; Backspace and Left at its left edge scroll back and go on,
// and a deletion refills the window from the left, so the field never
// shows only "«" while it holds text. Each case runs twice: ended with
// Enter for the stored text, and stopped before Enter for the field as it
// was last drawn ('<' and '>' stand for "«" and "»").
TEST_F(BoxTest, LineEditorReopensALongText)
{
    struct Case {
        const char* start;
        std::string keys;
        const char* result;
        const char* field;
    };
    const char* const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXY"; // 25 characters
    const Case cases[] = {
        {alphabet, "", alphabet, "<IJKLMNOPQRSTUVWXY"},
        {alphabet, Repeat("key Backspace\n", 20), "ABCDE", "ABCDE"},
        {alphabet, Repeat("key Backspace\n", 17), "ABCDEFGH", "ABCDEFGH"},
        {alphabet, Repeat("key Backspace\n", 1), "ABCDEFGHIJKLMNOPQRSTUVWX", "<HIJKLMNOPQRSTUVWX"},
        {alphabet, Repeat("key Backspace\n", 30), "", ""},
        // Left to the edge, one more Left scrolls back, Backspace goes on.
        {alphabet, Repeat("key Left\n", 18) + "key Backspace\n", "ABCDEFHIJKLMNOPQRSTUVWXY", "<HIJKLMNOPQRSTUVWX>"},
        {alphabet, Repeat("key Left\n", 17) + Repeat("key Backspace\n", 10), "IJKLMNOPQRSTUVWXY", "IJKLMNOPQRSTUVWXY"},
        // Del empties the window from its left edge: the hidden part comes back.
        {alphabet, Repeat("key Left\n", 17) + Repeat("key Del\n", 17), "ABCDEFGH", "ABCDEFGH"},
        {alphabet, Repeat("key Left\n", 17) + Repeat("key Del\n", 3), "ABCDEFGHLMNOPQRSTUVWXY", "<FGHLMNOPQRSTUVWXY"},
        {"ABCDEFGHIJKLMNOPQR", "key Backspace\n", "ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOPQ"},
        {"abc", Repeat("key Backspace\n", 2) + "key Left\n", "a", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " / " + c.keys);
        SetUp();
        std::string text = c.start;
        bool cancelled = true;
        MoveTo(100, 100);
        LoadInputScript(c.keys + "key Enter\n");
        EditLine(text, 79, cancelled);
        EXPECT_EQ(text, c.result);

        SetUp();
        SetExitHandler(CaptureAndStop);
        LoadInputScript(c.keys);
        text = c.start;
        MoveTo(100, 100);
        atScriptEnd.clear();
        EXPECT_THROW(EditLine(text, 79, cancelled), ScriptUsedUp);
        SetExitHandler([](int) { throw ScriptUsedUp(); });
        ASSERT_FALSE(atScriptEnd.empty());
        // The expected field drawn by hand over the captured screen.
        std::string shown = c.field;
        const bool left = !shown.empty() && shown.front() == '<';
        const bool right = !shown.empty() && shown.back() == '>';
        shown = shown.substr(left ? 1 : 0, shown.size() - (left ? 1 : 0) - (right ? 1 : 0));
        SetFillStyle(SolidFill, UiColour(ColPopupBackground));
        Bar(100 - 8, 100 - TextHeight("/"), 100 + 8 * 18, 100);
        SetColor(UiColour(ColPopupText));
        SetTextJustify(LeftText, BottomText);
        OutTextXY(100, 100, shown);
        if (left)
            OutTextXY(100 - 8, 100, "\xAE");
        if (right)
            OutTextXY(100 + 8 * 17, 100, "\xAF");
        const std::vector<uint8_t> expected = ScreenPixels();
        bool same = true;
        for (int y = 100 - TextHeight("/"); y <= 100 && same; ++y)
            for (int x = 100 - 8; x <= 100 + 8 * 18; ++x)
                same = same && Pixel(x, y) == atScriptEnd[static_cast<size_t>(y) * static_cast<size_t>(GetMaxX() + 1) +
                                                          static_cast<size_t>(x)];
        EXPECT_TRUE(same) << "field differs from " << c.field;
    }
}

TEST_F(BoxTest, LongTextShowsTheRightMarkAfterEditing)
{
    // The final drawing shows the start of the text and "»" after 17 characters.
    std::string text;
    bool cancelled = false;
    MoveTo(100, 100);
    LoadInputScript("text abcdefghijklmnopqrstuvwxy\nkey Enter\n");
    EditLine(text, 79, cancelled);
    const std::vector<uint8_t> edited = ScreenPixels();
    SetFillStyle(SolidFill, UiColour(ColPopupBackground));
    Bar(100 - 8, 100 - TextHeight("/"), 100 + 8 * 18, 100);
    SetColor(UiColour(ColPopupText));
    SetTextJustify(LeftText, BottomText);
    OutTextXY(100, 100, "abcdefghijklmnopq");
    OutTextXY(100 + 8 * 17, 100, "\xAF");
    EXPECT_TRUE(ScreenPixels() == edited);
}

// Every popup of the toolkit puts back exactly what it covered.
TEST_F(BoxTest, EveryPopupRestoresThePixels)
{
    uint8_t fileType = 0;
    int16_t colour = 3;
    String79 text("abc");
    const std::array<Row<>, 4> items{{
        {"Typ:", 1, 0, FileTypeOf(&fileType)},
        {"Farbe:", 1, 0, ColourOf(&colour), Then::EditThenClose},
        {"Text:", 2, 0, &text},
        {"Ende", 1, 0},
    }};
    std::vector<std::string> entries{"eins", "zwei", "drei"};
    const std::vector<std::pair<const char*, std::function<void()>>> popups = {
        {"menu",
         [&] {
             RunMenu(items, Place{60, 7}, Start::Fixed, 1);
         }},
        {"nested lists",
         [&] {
             LoadInputScript("key t\nkey Down\nkey Enter\nkey f\nkey Esc\n");
             RunMenu(items, Place{10, 90}, Start::Fixed, 1);
         }},
        {"edit",
         [&] {
             LoadInputScript("key e\ntext defghijklmnopqrstuvw\nkey Enter\nkey Esc\n");
             RunMenu(items, Place{100, 100}, Start::Fixed, 1);
         }},
        {"message", [] { MessageBox("Hallo Welt"); }},
        {"question", [] { AskYesNo("Frage ?"); }},
        {"input", [] { (void)AskText("Name:", "x"); }},
        {"notice",
         [] {
             ShowNotice("Einen Augenblick bitte ...");
             HideNotice();
         }},
        {"list box",
         [&] {
             ListBox b;
             b.Open(&entries, 8, 8, 2, 3, 50, 50);
             b.Run();
             b.Close();
         }},
        {"list box filled later",
         [&] {
             ListBox b;
             b.Open(nullptr, 8, 8, 2, 1, 20, 20);
             b.SetItems(entries, 8, 3);
             b.Run();
             b.Close();
         }},
        {"screen saver", [] { ScreenSaver(); }},
    };
    for (const auto& [name, run] : popups) {
        SetUp();
        PaintPattern();
        const std::vector<uint8_t> before = PixelsBelowKeyLine();
        LoadInputScript("key Esc\n");
        run();
        EXPECT_TRUE(PixelsBelowKeyLine() == before) << name;
        EXPECT_EQ(KeyLineDepth(), 0) << name;
    }
}

// Keys and mouse events in any order, through nested lists, editors and
// help messages: every popup closes completely and the key line stack is
// back where it started.
TEST_F(BoxTest, RandomInputLeavesNothingBehind)
{
    const char* const events[] = {
        "key Up",        "key Down",
        "key Enter",     "key Esc",
        "key Left",      "key Right",
        "key Home",      "key End",
        "key Backspace", "key Del",
        "key F1",        "key PgUp",
        "key PgDn",      "key Tab",
        "key t",         "key z",
        "key w",         "key d",
        "key f",         "key l",
        "key s",         "key A",
        "key 7",         "text 1e5",
        "text -3",       "text abcdefghijklmnopqrst",
        "click left",    "click right",
        "click middle",  "move 30 0",
        "move -30 0",    "move 0 20",
        "move 0 -20",    "ticks 7",
        "key Ctrl+F10",
    };
    for (uint32_t seed = 1; seed <= 25; ++seed) {
        SetUp();
        UseMouse();
        bool toggle = false;
        int16_t number = 1, colour = 2;
        String79 text("Text");
        float real = 1.0f;
        uint8_t fileType = 0, choice = 0;
        const std::array<std::string_view, 3> list{"Links", "Zentriert", "Rechts"};
        const std::array<Row<>, 7> items{{
            {"Toggle:", 1, 0, &toggle},
            {"Zahl:", 1, 0, &number},
            {"Text:", 1, 0, &text},
            {"Wert:", 1, 0, &real},
            {"Datei:", 1, 0, FileTypeOf(&fileType)},
            {"Farbe:", 1, 0, ColourOf(&colour), Then::EditThenClose},
            {"Liste:", 1, 0, ListOf(&choice, list)},
        }};
        std::string script;
        uint32_t state = seed * 2654435761u;
        for (int i = 0; i < 300; ++i) {
            state = state * 1664525u + 1013904223u;
            script += events[(state >> 8) % (sizeof events / sizeof events[0])];
            script += '\n';
        }
        for (int i = 0; i < 12; ++i)
            script += "key Esc\n";
        PaintPattern();
        const std::vector<uint8_t> before = PixelsBelowKeyLine();
        LoadInputScript(script);
        while (ScriptEventPending()) {
            RunMenu(items, Place{30, 60}, Start::Fixed, 1);
            ASSERT_EQ(KeyLineDepth(), 0) << "seed " << seed;
        }
        EXPECT_TRUE(PixelsBelowKeyLine() == before) << "seed " << seed;
        EXPECT_FALSE(InsertionMarkActive());
        EXPECT_LE(std::abs(number), 32767);
        EXPECT_LE(text.Str().size(), 79u);
    }
}

// The colour of each character cell of the key line: the first character
// and every one after a blank in the hotkey colour, from "-" or character
// 255 on in the text colour.
TEST_F(BoxTest, KeyLineColoursKeyNames)
{
    const std::string text = "F1-Hilfe  ESC-Abbruch \xFF"
                             "x y";
    const std::string hot = "HHTTTTTT  HHHTTTTTTTT TT H"; // H hotkey, T text, per character
    ResetKeyLine(text);
    const int L = UiLineHeight();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ' || text[i] == '\xFF') // both are drawn blank
            continue;
        const int want = hot[i] == 'H' ? UiColour(ColHotkey) : UiColour(ColPopupText);
        int painted = 0;
        for (int y = 0; y <= L; ++y)
            for (int x = 8 + 8 * static_cast<int>(i); x < 16 + 8 * static_cast<int>(i); ++x) {
                const int p = Pixel(x, y);
                if (p != UiColour(ColPopupBackground)) {
                    EXPECT_EQ(p, want) << "character " << i << " of " << text;
                    ++painted;
                }
            }
        EXPECT_GT(painted, 0) << "character " << i;
    }
    PushKeyLine("Oben");
    EXPECT_EQ(KeyLineDepth(), 2);
    PopKeyLine();
    PopKeyLine();
    PopKeyLine(); // an empty stack stays empty
    EXPECT_EQ(KeyLineDepth(), 0);
    PushKeyLine(std::string(300, 'x'));
    EXPECT_EQ(KeyLineTop().size(), 255u);
}

// The field while a long text is edited: scrolled one character per key,
// "«" left of the window when characters are hidden there, "»" right of it.
TEST_F(BoxTest, LineEditorScrollMarks)
{
    const std::string typed = "abcdefghijklmnopqrstuvwxyz0123"; // 30 characters
    std::string script = "text " + typed + "\n";
    for (int i = 0; i < 18; ++i)
        script += "key Left\n";
    SetFillStyle(SolidFill, 1);
    Bar(0, 0, GetMaxX(), GetMaxY());
    SetExitHandler(CaptureAndStop);
    LoadInputScript(script);
    std::string text;
    bool cancelled = false;
    MoveTo(100, 100);
    EXPECT_THROW(EditLine(text, 79, cancelled), ScriptUsedUp);
    SetExitHandler([](int) { throw ScriptUsedUp(); });
    ASSERT_FALSE(atScriptEnd.empty());
    // The same field drawn by hand: characters 13..29 in the window.
    SetFillStyle(SolidFill, UiColour(ColPopupBackground));
    Bar(100 - 8, 100 - TextHeight("/"), 100 + 8 * 18, 100);
    SetColor(UiColour(ColPopupText));
    SetTextJustify(LeftText, BottomText);
    OutTextXY(100, 100, typed.substr(12, 17));
    OutTextXY(100 - 8, 100, "\xAE");
    OutTextXY(100 + 8 * 17, 100, "\xAF");
    const std::vector<uint8_t> expected = ScreenPixels();
    for (int y = 80; y <= 110; ++y)
        for (int x = 80; x <= 260; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(GetMaxX() + 1) + static_cast<size_t>(x);
            ASSERT_EQ(atScriptEnd[i], expected[i]) << "at " << x << ", " << y;
        }
}

namespace {
std::string hintAtScriptEnd;
void CaptureHint(int)
{
    hintAtScriptEnd = KeyLineTop();
    throw ScriptUsedUp();
}
} // namespace

// The key line each popup shows while it waits for input.
TEST_F(BoxTest, KeyLineHintsOfThePopups)
{
    std::vector<std::string> entries{"eins"};
    const std::array<Row<>, 1> items{{{"Eins", 1, 0}}};
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { RunMenu(items, Place{}, Start::Fixed, 1); },
         "F1-Hilfe   ESC-Abbruch   \x19   \x18   \x11\xC4\xD9-Auswahl"},
        {[] {
             std::string t;
             bool c;
             EditLine(t, 79, c);
         },
         Cp437("ESC-Abbruch   ") + "\x11\xC4\xD9" + Cp437("-Übernahme   ↑-Löschen")},
        {[] { MessageBox("x"); }, Cp437("Drücke irgend eine Taste ...")},
        {[] { AskYesNo("x"); }, "J,Y,\x11\xC4\xD9-Ja   N,ESC-Nein"},
        {[&] {
             ListBox b;
             b.Open(&entries, 4, 4, 1, 1, 50, 50);
             b.Run();
         },
         Cp437("ESC-Abbruch   ") + "\x11\xC4\xD9" + Cp437("-Auswahl  ↑ ↓ PgUp PgDn Home End-Blättern")},
    };
    for (const auto& [popup, hint] : cases) {
        SetUp();
        SetExitHandler(CaptureHint);
        hintAtScriptEnd = "none";
        EXPECT_THROW(popup(), ScriptUsedUp);
        EXPECT_EQ(hintAtScriptEnd, hint);
    }
    SetExitHandler([](int) { throw ScriptUsedUp(); });
    SetUp();
    ShowNotice("Einen Augenblick bitte ...");
    EXPECT_EQ(KeyLineTop(), "");
    EXPECT_EQ(KeyLineDepth(), 1);
    HideNotice();
    EXPECT_EQ(KeyLineDepth(), 0);
}

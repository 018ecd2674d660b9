// Menus and dialogs driven by scripted keys: the key table, hotkeys, every
// item kind with its limits, procedures, choice lists, geometry, list box.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/colours.h"
#include "platform/cp437.h"
#include "ui/listbox.h"
#include "ui/menu.h"
#include "ui_fixture.h"

namespace {

Row<> Action(std::string_view label, uint8_t hotkey = 1) { return Row<>{label, hotkey, 0}; }

// A table's box opened on start; the row it reports.
template <size_t N>
int Open(const std::array<Row<>, N>& rows, int start, Place place = {})
{
    return RunMenu(rows, place, Start::Fixed, start);
}

// What the in-place procedure of a test sees while its box is open.
std::function<void()> inPlace;
void InPlaceProc()
{
    if (inPlace)
        inPlace();
}
int procRuns = 0;
void CountingProc() { ++procRuns; }

} // namespace

class MenuTest : public UiTest {};

// Selection after a key sequence on a small menu; the case names the keys.
TEST_F(MenuTest, KeyTableAndHotkeys)
{
    struct Case {
        const char* keys;
        uint8_t start;
        int expected;
        bool mouse;
    };
    const Case cases[] = {
        {"key Down\nkey Enter\n", 1, 2, false},
        {"key Down\nkey Enter\n", 5, 1, false}, // wraps to the first
        {"key Up\nkey Enter\n", 1, 5, false},   // wraps to the last
        {"key Up\nkey Up\nkey Enter\n", 3, 1, false},
        {"key Esc\n", 3, 0, false},
        {"key Enter\n", 0, 1, false}, // 0 opens on item 1
        {"key Enter\n", 9, 5, false}, // above count: the last
        {"key a\n", 4, 1, false},     // lower case: first from the top
        {"key A\n", 1, 4, false},     // upper case: first from the bottom
        {"key b\n", 1, 2, false},
        {"key B\n", 1, 2, false},
        {"key 9\n", 1, 3, false},            // "!".."Z" from the bottom
        {"key x\nkey Enter\n", 2, 2, false}, // hotkey 0 is never matched
        {"key q\nkey Enter\n", 2, 2, false}, // no match: nothing happens
        {"key [\nkey Enter\n", 2, 2, false},
        {"move 0 -20\nkey Enter\n", 1, 1, true}, // mouse up on item 1: nothing
        {"move 0 -20\nkey Enter\n", 3, 2, true},
        {"move 0 20\nkey Enter\n", 5, 5, true}, // mouse down on the last: nothing
        {"move 0 20\nclick left\n", 2, 3, true},
        {"click right\n", 2, 0, true},
        {"move 30 0\nmove 0 10\nkey Enter\n", 2, 2, true}, // sideways motion moves nothing
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.mouse)
            UseMouse();
        const std::array<Row<>, 5> items{Action("alpha"), Action("Beta"), Action("x9", 2), Action("also"),
                                         Action("xray", 0)};
        LoadInputScript(c.keys);
        const int selection = Open(items, c.start);
        EXPECT_EQ(selection, c.expected) << "keys: " << c.keys << " from " << int(c.start);
        EXPECT_EQ(KeyLineDepth(), 0) << c.keys;
    }
}

TEST_F(MenuTest, GeometryOfANineteenItemMenu)
{
    std::array<std::string, 19> labels;
    std::array<Row<>, 19> items;
    for (size_t i = 0; i < 19; ++i) {
        labels[i] = std::string(33, 'a' + static_cast<char>(i % 26));
        items[i] = Action(labels[i]);
    }
    items[0].then = Then::RunInPlace;
    items[0].proc = InPlaceProc;
    int frame = -1;
    std::vector<int> corners;
    inPlace = [&] {
        corners = {Pixel(215, 15), Pixel(495, 15),  Pixel(215, 267), Pixel(495, 267),
                   Pixel(214, 15), Pixel(496, 267), Pixel(215, 268)};
        frame = UiColour(ColPopupFrame);
    };
    SetFillStyle(SolidFill, 1);
    Bar(0, 0, GetMaxX(), GetMaxY());
    const std::vector<uint8_t> before = PixelsBelowKeyLine();
    LoadInputScript("key Enter\nkey Esc\n");
    const int selection = Open(items, 1, Place{60, 7});
    inPlace = nullptr;
    ASSERT_EQ(corners.size(), 7u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(corners[i], frame) << "corner " << i;
    for (int i = 4; i < 7; ++i)
        EXPECT_EQ(corners[i], 1) << "outside " << i;
    EXPECT_EQ(selection, 0);
    EXPECT_TRUE(PixelsBelowKeyLine() == before);
    EXPECT_EQ(PopupLineHeight(), 12);
}

// Value items: the keys typed into the field and the value that remains.
TEST_F(MenuTest, NumberFieldsTakeOnlyValidValues)
{
    struct Case {
        const char* typed;
        int expected;
    };
    const Case integers[] = {
        {"40000", 7},       {"-32768", 7},    {"12a", 7},  {"", 7},
        {"-32767", -32767}, {"32767", 32767}, {"+12", 12}, {"1234567", 7},
    };
    for (const Case& c : integers) {
        SetUp();
        int16_t value = 7;
        const std::array<Row<>, 1> items{{{"Zahl:", 1, 0, &value}}};
        LoadInputScript(std::string("key Enter\n") + (*c.typed ? "text " + std::string(c.typed) + "\n" : "") +
                        "key Enter\nkey Esc\n");
        Open(items, 1);
        EXPECT_EQ(value, c.expected) << "typed " << c.typed;
    }
    struct RealCase {
        const char* typed;
        float expected;
    };
    const RealCase reals[] = {
        {"4e38", 2.5f}, {"3e38", 3e38f}, {"-3e38", -3e38f}, {"1.5e-3", 1.5e-3f}, {".5", 0.5f},
        {"1e", 2.5f},   {"inf", 2.5f},   {"1,5", 2.5f},     {"", 2.5f},
    };
    for (const RealCase& c : reals) {
        SetUp();
        float value = 2.5f;
        const std::array<Row<>, 1> items{{{"Wert:", 1, 0, &value}}};
        LoadInputScript(std::string("key Enter\n") + (*c.typed ? "text " + std::string(c.typed) + "\n" : "") +
                        "key Enter\nkey Esc\n");
        Open(items, 1);
        EXPECT_EQ(value, c.expected) << "typed " << c.typed;
    }
}

TEST_F(MenuTest, TextToggleAndEsc)
{
    String79 text("alt");
    bool flag = false;
    int16_t number = 5;
    const std::array<Row<>, 3> items{{
        {"Text:", 1, 0, &text},
        {"Schalter:", 1, 0, &flag},
        {"Zahl:", 1, 0, &number},
    }};
    LoadInputScript("key Enter\ntext X\nkey Enter\n" // appended: "altX"
                    "key s\n"                        // toggled on
                    "key t\ntext weg\nkey Esc\n"     // Esc restores the old text
                    "key z\ntext 9\nkey Esc\n"       // Esc keeps the number
                    "key Esc\n");
    const int selection = Open(items, 1);
    EXPECT_EQ(text.Str(), "altX");
    EXPECT_TRUE(flag);
    EXPECT_EQ(number, 5);
    EXPECT_EQ(selection, 0);
}

TEST_F(MenuTest, ValueColumnTexts)
{
    String79 t18(std::string(18, 'a')), t19(std::string(19, 'b'));
    uint8_t fileType = 11, port = 4;
    int16_t colour = 12, font = 10;
    float real = -5.0f;
    const std::array<std::string_view, 1> longList{"Eine sehr lange Auswahl"};
    uint8_t longChoice = 0;
    struct Case {
        Binding value;
        std::string shown;
    };
    const Case cases[] = {
        {&t18, std::string(18, 'a')},
        {&t19, std::string(17, 'b') + "\xAF"},
        {FileTypeOf(&fileType), "Kurvo-Grafik"},
        {PortOf(&port), "Com1"},
        {ColourOf(&colour), "LightRed"},
        {StrokeFontOf(&font), "Bold"},
        {&real, "-5.0000000"},
        {ListOf(&longChoice, longList), "Eine sehr la"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValueText(c.value), c.shown) << c.value.index();
}

TEST_F(MenuTest, ChoiceItemsAndColourClosesTheBox)
{
    uint8_t fileType = 0, port = 0;
    int16_t font = 1, colour = 3;
    uint8_t justify = 0;
    const std::array<std::string_view, 3> justification{"Links", "Zentriert", "Rechts"};
    const std::array<Row<>, 5> items{{
        {"Typ:", 1, 0, FileTypeOf(&fileType)},
        {"Port:", 1, 0, PortOf(&port)},
        {"Schrift:", 1, 0, StrokeFontOf(&font)},
        {"Justage:", 1, 0, ListOf(&justify, justification)},
        {"Farbe:", 1, 0, ColourOf(&colour), Then::EditThenClose},
    }};
    LoadInputScript("key t\nkey Up\nkey Enter\n" // file type: the last entry
                    "key p\nkey Down\nkey Down\nkey Enter\n"
                    "key s\nkey Down\nkey Enter\n"   // font 1 -> 2
                    "key j\nkey Esc\n"               // Esc keeps the choice
                    "key f\nkey Down\nkey Enter\n"); // colour: closes the dialog
    const int selection = Open(items, 1);
    EXPECT_EQ(fileType, 11);
    EXPECT_EQ(port, 2);
    EXPECT_EQ(font, 2);
    EXPECT_EQ(justify, 0);
    EXPECT_EQ(colour, 4);
    EXPECT_EQ(selection, 5);
    EXPECT_EQ(KeyLineDepth(), 0);
}

TEST_F(MenuTest, ProcedureKindsAndTrace)
{
    procRuns = 0;
    int seenDepth = -1;
    inPlace = [&] { seenDepth = KeyLineDepth(); };
    const std::array<Row<>, 3> items{{
        {"Nochmal", 1, 0, {}, Then::RunReopen, CountingProc},
        {"Hier", 1, 0, {}, Then::RunInPlace, InPlaceProc},
        {"Zu", 1, 0, {}, Then::RunClose, CountingProc},
    }};
    // The reopened box keeps the selection: Enter runs "Nochmal" again.
    LoadInputScript("key n\nkey Enter\nkey h\nkey z\n");
    const int selection = Open(items, 2);
    inPlace = nullptr;
    EXPECT_EQ(procRuns, 3);
    EXPECT_EQ(seenDepth, 1); // the box was open while it ran
    EXPECT_EQ(selection, 3);
    EXPECT_EQ(NewTrace(), "dialog Nochmal\ndialog Nochmal\ndialog Nochmal\nchosen 3\n");
}

TEST_F(MenuTest, HelpWithoutTopicShowsTheViewersMessage)
{
    const std::array<Row<>, 2> items{Action("Eins"), Action("Zwei")};
    LoadInputScript("key F1\nkey Space\nkey Esc\n");
    Open(items, 1);
    EXPECT_NE(NewTrace().find("message Leider keine Hilfe verfügbar!"), std::string::npos) << NewTrace();
}

TEST_F(MenuTest, ListBoxPagesWithoutWrapping)
{
    std::vector<std::string> entries;
    for (int i = 1; i <= 25; ++i)
        entries.push_back("Eintrag " + std::to_string(i));
    ListBox box;
    box.Open(&entries, 12, 12, 10, 1, 50, 50);
    // The arrows above and below the entries, drawn in the highlight colour.
    const auto Arrow = [&box](bool up) {
        int x1, y1, x2, y2;
        box.Geometry(x1, y1, x2, y2);
        const int xc = (x1 + x2) / 2, from = up ? y1 + 3 : y2 - 10;
        for (int y = from; y <= from + 7; ++y)
            for (int x = xc - 4; x <= xc + 4; ++x)
                if (Pixel(x, y) == UiColour(ColHighlight))
                    return true;
        return false;
    };
    struct Case {
        const char* keys;
        int selection, top;
        bool up, down;
    };
    const Case cases[] = {
        {"key Up\nkey Enter\n", 1, 0, false, true},    // never wraps
        {"key End\nkey Enter\n", 25, 20, true, false}, // entries 21-25
        {"key Down\nkey Enter\n", 25, 20, true, false},
        {"key Home\nkey Enter\n", 1, 0, false, true},
        {"key PgDn\nkey Enter\n", 11, 10, true, true},
        {"key PgUp\nkey Enter\n", 1, 0, false, true},
        {"key PgDn\nkey PgDn\nkey PgDn\nkey Enter\n", 25, 20, true, false},
        {"key Esc\n", 0, 20, true, false},
    };
    for (const Case& c : cases) {
        LoadInputScript(c.keys);
        const int result = box.Run();
        EXPECT_EQ(result, c.selection) << c.keys;
        EXPECT_EQ(box.Top(), c.top) << c.keys;
        EXPECT_EQ(Arrow(true), c.up) << c.keys;
        EXPECT_EQ(Arrow(false), c.down) << c.keys;
    }
    box.Select(11);
    EXPECT_EQ(box.Top(), 10);
    box.Close();
    EXPECT_EQ(NewTrace(), "list 25\n");
}

TEST_F(MenuTest, ColourDialogReopensUntilEsc)
{
    LoadInputScript("key L\n"               // LCD-Farben, reopened on item 4
                    "key Down\nkey Enter\n" // "Hintergrund:", its list opens on White
                    "key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\n" // Red
                    "key Esc\n");
    ColourDialog();
    EXPECT_EQ(config.colours[ColBackground], 4); // "Hintergrund:" set to Red
    EXPECT_EQ(config.colours[ColText], 0);
    EXPECT_EQ(NewTrace(), "dialog Default-Farben\nchosen 4\n"
                          "dialog Default-Farben\ndialog Black\nchosen 5\nchosen 5\n"
                          "dialog Default-Farben\nchosen 0\n");
}

// An item drawn again after a change looks exactly as if the box had been
// opened with the new value: nothing of the old value or the editor stays.
TEST_F(MenuTest, RedrawnItemsLeaveNoResidue)
{
    std::vector<uint8_t> seen;
    inPlace = [&] { seen = ScreenPixels(); };
    float real = -3e38f; // the widest real: ten characters in a column of ten
    String79 text(std::string(30, 'w'));
    bool flag = true;
    const std::array<Row<>, 2> realBox{{
        {"Wert:", 1, 0, &real},
        {"Bild", 1, 0, {}, Then::RunInPlace, InPlaceProc},
    }};
    const std::array<Row<>, 3> textBox{{
        {"Text:", 1, 0, &text},
        {"Schalter:", 1, 0, &flag},
        {"Bild", 1, 0, {}, Then::RunInPlace, InPlaceProc},
    }};
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { Open(realBox, 1); }, "key w\ntext 1\nkey Enter\n"},
        {[&] { Open(textBox, 1); }, "key t\nkey Up\ntext ab\nkey Enter\nkey s\n"},
    };
    for (const auto& [open, keys] : cases) {
        LoadInputScript(std::string(keys) + "key b\nkey Esc\n");
        open();
        const std::vector<uint8_t> changed = seen;
        LoadInputScript("key b\nkey Esc\n");
        open();
        EXPECT_TRUE(seen == changed) << keys;
    }
    inPlace = nullptr;
    EXPECT_EQ(real, 1.0f);
    EXPECT_EQ(text.Str(), "ab");
    EXPECT_FALSE(flag);
}

// A row table: labels shown in code page 437 with the hotkey counted in the
// characters shown, and Start::Last reopening on the row chosen last while a
// cancelled box leaves that choice alone.
TEST_F(MenuTest, RowTablesRememberTheirLastChoice)
{
    static constexpr std::array<Row<int>, 3> rows{{
        {"Überschrift:", 5, 0, {}, Then::Close, nullptr, 1},
        {"Lösche", 1, 0, {}, Then::Close, nullptr, 2},
        {"Drei", 1, 0, {}, Then::Close, nullptr, 3},
    }};
    ResetMenuMemory(rows.data());
    struct Case {
        const char* keys;
        int expected;
    };
    const Case cases[] = {
        {"key Enter\n", 3},         // first use: the given row
        {"key Up\nkey Enter\n", 2}, // opened on 3
        {"key Esc\n", 0},
        {"key Enter\n", 2}, // the cancelled box changed nothing
        {"key s\n", 1},     // 's' is the fifth character of "Überschrift:"
        {"key Enter\n", 1},
    };
    for (const Case& c : cases) {
        LoadInputScript(c.keys);
        EXPECT_EQ(RunMenu(rows, Place{}, Start::Last, 3), c.expected) << c.keys;
    }
    EXPECT_EQ(NewTrace().substr(0, 7), "dialog ");
    // A list built at run time: every row has its hotkey at the same place.
    LoadInputScript("key /\n");
    EXPECT_EQ(RunList({"Laufwerk: ~", "Laufwerk: /"}, Place{55, 12}, 1, 11), 2);
    ResetMenuMemory(rows.data());
}

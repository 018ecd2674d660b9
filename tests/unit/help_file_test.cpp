// The help file reader against hand-built files, and the built kurvo.hlp.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "core/colours.h"
#include "model/config.h"
#include "platform/bios.h"
#include "platform/cp437.h"
#include "platform/graph.h"
#include "plot/screen.h"
#include "ui/dialog.h"
#include "ui/help.h"
#include "ui/helpfile.h"
#include "ui/input.h"

namespace {

// Appends v as four bytes, lowest first, whatever the byte order of the host. The shift works on
// the unsigned value, so a negative v gives its two's complement bytes; 331 becomes 4B 01 00 00.
void PutInt32(std::string& out, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
}

// A help file with the given pages; lines are written with their lengths as given.
std::string BuildHelp(const std::vector<std::vector<std::string>>& pages, int32_t version = 331)
{
    std::string index, text;
    PutInt32(index, static_cast<int32_t>(pages.size()));
    PutInt32(index, version);
    for (const auto& page : pages) {
        // Offsets count from the start of the text, not of the file, and must be taken before the
        // page's lines are appended. For the pages {eins, zwei} and {} they are 0 and 10, with
        // line counts 2 and 0.
        PutInt32(index, static_cast<int32_t>(text.size()));
        PutInt32(index, static_cast<int32_t>(page.size()));
        for (const auto& line : page) {
            text += static_cast<char>(line.size());
            text += line;
        }
    }
    return index + text;
}

std::string WriteFile(const std::string& name, const std::string& bytes)
{
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a reader opens it. An existing file of that name is overwritten.
    std::ofstream(name, std::ios::binary) << bytes;
    return name;
}

// One row of the reader test. The message is compared only where shown is false, while the line
// count is compared in both cases, so refusals state 0 lines.
struct Case {
    const char* what;
    std::string bytes;
    int topic;
    bool shown;
    const char* message; // UTF-8
    size_t lines;
};

// Thrown from the exit handler to leave ShowHelp when the script has no more input, with the
// viewer's box and key line still in place to be checked.
struct InputUsedUp {};

int Pixel(int x, int y)
{
    return FrameBuffer()[static_cast<size_t>(y) * static_cast<size_t>(GetMaxX() + 1) + static_cast<size_t>(x)];
}

// The screen between the key line and the status line, which the key line
// stack redraws on its own.
std::vector<uint8_t> MiddlePixels()
{
    const size_t width = static_cast<size_t>(GetMaxX() + 1);
    return std::vector<uint8_t>(FrameBuffer() + 100 * width, FrameBuffer() + 400 * width);
}

} // namespace

// The page box on 640 x 480 with the 8 x 8 font: two lines of at most four
// characters at 50 %, 50 % make a box 48 x 40 at (295, 219), and the screen
// comes back when a key is pressed.
TEST(HelpViewer, BoxGeometryAndRestore)
{
    setenv("KURVO_TRACE", "help_tests_trace.txt", 1);
    setenv("HELP_TESTSGRAPH", "GD:HEADLESS", 1);
    SetExitHandler([](int) { throw InputUsedUp(); });
    ResetConfig();
    ResetKeyLines();
    ResetInputState();
    SetHeadlessMouse(false);
    LoadInputScript("");
    ASSERT_TRUE(StartGraphics());
    FullScreen();
    ASSERT_EQ(GetMaxX(), 639);
    ASSERT_EQ(GetMaxY(), 479);
    SetHelpFileName(WriteFile("viewer.hlp", BuildHelp({{"eins", "zwei"}, {}})));
    SetFillStyle(SolidFill, 1);
    Bar(0, 0, GetMaxX(), GetMaxY());
    const std::vector<uint8_t> before = MiddlePixels();
    const int frame = UiColour(ColPopupFrame);
    const int text = UiColour(ColPopupText);
    // Were the frame drawn in colour 1 like the background, the corner checks could not tell
    // inside from outside.
    ASSERT_NE(frame, 1);

    // With no input the viewer is left while its page is up.
    std::string message;
    EXPECT_THROW(ShowHelp(50, 50, 1, message), InputUsedUp);
    EXPECT_EQ(KeyLineTop(), Cp437("Drücke irgend eine Taste ..."));
    EXPECT_EQ(Pixel(295, 219), frame);
    // Both corners belong to the frame: 295 + 48 = 343 and 219 + 40 = 259, so the pixels one
    // further out still show the background.
    EXPECT_EQ(Pixel(343, 259), frame);
    EXPECT_EQ(Pixel(294, 219), 1);
    EXPECT_EQ(Pixel(344, 259), 1);
    EXPECT_EQ(Pixel(295, 260), 1);
    // Line 1 stands on y1 + lh + 2 lh / 3 + 2 = 237, from x1 + cw + 2 = 305.
    int textPixels = 0;
    for (int y = 230; y <= 237; ++y)
        for (int x = 305; x < 305 + 32; ++x)
            textPixels += Pixel(x, y) == text;
    EXPECT_GT(textPixels, 0);
    for (int x = 296; x < 305; ++x)
        EXPECT_NE(Pixel(x, 234), text) << x;
    // The exception left the viewer's key line on the stack and its box on the screen. Both must
    // go, here and by the new background below, before the restore can be compared.
    ResetKeyLines();

    SetFillStyle(SolidFill, 1);
    Bar(0, 0, GetMaxX(), GetMaxY());
    LoadInputScript("key a\n");
    EXPECT_TRUE(ShowHelp(50, 50, 1, message));
    EXPECT_TRUE(MiddlePixels() == before);
    EXPECT_EQ(KeyLineTop(), "");

    // An empty page is a box of two line heights: 16 x 20 at (311, 229).
    LoadInputScript("");
    EXPECT_THROW(ShowHelp(50, 50, 2, message), InputUsedUp);
    EXPECT_EQ(Pixel(311, 229), frame);
    EXPECT_EQ(Pixel(327, 249), frame);
    EXPECT_EQ(Pixel(328, 249), 1);
    EXPECT_EQ(Pixel(327, 250), 1);
    ResetKeyLines();
    StopGraphics();
}

TEST(HelpFile, ReaderAnswersEveryCaseOfTheViewer)
{
    const std::vector<std::string> twenty(20, "Zeile");
    const std::vector<std::string> twentyOne(21, "Zeile");
    const std::string wide70(70, 'x'), wide71(71, 'x');
    // Topic 1 is the two-line page and topic 2 the empty one. The text ends with zwei, so cutting
    // 3 bytes leaves that line with only its z, and it still counts as a line.
    const std::string two = BuildHelp({{"eins", "zwei"}, {}});
    const std::vector<Case> cases = {
        {"topic 0", two, 0, false, "Leider keine Hilfe verfügbar!", 0},
        {"topic N is shown", two, 1, true, "", 2},
        {"empty page", two, 2, true, "", 0},
        {"topic N + 1", two, 3, false, "Leider keine Hilfe verfügbar!", 0},
        {"wrong version", BuildHelp({{"a"}}, 330), 1, false, "Falsche Helpfile-Version!", 0},
        {"20 lines", BuildHelp({twenty}), 1, true, "", 20},
        {"21 lines", BuildHelp({twentyOne}), 1, false, "Zu Viele Hilfszeilen!", 0},
        {"70 wide", BuildHelp({{wide70}}), 1, true, "", 1},
        {"71 wide", BuildHelp({{wide71}}), 1, false, "Zu breite Hilfszeilen!", 0},
        {"too short for a header", std::string("\x01\x00", 2), 1, false, "Helpfile fehlt!", 0},
        {"truncated text", two.substr(0, two.size() - 3), 1, true, "", 2},
        {"offset past the end",
         [] {
             std::string b = BuildHelp({{"a"}});
             // Byte 8 follows the page count and the version and is the lowest byte of page 1's
             // offset. It becomes 127, while the text is 2 bytes long.
             b[8] = '\x7F';
             return b;
         }(),
         1, true, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = WriteFile("help_case.hlp", c.bytes);
        HelpPage page;
        std::string message;
        EXPECT_EQ(ReadHelpPage(path, c.topic, page, message), c.shown);
        if (!c.shown) {
            EXPECT_EQ(message, Cp437(c.message));
        }
        EXPECT_EQ(page.lines.size(), c.lines);
    }
    HelpPage page;
    std::string message;
    EXPECT_FALSE(ReadHelpPage("does-not-exist.hlp", 1, page, message));
    EXPECT_EQ(message, Cp437("Helpfile fehlt!"));
}

TEST(HelpFile, BuiltHelpFileHasEveryTopicOfTheProgram)
{
    const std::string path = std::string(KURVO_BUILD_DIR) + "/kurvo.hlp";
    for (int topic = 1; topic <= 207; ++topic) {
        HelpPage page;
        std::string message;
        ASSERT_TRUE(ReadHelpPage(path, topic, page, message)) << "topic " << topic << ": " << message;
        // An empty page also counts as shown, so the return value alone would not reveal a topic
        // without text.
        EXPECT_GT(page.lines.size(), 0u) << "topic " << topic;
        EXPECT_LE(page.longest, 70);
    }
}

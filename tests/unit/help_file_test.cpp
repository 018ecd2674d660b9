// The help file reader against hand-built files, and the built kurvo.hlp.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "ui/helpfile.h"

namespace {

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
    std::ofstream(name, std::ios::binary) << bytes;
    return name;
}

struct Case {
    const char* what;
    std::string bytes;
    int topic;
    bool shown;
    const char* message;   // UTF-8
    size_t lines;
};

} // namespace

TEST(HelpFile, ReaderAnswersEveryCaseOfTheViewer)
{
    const std::vector<std::string> twenty(20, "Zeile");
    const std::vector<std::string> twentyOne(21, "Zeile");
    const std::string wide70(70, 'x'), wide71(71, 'x');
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
        {"offset past the end", [] {
             std::string b = BuildHelp({{"a"}});
             b[8] = '\x7F';
             return b;
         }(), 1, true, "", 0},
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
    for (int topic = 1; topic <= 193; ++topic) {
        HelpPage page;
        std::string message;
        ASSERT_TRUE(ReadHelpPage(path, topic, page, message)) << "topic " << topic << ": " << message;
        EXPECT_GT(page.lines.size(), 0u) << "topic " << topic;
        EXPECT_LE(page.longest, 70);
    }
}

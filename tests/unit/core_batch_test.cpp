// The batch options of the command line: what they take out, what they
// leave for the DOS switches, and the messages of malformed ones.
#include <gtest/gtest.h>

#include "core/batch.h"

namespace {

// Runs a table of argument lists through SplitBatchOptions and compares what is left of the list,
// the collected request and the message with each row. Rows that expect a message are judged by
// its start alone, the others by every output. A second test holds the help text and the list of
// export extensions to what the options promise.
struct OptionCase {
    std::vector<std::string> arguments;
    std::vector<std::string> left; // data file and DOS switches, in order
    std::vector<std::string> exports;
    std::string keys;
    std::vector<std::string> settings;
    std::string message; // the start of the message; empty for none
};

// Several rows sit on a limit: height 1000 passes and 1001 fails, dpi 2400 passes and 9 fails. A
// setting is expected back as one unsplit text, so "caption=A = B" keeps its second equals sign,
// and both spellings, "--set x" and "--set=x", must give the same form.
const OptionCase kCases[] = {
    // Without batch options everything stays, "--" forms the program never knew included.
    {{"data.txt", "/B", "/5", "--other"}, {"data.txt", "/B", "/5", "--other"}, {}, "", {}, ""},
    {{"data.txt", "/X", "--export", "a.eps", "/FY", "--export=b.png"},
     {"data.txt", "/X", "/FY"},
     {"a.eps", "b.png"},
     "",
     {},
     ""},
    {{"--keys", "fit.keys", "data.txt"}, {"data.txt"}, {}, "fit.keys", {}, ""},
    {{"d", "--set", "caption=A = B", "--set=xmin=-1e3", "--set", "grid=ja"},
     {"d"},
     {},
     "",
     {"caption=A = B", "xmin=-1e3", "grid=ja"},
     ""},
    // The value of an option is the next argument, whatever it looks like.
    {{"d", "--export", "/G"}, {"d"}, {"/G"}, "", {}, ""},
    {{"d", "--export"}, {}, {}, "", {}, "--export braucht"},
    {{"d", "--export="}, {}, {}, "", {}, "--export braucht"},
    {{"d", "--keys"}, {}, {}, "", {}, "--keys braucht"},
    {{"d", "--keys", "a", "--keys", "b"}, {}, {}, "", {}, "--keys nur einmal"},
    {{"d", "--set"}, {}, {}, "", {}, "--set braucht"},
    {{"d", "--set", "=1"}, {}, {}, "", {}, "--set braucht"},
    {{"d", "--set", "caption"}, {}, {}, "", {}, "--set braucht"},
    {{"d", "--set", "Caption=x"}, {}, {}, "", {}, "unbekannte Einstellung \"Caption\""},
    {{"d", "--set", "xmin="}, {}, {}, "", {}, "ungültiger Wert für xmin"},
    {{"d", "--set", "xmax=1e999"}, {}, {}, "", {}, "ungültiger Wert für xmax"},
    {{"d", "--set", "ymin=nan"}, {}, {}, "", {}, "ungültiger Wert für ymin"},
    {{"d", "--set", "ymin= 1"}, {}, {}, "", {}, "ungültiger Wert für ymin"},
    {{"d", "--set", "xlog=2"}, {}, {}, "", {}, "ungültiger Wert für xlog"},
    {{"d", "--set", "width=0"}, {}, {}, "", {}, "ungültiger Wert für width"},
    {{"d", "--set", "height=1001"}, {}, {}, "", {}, "ungültiger Wert für height"},
    {{"d", "--set", "dpi=300.5"}, {}, {}, "", {}, "ungültiger Wert für dpi"},
    {{"d", "--set", "dpi=9"}, {}, {}, "", {}, "ungültiger Wert für dpi"},
    {{"d", "--set", "dpi=2400", "--set", "height=1000", "--set", "ylog=off"},
     {"d"},
     {},
     "",
     {"dpi=2400", "height=1000", "ylog=off"},
     ""},
};

TEST(BatchOptions, TableOfCases)
{
    for (const OptionCase& c : kCases) {
        // The split takes the options out of the list it is given, so it works on a copy; the
        // untouched row is still needed for the failure text and for the last check.
        std::vector<std::string> arguments = c.arguments;
        BatchRequest request;
        const std::string message = SplitBatchOptions(arguments, request);
        const std::string where = ::testing::PrintToString(c.arguments);
        if (!c.message.empty()) {
            // Comparing only the start lets a message go on with details the table leaves out. A
            // message shorter than the expected start fails as well, since substr then returns all
            // of it.
            EXPECT_EQ(message.substr(0, c.message.size()), c.message) << where;
            // The lists in such a row are empty placeholders and are not compared: nothing is
            // asserted about the arguments or the request after an error.
            continue;
        }
        EXPECT_EQ(message, "") << where;
        EXPECT_EQ(arguments, c.left) << where;
        EXPECT_EQ(request.exports, c.exports) << where;
        EXPECT_EQ(request.keys, c.keys) << where;
        EXPECT_EQ(request.settings, c.settings) << where;
        // The request must be active exactly when something was taken out: false for the row with
        // "--other", which loses nothing, and true for the row that loses "--keys fit.keys".
        EXPECT_EQ(request.active, c.left != c.arguments) << where;
    }
}

TEST(BatchOptions, HelpNamesEverySettingAndExtension)
{
    const std::string help = BatchSettingsHelp();
    // The equals sign is part of the search, so a name that merely occurs in a sentence does not
    // count.
    for (const char* name : {"xtext=", "ytext=", "caption=", "xmin=", "xmax=", "ymin=", "ymax=", "xlog=", "ylog=",
                             "grid=", "width=", "height=", "dpi="})
        EXPECT_NE(help.find(name), std::string::npos) << name;
    // Compared as a whole, so order and single spaces matter, and an added export format needs a
    // change here.
    EXPECT_EQ(BatchExtensions(), ".ps .eps .pdf .svg .png .plt .pcl .pcx .prn .tex .scr .krv .txt");
}

} // namespace

// The command line: switches in order with their messages, help forms,
// synopsis and the split of the program's path.
#include <gtest/gtest.h>

#include "core/startup.h"
#include "platform/cp437.h"

namespace {

// Checks the command line helpers by their results. The switch table gives each row fresh options,
// applies its switches in order and compares the message and all seven option values, also after
// an error, since switches before the bad one must keep their effect. The other tests cover
// overlong arguments, help requests, the synopsis and banner, and the split of the program's path.
struct SwitchCase {
    std::vector<std::string> switches;
    // Curves already loaded lower the highest count a switch may ask for: with 8 in the table /120
    // passes and /121 fails, while an empty table allows /128.
    int curvesInTable;
    std::string message; // UTF-8; empty for none
    // The on/off options are 0 or 1 here to keep the rows short; the test turns them into bool
    // before comparing.
    int fileType, autoDetect, curvesPerFile, withX, withXErrors, withYErrors, autoSort;
};

// Start: Text, auto-detect on, 1 curve, X column, no error columns, sorted.
const SwitchCase kCases[] = {
    {{}, 0, "", 0, 1, 1, 1, 0, 0, 1},
    {{"/T"}, 0, "", 0, 0, 1, 1, 0, 0, 1},
    {{"/B"}, 0, "", 1, 0, 1, 1, 0, 0, 1},
    {{"/W"}, 0, "", 2, 0, 1, 1, 0, 0, 1},
    {{"/I"}, 0, "", 3, 0, 1, 1, 0, 0, 1},
    {{"/L"}, 0, "", 4, 0, 1, 1, 0, 0, 1},
    {{"/R"}, 0, "", 5, 0, 1, 1, 0, 0, 1},
    {{"/S"}, 0, "", 6, 0, 1, 1, 0, 0, 1},
    {{"/D"}, 0, "", 7, 0, 1, 1, 0, 0, 1},
    {{"/E"}, 0, "", 8, 0, 1, 1, 0, 0, 1},
    {{"/U"}, 0, "", 9, 0, 1, 1, 0, 0, 1},
    {{"/N"}, 0, "", 10, 0, 1, 1, 0, 0, 1},
    {{"/G"}, 0, "", 11, 0, 1, 1, 0, 0, 1},
    {{"/x"}, 0, "", 0, 1, 1, 0, 0, 0, 1},
    {{"/fx"}, 0, "", 0, 1, 1, 1, 1, 0, 1},
    {{"/fy"}, 0, "", 0, 1, 1, 1, 0, 1, 1},
    {{"/FXY"}, 0, "", 0, 1, 1, 1, 1, 0, 1},
    {{"/q"}, 0, "", 0, 1, 1, 1, 0, 0, 0},
    {{"/A", "/B"}, 0, "", 1, 0, 1, 1, 0, 0, 1},
    {{"/B", "/A"}, 0, "", 1, 1, 1, 1, 0, 0, 1},
    {{"/b/x"}, 0, "", 1, 0, 1, 1, 0, 0, 1},
    {{"/5"}, 0, "", 0, 1, 5, 1, 0, 0, 1},
    {{"/128"}, 0, "", 0, 1, 128, 1, 0, 0, 1},
    {{"/120"}, 8, "", 0, 1, 120, 1, 0, 0, 1},
    {{"/121"}, 8, "Ungültige Kurven-Anzahl!", 0, 1, 1, 1, 0, 0, 1},
    {{"/200"}, 0, "Ungültige Kurven-Anzahl!", 0, 1, 1, 1, 0, 0, 1},
    {{"/12a"}, 0, "Ungültige Kurven-Anzahl!", 0, 1, 1, 1, 0, 0, 1},
    {{"/99999"}, 0, "Ungültige Kurven-Anzahl!", 0, 1, 1, 1, 0, 0, 1},
    {{"/0"}, 0, "Ungültiger Schalter ", 0, 1, 1, 1, 0, 0, 1},
    {{"/"}, 0, "Ungültiger Schalter ", 0, 1, 1, 1, 0, 0, 1},
    {{"/k"}, 0, "Ungültiger Schalter ", 0, 1, 1, 1, 0, 0, 1},
    {{"/fz"}, 0, "Ungültiger Schalter /FZ", 0, 1, 1, 1, 0, 0, 1},
    {{"/f"}, 0, "Ungültiger Schalter /F", 0, 1, 1, 1, 0, 0, 1},
    // A bad argument stops the rest; what came before stays in effect.
    {{"x", "/B"}, 0, "Ungültiger Schalter x", 0, 1, 1, 1, 0, 0, 1},
    {{"/fy", "/Z", "/B"}, 0, "Ungültiger Schalter ", 0, 1, 1, 1, 0, 1, 1},
    {{"/S", "/3", "/7x", "/B"}, 0, "Ungültige Kurven-Anzahl!", 6, 0, 3, 1, 0, 0, 1},
};

} // namespace

TEST(Switches, TableOfCases)
{
    for (const SwitchCase& c : kCases) {
        std::string name;
        for (const std::string& s : c.switches)
            name += s + " ";
        // Must be new for each row, because ApplySwitches changes it in place and the rows count
        // on the start values. The row without switches pins those values down.
        SwitchOptions options;
        const std::string message = ApplySwitches(c.switches, c.curvesInTable, options);
        // The message comes back in code page 437 while the table is UTF-8, so it is converted
        // first. The comparison is exact: "/fz" must be echoed in capitals as "/FZ".
        EXPECT_EQ(ToUtf8(message), c.message) << name;
        // Checked in the error rows too: "/S", "/3", "/7x", "/B" must end with type 6 and 3
        // curves, so the bad "/7x" neither undoes the earlier switches nor lets "/B" through.
        EXPECT_EQ(options.fileType, c.fileType) << name;
        EXPECT_EQ(options.autoDetect, c.autoDetect != 0) << name;
        EXPECT_EQ(options.curvesPerFile, c.curvesPerFile) << name;
        EXPECT_EQ(options.withX, c.withX != 0) << name;
        EXPECT_EQ(options.withXErrors, c.withXErrors != 0) << name;
        EXPECT_EQ(options.withYErrors, c.withYErrors != 0) << name;
        EXPECT_EQ(options.autoSort, c.autoSort != 0) << name;
    }
}

TEST(Switches, LongArgumentIsCutTo79Characters)
{
    SwitchOptions options;
    // 101 characters long; the expected message keeps the "x" and 78 of the "y". The 79 count for
    // the argument alone, not for the words before it.
    const std::string typed = "x" + std::string(100, 'y');
    EXPECT_EQ(ApplySwitches({typed}, 0, options), Cp437("Ungültiger Schalter ") + typed.substr(0, 79));
}

TEST(CommandLine, HelpFormsAndFileNames)
{
    for (const char* help : {"?", "/?", "/h", "/H", "--help"})
        EXPECT_TRUE(IsHelpRequest(help)) << help;
    // Only the whole argument counts, so "/help" and "?x" are no help requests, and neither is an
    // empty name.
    for (const char* name : {"?x", "/x", "h", "-h", "/help", "daten.txt", ""})
        EXPECT_FALSE(IsHelpRequest(name)) << name;
}

TEST(CommandLine, SynopsisNamesTheProgramInCapitals)
{
    const std::string line = UsageLine("kurvo286");
    // A search from the end limited to position 0 can only match at the start, so this tests the
    // prefix without tying down the rest of the line.
    EXPECT_EQ(line.rfind("KURVO286 [", 0), 0u) << line;
    for (const char* part : {" [/X]", " [/FX]", " [/FY]", "/B", "/G"})
        EXPECT_NE(line.find(part), std::string::npos) << part;
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_NE(BannerLine().find("3.31"), std::string::npos);
}

TEST(CommandLine, ProgramPathSplit)
{
    // The three strings are reused by all the calls, so each call has to overwrite what the one
    // before left: the last must clear the directory "/opt/k.v1/".
    std::string dir, base, ext;
    SplitProgramPath("/usr/local/bin/kurvo286", dir, base, ext);
    EXPECT_EQ(dir, "/usr/local/bin/");
    EXPECT_EQ(base, "kurvo286");
    EXPECT_EQ(ext, "");
    // The dot in the directory name must not be taken for the start of the extension, and the
    // extension comes back without its dot.
    SplitProgramPath("/opt/k.v1/kurvo.bin", dir, base, ext);
    EXPECT_EQ(dir, "/opt/k.v1/");
    EXPECT_EQ(base, "kurvo");
    EXPECT_EQ(ext, "bin");
    // Without a slash the whole text is the base name.
    SplitProgramPath("kurvo", dir, base, ext);
    EXPECT_EQ(dir, "");
    EXPECT_EQ(base, "kurvo");
}

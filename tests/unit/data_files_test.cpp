// The file list of the browser, its masks, and the value table export.
#include "data/browser.h"
#include "data/export.h"
#include "data_fixture.h"

namespace {

using FilesTest = DataTest;

TEST_F(FilesTest, TheListShowsDirectoriesFirstInTheirCase)
{
    const auto dir = ScratchDir() / "browse";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "B");
    std::filesystem::create_directories(dir / "a");
    std::filesystem::create_directories(dir / ".versteckt");
    // BuildFileList gets only a mask and lists the current directory, so the test has to move
    // there first.
    std::filesystem::current_path(dir);
    WriteFile("browse/z.krv", "1 2\n");
    WriteFile("browse/A.KRV", "1 2\n3 4\n");
    WriteFile("browse/README", std::string(100, 'x'));
    WriteFile("browse/.hidden", "");
    WriteFile("browse/lange Messung.daten", "12");
    // Starts at a value that is not success, so that the 0 below proves the call wrote it.
    int error = -1;
    std::vector<FileEntry> list = BuildFileList("*.*", error);
    EXPECT_EQ(error, 0);
    std::vector<std::string> texts;
    for (const FileEntry& e : list)
        texts.push_back(e.text);
    // Directories are shown in capitals and files in small letters, names are cut to eight
    // characters and extensions to three, and case does not affect the order. Entries that begin
    // with a dot are left out, except for "..".
    const std::vector<std::string> expected = {
        "..           <DIR>",    "A            <DIR>",    "B            <DIR>",    "a       .krv        8",
        "lange me.dat        2", "readme            100", "z       .krv        4",
    };
    EXPECT_EQ(texts, expected);
    ASSERT_EQ(list.size(), 7u);
    // The shown text is shortened and cannot open the file, so each entry also keeps the exact
    // name on disk.
    EXPECT_EQ(list[4].diskName, "lange Messung.daten");
    EXPECT_EQ(list[5].kind, EntryKind::File);
    EXPECT_EQ(list[5].size, 100);

    // The mask filters files only: "..", A and B stay, and two files match in either case, which
    // makes five.
    list = BuildFileList("*.KRV", error);
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[3].diskName, "A.KRV");
    EXPECT_EQ(list[4].diskName, "z.krv");

    // The mask is typed in the program's code page: it matches the names
    // as the list shows them, umlauts in either case.
    WriteFile("browse/\xC3\x84rger.dat", "1 2\n");
    list = BuildFileList(Cp437("ä*.DAT"), error);
    ASSERT_EQ(list.size(), 4u);
    // The name on disk stays in UTF-8 with its capital, while the text is in code page 437 and
    // small letters. Mixing the two up would give a name that does not open.
    EXPECT_EQ(list[3].diskName, "\xC3\x84rger.dat");
    EXPECT_EQ(list[3].text, Cp437("ärger   .dat        4"));
}

TEST_F(FilesTest, MoreThanTheListHoldsIsShortenedDirectoriesKept)
{
    const auto dir = ScratchDir() / "crowded";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "Unter");
    // The files alone fill the list, so the directory entries push it over the limit. Numbers from
    // 10000 keep all names equally long.
    for (int i = 0; i < kMaxFileEntries; ++i)
        std::ofstream(dir / std::string("m").append(std::to_string(10000 + i)).append(".dat"));
    std::filesystem::current_path(dir);
    int error = 0;
    // "..", Unter and 2340 files: two names too many.
    std::vector<FileEntry> list = BuildFileList("*.*", error);
    // Code 220 comes together with a usable list: it is full, and only files were dropped to make
    // it fit.
    EXPECT_EQ(error, 220);
    ASSERT_EQ(list.size(), static_cast<size_t>(kMaxFileEntries));
    EXPECT_EQ(list[0].text, "..           <DIR>");
    EXPECT_EQ(list[1].diskName, "Unter");
    EXPECT_EQ(list[2].kind, EntryKind::File);
    // A mask that leaves fewer names gives the whole list.
    list = BuildFileList("m1000?.dat", error);
    // m10000 to m10009 are ten files, with two directories twelve entries. The mask is applied
    // before the limit, so the crowded directory no longer counts as an error.
    EXPECT_EQ(error, 0);
    EXPECT_EQ(list.size(), 12u);
    // The process must leave the directory before it is deleted, or later tests would start in a
    // place that no longer exists.
    std::filesystem::current_path(ScratchDir());
    std::filesystem::remove_all(dir);
}

TEST(FileMasks, MatchAsOnDos)
{
    const struct {
        const char* name;
        const char* mask;
        bool match;
    } cases[] = {
        {"README", "*.*", true},
        {"peak.txt", "*.TXT", true},
        {"peak.txt", "*.krv", false},
        {"mess01.dat", "MESS??.*", true},
        {"mess1.dat", "mess??.*", false},
        {"daten", "daten.*", true},
        {"daten", "*.dat", false},
        {"a.b.c", "*.c", true},
        {"x", "", true},
        // "*." is the mask of the files without an extension.
        {"readme", "*.", true},
        {"readme.txt", "*.", false},
        {"run42", "run*.", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

TEST_F(FilesTest, ExportWritesRealValues)
{
    ASSERT_TRUE(AllocateCurves(1, 3, false, false));
    Curve& c = curveTable[1];
    c.x = {0, 1, 2, 3};
    c.y = {0, 0.5f, 1.5f, 2.5f};
    // The arguments are the curve and its first and last point, both included; points 2 and 3 give
    // two lines.
    EXPECT_EQ(ExportText(1, 2, 3), "2.00000000 1.50000000\r\n3.00000000 2.50000000\r\n");
    c.x[1] = 1.5f;
    c.y[1] = 0.0f;
    // The export multiplies by the scale again, the reverse of ToDisplayUnits: 1.5 x 1000 = 1500.
    // A zero has its own short form, padded in front.
    plot.x.scale = 1000.0f;
    EXPECT_EQ(ExportText(1, 1, 1), "1500.00000  0.0\r\n");

    // The base name ends at a blank, a dot or after eight characters, a leading plus is kept, and
    // an empty name becomes "test".
    EXPECT_EQ(ShortFileName("ADD 1+2", ".txt"), "ADD.txt");
    EXPECT_EQ(ShortFileName("messung012.dat", ".txt"), "messung0.txt");
    EXPECT_EQ(ShortFileName("+x", ".krv"), "+x.krv");
    EXPECT_EQ(ShortFileName("", ".krv"), "test.krv");
}

} // namespace

// The PostScript device: header and bounding box, path grouping, points,
// the y flip, write errors, a golden scene, and ghostscript as the reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "devices/postscript.h"
#include "devices_fixture.h"
#include "model/config.h"

namespace {

class PostScriptTest : public DevicesTest {
protected:
    // A device opened with the dialog's defaults on a scratch file.
    std::vector<std::string> Run(bool eps, void (*draw)(PostScriptDevice&))
    {
        PostScriptDevice device;
        device.Open(Path("out.ps"), "out.ps", 120, 80, 30, 100, eps, FontDir());
        EXPECT_EQ(device.Result(), DeviceResult::Ok);
        draw(device);
        EXPECT_TRUE(device.Close());
        return FileLines(Path("out.ps"));
    }
};

const std::vector<std::string> kHeader = {"%!PS-Adobe-2.0 EPSF-1.2",
                                          "%%Title: out.ps",
                                          "%%Creator: Kurvo",
                                          "%%Pages: 1",
                                          "%%BoundingBox: 85 283 425 510",
                                          "%%EndComments",
                                          "/MT { moveto } def",
                                          "/LT { lineto } def",
                                          "/ST { stroke } def",
                                          "/PT { 0.15 0 360 arc } def",
                                          "gsave",
                                          "1 setlinecap",
                                          "1 setlinejoin",
                                          "119 42 div dup scale",
                                          "0.120 setlinewidth",
                                          "30 100 translate"};

} // namespace

TEST_F(PostScriptTest, HeaderAndEndWithAndWithoutEps)
{
    std::vector<std::string> lines = Run(false, [](PostScriptDevice&) {});
    std::vector<std::string> expected = kHeader;
    expected.push_back("ST grestore");
    expected.push_back("showpage");
    EXPECT_EQ(lines, expected);
    // Every line ends in CR LF.
    const std::string bytes = ReadFileBytes(Path("out.ps"));
    EXPECT_EQ(bytes.substr(0, 25), "%!PS-Adobe-2.0 EPSF-1.2\r\n");
    EXPECT_EQ(bytes.substr(bytes.size() - 10), "showpage\r\n");

    lines = Run(true, [](PostScriptDevice&) {});
    expected = kHeader;
    expected[4] = "%%BoundingBox: 0 0 340 227";
    expected.pop_back(); // no translate
    expected.push_back("ST grestore");
    EXPECT_EQ(lines, expected);
}

TEST_F(PostScriptTest, ConnectedLinesFormOnePathAndEveryJumpStrokes)
{
    const std::vector<std::string> lines = Run(true, [](PostScriptDevice& d) {
        d.Line(0, 0, 10, 20); // from no current point at all: begins with MT
        d.Line(10, 20, 30.25f, 0);
        d.Line(50, 50, 60, 50); // a jump
        d.PutPixel(1.5f, 2.5f, 3);
        d.PutPixel(1.5f, 2.5f, 3); // the same point: no second move
        d.Rectangle(0, 0, 2, 4);
    });
    const std::vector<std::string> drawing(lines.begin() + 15, lines.end());
    EXPECT_EQ(drawing,
              (std::vector<std::string>{"ST 0.000 79.000 MT", "10.000 59.000 LT", "30.250 79.000 LT",
                                        "ST 50.000 29.000 MT", "60.000 29.000 LT", "ST 1.500 76.500 MT",
                                        "1.500 76.500 PT", "1.500 76.500 PT", "ST 0.000 79.000 MT", "0.000 75.000 LT",
                                        "2.000 75.000 LT", "2.000 79.000 LT", "0.000 79.000 LT", "ST grestore"}));
}

TEST_F(PostScriptTest, TextsAreStrokesAndAMissingFontKeepsThePrevious)
{
    PostScriptDevice device;
    device.Open(Path("t.ps"), "t.ps", 120, 80, 30, 100, true, FontDir());
    ASSERT_EQ(device.Result(), DeviceResult::Ok);
    device.SetTextStyle(6, 0, 3.048f);
    EXPECT_EQ(device.Result(), DeviceResult::Ok);
    EXPECT_EQ(device.Font().number, 6);
    const float width = device.TextWidth("Hg");
    EXPECT_GT(width, 0.0f);
    EXPECT_FLOAT_EQ(device.TextHeight(""), 3.048f);
    device.OutTextXY(10, 10, "Hg");
    EXPECT_TRUE(device.Close());
    const std::string text = ReadFileBytes(Path("t.ps"));
    EXPECT_NE(text.find(" LT\r\n"), std::string::npos);

    // Font 1 must exist: without it the device does not open (8).
    PostScriptDevice none;
    none.Open(Path("n.ps"), "n.ps", 120, 80, 30, 100, true, Path("nofonts"));
    EXPECT_EQ(none.Result(), DeviceResult::FontNotFound);
    // An output file that cannot be created: 12.
    PostScriptDevice bad;
    bad.Open(Path("no/such/dir/x.ps"), "x.ps", 120, 80, 30, 100, true, FontDir());
    EXPECT_EQ(bad.Result(), DeviceResult::CannotCreate);
}

TEST_F(PostScriptTest, AWriteErrorStopsTheOutputWithoutEndingTheProgram)
{
    PostScriptDevice device;
    device.Open("/dev/full", "full", 120, 80, 30, 100, true, FontDir());
    ASSERT_EQ(device.Result(), DeviceResult::Ok);
    for (int i = 0; i < 20000; ++i)
        device.Line(0, 0, static_cast<float>(i % 100), 5);
    EXPECT_FALSE(device.Close());
    EXPECT_TRUE(device.WriteFailed());
}

TEST_F(PostScriptTest, SceneMatchesGoldenAndTheRunUsesTheSettings)
{
    BuildScene();
    config.psEncapsulated = false;
    bool writeFailed = true;
    EXPECT_EQ(RunOutputTo(PostScriptOutputRun, Path("scene.ps"), writeFailed, "scene.ps"), DeviceResult::Ok);
    EXPECT_FALSE(writeFailed);
    const std::vector<std::string> lines = FileLines(Path("scene.ps"));
    ASSERT_GT(lines.size(), 20u);
    EXPECT_EQ(lines[4], "%%BoundingBox: 85 283 425 510");
    EXPECT_EQ(lines.back(), "showpage");
    ExpectMatchesGolden(Path("scene.ps"), "devices_scene.ps");
}

// A colour page: a colour change strokes the path so far and the next line
// starts with its move; the same colour again writes nothing; a light
// screen colour prints dark.
TEST_F(PostScriptTest, ColourPageWritesEachCurveColourOnceAndMovesAfterIt)
{
    const std::vector<std::string> lines = Run(true, [](PostScriptDevice& d) {
        d.UseColour(true);
        d.SetColor(0);
        d.Line(0, 0, 10, 0);
        d.SetColor(14);       // yellow on the screen
        d.Line(10, 0, 20, 0); // continues the line, but in a new path
        d.SetColor(14);
        d.Line(20, 0, 30, 0);
        d.SetColor(15); // white prints black
        d.Line(30, 0, 40, 0);
    });
    const std::vector<std::string> drawing(lines.begin() + 15, lines.end());
    EXPECT_EQ(drawing,
              (std::vector<std::string>{"ST 0.000 79.000 MT", "10.000 79.000 LT", "ST 0.800 0.550 0.000 setrgbcolor",
                                        "ST 10.000 79.000 MT", "20.000 79.000 LT", "30.000 79.000 LT",
                                        "ST 0.000 0.000 0.000 setrgbcolor", "ST 30.000 79.000 MT", "40.000 79.000 LT",
                                        "ST grestore"}));
}

// The run: "Farbe:" off writes no colour at all (the golden above); on, the
// frame and texts stay black and each curve gets its paper colour, and
// ghostscript reads the page.
TEST_F(PostScriptTest, ColourSettingColoursTheCurvesOnly)
{
    BuildScene();
    bool writeFailed = true;
    ASSERT_EQ(RunOutputTo(PostScriptOutputRun, Path("mono.eps"), writeFailed, "mono.eps"), DeviceResult::Ok);
    std::string mono;
    for (const std::string& line : FileLines(Path("mono.eps")))
        mono += line + "\n";
    EXPECT_EQ(mono.find("setrgbcolor"), std::string::npos);

    config.psColour = true;
    config.colours[ColText] = 12; // light red texts, light blue frame on the screen
    config.colours[ColFrame] = 9;
    ASSERT_EQ(RunOutputTo(PostScriptOutputRun, Path("colour.eps"), writeFailed, "colour.eps"), DeviceResult::Ok);
    std::vector<std::string> colours;
    for (const std::string& line : FileLines(Path("colour.eps")))
        if (line.find("setrgbcolor") != std::string::npos)
            colours.push_back(line);
    // Curves 1, 2, 3 are screen colours 14, 15, 10: ochre, black, green;
    // nothing is drawn in the text or frame colour.
    const auto has = [&colours](const std::string& line) {
        return std::find(colours.begin(), colours.end(), line) != colours.end();
    };
    ASSERT_FALSE(colours.empty());
    EXPECT_EQ(colours[0], "ST 0.800 0.550 0.000 setrgbcolor");
    EXPECT_TRUE(has("ST 0.000 0.000 0.000 setrgbcolor"));
    EXPECT_TRUE(has("ST 0.000 0.650 0.000 setrgbcolor"));
    EXPECT_FALSE(has("ST 0.900 0.100 0.100 setrgbcolor"));
    EXPECT_FALSE(has("ST 0.200 0.300 1.000 setrgbcolor"));
    if (HaveTool("gs")) {
        const std::string command =
            "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r100 -sOutputFile=" + Path("colour.png") + " " +
            Path("colour.eps") + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
}

// ghostscript reads the PS and the EPS of the scene and of every example
// file without an error; the renderings are left in the scratch directory.
TEST_F(PostScriptTest, GhostscriptRendersExamplePlots)
{
    if (!HaveTool("gs"))
        GTEST_SKIP() << "ghostscript is not installed";
    struct Example {
        const char* file;
        bool xErrors, yErrors;
    };
    const Example examples[] = {{"", false, false},          {"errors.txt", true, true}, {"decades.txt", false, false},
                                {"multi.txt", false, false}, {"peak.txt", false, false}, {"header.txt", false, false},
                                {"type1.byt", false, false}};
    int rendered = 0;
    for (const Example& e : examples) {
        if (*e.file == '\0')
            BuildScene();
        else if (!LoadExample(e.file, e.xErrors, e.yErrors))
            continue;
        for (bool eps : {false, true}) {
            config.psEncapsulated = eps;
            const std::string stem = std::string(*e.file ? e.file : "scene") + (eps ? ".eps" : ".ps");
            bool writeFailed = false;
            ASSERT_EQ(RunOutputTo(PostScriptOutputRun, Path(stem), writeFailed, stem), DeviceResult::Ok) << stem;
            const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r100 " +
                                        std::string(eps ? "-dEPSCrop " : "") + "-sOutputFile=" + Path(stem) + ".png " +
                                        Path(stem) + " >" + Path(stem) + ".log 2>&1";
            EXPECT_EQ(std::system(command.c_str()), 0) << stem << ": " << ReadFileBytes(Path(stem) + ".log");
            EXPECT_TRUE(ReadFileBytes(Path(stem) + ".log").empty()) << ReadFileBytes(Path(stem) + ".log");
            ++rendered;
        }
    }
    EXPECT_GE(rendered, 2);
}

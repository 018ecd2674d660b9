// What a printed plot must show on every device: the exponent labels, all
// texts inside the page and the EPS bounding box (checked by ghostscript),
// no move without a stroke after it, points that can be seen, a missing
// font named and replaced by font 1 at the chosen size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "devices/hpgl.h"
#include "devices/latex.h"
#include "devices/output.h"
#include "devices/postscript.h"
#include "devices/printer.h"
#include "devices_fixture.h"

namespace {

class PublicationTest : public DevicesTest {
protected:
    // Five curves with 30 % errors on a log Y axis over six decades, an X
    // axis in thousands, long German titles with umlauts and signs.
    static void BuildStressScene()
    {
        for (int k = 0; k < 5; ++k) {
            std::vector<float> x, y, e;
            for (int i = 0; i <= 12; ++i) {
                x.push_back(1000.0f + 750.0f * static_cast<float>(i));
                const float v = std::pow(10.0f, -0.45f * static_cast<float>(i) - 0.3f * static_cast<float>(k));
                y.push_back(v);
                e.push_back(0.3f * v);
            }
            AddCurve(x, y, k == 0 ? 1 : 2, {}, e);
            curveTable[curveTable.curveCount].symbol = static_cast<uint8_t>(k);
            curveTable[curveTable.curveCount].symbolSize = 5;
        }
        SetLogScale(Axis::Y);
        plot.x.text = Cp437("Zeit nach der Bestrahlung in Sekunden über fünf Halbwertszeiten_1");
        plot.y.text = Cp437("Übrige Aktivität der Lösung in Becquerel pro Gramm (± 30 %)");
        plot.caption = Cp437("Zerfall von fünf Isotopen & Untergrund: Halbwertszeit 1.5 h, Größe 100 %");
        AutoscaleX();
        AutoscaleY();
        UpdateAxes();
    }

    // The numbers of a PostScript path ("x y MT", "x y LT", "x y PT").
    static std::vector<std::pair<float, float>> PathPoints(const std::string& file)
    {
        std::vector<std::pair<float, float>> points;
        for (std::string line : FileLines(file)) {
            if (line.rfind("ST ", 0) == 0)
                line = line.substr(3);
            std::istringstream in(line);
            float x = 0.0f, y = 0.0f;
            std::string op;
            if (in >> x >> y >> op && (op == "MT" || op == "LT" || op == "PT"))
                points.emplace_back(x, y);
        }
        return points;
    }
};

} // namespace

// The stress plot as EPS: every point of every path lies on the page, and
// ghostscript finds all ink inside the bounding box the file declares.
TEST_F(PublicationTest, StressPlotStaysInsideTheEpsBoundingBox)
{
    BuildStressScene();
    ASSERT_EQ(plot.x.exponentLabel, "X10^3");
    ASSERT_EQ(plot.y.exponentLabel, "Log10");
    config.psEncapsulated = true;
    bool writeFailed = false;
    ASSERT_EQ(RunOutputTo(PostScriptOutputRun, Path("stress.eps"), writeFailed, "stress.eps"), DeviceResult::Ok);
    const auto points = PathPoints(Path("stress.eps"));
    ASSERT_GT(points.size(), 1000u);
    for (const auto& [x, y] : points) {
        ASSERT_GE(x, 0.0f);
        ASSERT_LE(x, config.psWidth - 1.0f);
        ASSERT_GE(y, 0.0f);
        ASSERT_LE(y, config.psHeight - 1.0f);
    }
    if (!HaveTool("gs"))
        GTEST_SKIP() << "ghostscript is not installed";
    const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox " + Path("stress.eps") + " 2>" +
                                Path("bbox.txt") + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    float x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    for (const std::string& line : FileLines(Path("bbox.txt")))
        std::sscanf(line.c_str(), "%%%%HiResBoundingBox: %f %f %f %f", &x1, &y1, &x2, &y2);
    // Half a line width (0.12 mm) of ink may lie beyond a stroke's end.
    const float slack = 0.06f * 119.0f / 42.0f + 0.01f;
    EXPECT_GE(x1, -slack);
    EXPECT_GE(y1, -slack);
    EXPECT_LE(x2, config.psWidth * 119.0f / 42.0f + slack);
    EXPECT_LE(y2, config.psHeight * 119.0f / 42.0f + slack);
    EXPECT_GT(x2 - x1, 300.0f); // the plot is there
}

// Each device draws the exponent labels: its output changes when they go.
TEST_F(PublicationTest, ExponentLabelsOnEveryDevice)
{
    config.printerType = 2;
    struct Kind {
        const char* name;
        RunOutcome (*run)(const OutputTarget&);
    };
    const Kind kinds[] = {
        {"ps", PostScriptOutputRun}, {"plt", PlotterOutputRun}, {"pcx", PrinterOutputRun}, {"tex", LatexOutputRun}};
    for (const Kind& k : kinds) {
        std::string with, without;
        for (bool labels : {true, false}) {
            ResetProgramState();
            screenSettings.driverPath = Cp437(KURVO_BUILD_DIR);
            config.printerType = 2;
            BuildStressScene();
            if (!labels)
                plot.x.exponentLabel = plot.y.exponentLabel = "";
            const std::string name = Path(std::string(labels ? "with." : "without.") + k.name);
            bool writeFailed = false;
            ASSERT_EQ(RunOutputTo(k.run, name, writeFailed, name), DeviceResult::Ok) << k.name;
            (labels ? with : without) = ReadFileBytes(name);
        }
        EXPECT_NE(with, without) << k.name;
        if (std::string(k.name) == "tex") {
            EXPECT_NE(with.find("{$\\times10^{3}$}"), std::string::npos);
            EXPECT_NE(with.find("{Log10}"), std::string::npos);
        }
    }
}

// PostScript and HP-GL write no move that no stroke follows (a justified
// text used to leave one after every character).
TEST_F(PublicationTest, NoMoveWithoutAStrokeAfterIt)
{
    BuildStressScene();
    bool writeFailed = false;
    ASSERT_EQ(RunOutputTo(PostScriptOutputRun, Path("s.ps"), writeFailed, "s.ps"), DeviceResult::Ok);
    const std::vector<std::string> lines = FileLines(Path("s.ps"));
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].size() > 3 && lines[i].compare(lines[i].size() - 3, 3, " MT") == 0) {
            const std::string& next = lines[i + 1];
            EXPECT_TRUE(next.size() > 3 &&
                        (next.compare(next.size() - 3, 3, " LT") == 0 || next.compare(next.size() - 3, 3, " PT") == 0))
                << i << ": " << lines[i] << " / " << next;
        }
    ASSERT_EQ(RunOutputTo(PlotterOutputRun, Path("s.plt"), writeFailed), DeviceResult::Ok);
    const std::string plt = ReadFileBytes(Path("s.plt"));
    std::vector<std::string> commands;
    std::istringstream in(plt);
    for (std::string c; std::getline(in, c, ';');)
        commands.push_back(c);
    for (size_t i = 0; i + 1 < commands.size(); ++i)
        if (commands[i].rfind("PU", 0) == 0 && commands[i] != "PU0,0") {
            EXPECT_EQ(commands[i + 1].rfind("PD", 0), 0u) << i << ": " << commands[i] << " / " << commands[i + 1];
        }
}

// A point of a curve is a mark about 0.25 mm wide: 3 x 3 dots on the
// 300-dpi page, a cross of 0.25 mm strokes in HP-GL.
TEST_F(PublicationTest, PointsAreMarksOfAQuarterMillimetre)
{
    PrinterDevice d;
    d.Open(Path("p.bmp"), 40, 40, FontDir());
    ASSERT_EQ(d.Result(), DeviceResult::Ok);
    d.PutPixel(20.2f, 9.8f, 1);
    ASSERT_TRUE(d.Close());
    const std::string bitmap = ReadFileBytes(Path("p.bmp"));
    int set = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool bit =
                (static_cast<uint8_t>(bitmap[static_cast<size_t>(y) * d.RowLength() + x / 8]) & (0x80 >> (x % 8))) != 0;
            if (bit) {
                ++set;
                EXPECT_TRUE(std::abs(x - 20) <= 1 && std::abs(y - 10) <= 1) << x << "," << y;
            }
        }
    EXPECT_EQ(set, 9);
}

// A chosen font whose file is missing: the texts go on in font 1 at the
// chosen size, and the run names the file for the output command's notice.
TEST_F(PublicationTest, AMissingFontIsNamedAndFontOneTakesTheChosenSize)
{
    const std::string fonts = Path("fonts");
    std::filesystem::create_directories(fonts);
    std::filesystem::copy_file(FontDir() + "TRIP.chr", fonts + "/TRIP.chr");
    PostScriptDevice device;
    device.Open(Path("f.eps"), "f.eps", 120, 80, 0, 0, true, fonts);
    ASSERT_EQ(device.Result(), DeviceResult::Ok);
    device.SetTextStyle(4, 0, 3.0f);
    EXPECT_EQ(device.Result(), DeviceResult::Ok);
    EXPECT_EQ(device.MissingFont(), 4);
    EXPECT_EQ(device.Font().number, 1);
    EXPECT_FLOAT_EQ(device.TextHeight("()"), 3.0f);
    EXPECT_TRUE(device.Close());

    BuildStressScene();
    screenSettings.driverPath = Cp437(fonts);
    config.psFont = 4;
    config.plotFont = 4;
    config.printerFont = 4;
    for (auto run : {PostScriptOutputRun, PlotterOutputRun, PrinterOutputRun, PictureOutputRun}) {
        std::filesystem::remove(Path("f.out"));
        const RunOutcome outcome = run(OutputTarget{Path("f.out"), "f.out", Path("f.out")});
        EXPECT_EQ(outcome.result, DeviceResult::Ok);
        EXPECT_EQ(outcome.missingFont, 4);
        EXPECT_EQ(outcome.missingFontCode, 8);
        EXPECT_FALSE(outcome.writeFailed);
        EXPECT_GT(ReadFileBytes(Path("f.out")).size(), 1000u);
    }
    EXPECT_EQ(MissingFontText(4, 8), Cp437("Zeichensatz-Datei GOTH.chr nicht gefunden! Texte in Zeichensatz 1."));
    EXPECT_EQ(MissingFontText(2, 13), Cp437("Zeichensatz-Datei LITT.chr ist ungültig! Texte in Zeichensatz 1."));
}

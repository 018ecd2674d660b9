// What a printed plot must show on every device: the exponent labels, all
// texts inside the page and the EPS bounding box (checked by ghostscript),
// no move without a stroke after it, points that can be seen, a missing
// font named and replaced by font 1 at the chosen size.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "devices/cad.h"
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

// The stress plot, and a short X axis whose ticks run a rounding allowance
// past its end (1.0000 to 1.0097 in steps of 0.002: the tick 1.010 lies 3 %
// of the axis beyond it), as EPS: every point of every path lies on the
// page, and ghostscript finds all ink inside the bounding box the file
// declares.
TEST_F(PublicationTest, PlotsStayInsideTheEpsBoundingBox)
{
    const struct {
        const char* name;
        void (*build)();
    } scenes[] = {
        {"stress",
         [] {
             BuildStressScene();
             ASSERT_EQ(plot.x.exponentLabel, "X10^3");
             ASSERT_EQ(plot.y.exponentLabel, "Log10");
         }},
        {"short",
         [] {
             AddCurve({1.0f, 1.005f, 1.0097f}, {0.0f, 1.0f, 0.5f});
             plot.x.min = 1.0f;
             plot.x.max = 1.0097f;
             plot.y.min = 0.0f;
             plot.y.max = 1.0f;
             UpdateAxes();
             ASSERT_GT(plot.x.ticks.firstTick + (plot.x.ticks.tickCount - 1) * kTickSteps[plot.x.ticks.stepIndex],
                       1.0099);
         }},
    };
    for (const auto& scene : scenes) {
        ResetProgramState();
        screenSettings.driverPath = Cp437(KURVO_BUILD_DIR);
        scene.build();
        config.psEncapsulated = true;
        const std::string eps = Path(std::string(scene.name) + ".eps");
        bool writeFailed = false;
        ASSERT_EQ(RunOutputTo(PostScriptOutputRun, eps, writeFailed, "plot.eps"), DeviceResult::Ok);
        const auto points = PathPoints(eps);
        ASSERT_GT(points.size(), 100u);
        for (const auto& [x, y] : points) {
            ASSERT_GE(x, 0.0f) << scene.name;
            ASSERT_LE(x, config.psWidth - 1.0f) << scene.name;
            ASSERT_GE(y, 0.0f) << scene.name;
            ASSERT_LE(y, config.psHeight - 1.0f) << scene.name;
        }
        if (!HaveTool("gs"))
            GTEST_SKIP() << "ghostscript is not installed";
        const std::string command =
            "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox " + eps + " 2>" + Path("bbox.txt") + " >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        float x1 = -1, y1 = -1, x2 = -1, y2 = -1;
        for (const std::string& line : FileLines(Path("bbox.txt")))
            std::sscanf(line.c_str(), "%%%%HiResBoundingBox: %f %f %f %f", &x1, &y1, &x2, &y2);
        // Half a line width (0.12 mm) of ink may lie beyond a stroke's end.
        const float slack = 0.06f * 119.0f / 42.0f + 0.01f;
        EXPECT_GE(x1, -slack) << scene.name;
        EXPECT_GE(y1, -slack) << scene.name;
        EXPECT_LE(x2, config.psWidth * 119.0f / 42.0f + slack) << scene.name;
        EXPECT_LE(y2, config.psHeight * 119.0f / 42.0f + slack) << scene.name;
        EXPECT_GT(x2 - x1, 250.0f) << scene.name; // the plot is there
    }
}

namespace {

// A text of a LaTeX picture as the device measures it: its capitals' box in
// millimetres, y upwards.
struct TexBox {
    std::string text;
    float left, bottom, right, top;
};

// The signs TeX sets of a text of the file: a command or an accented
// letter is one, braces, "$", "^" and "_" are none.
int SignsSet(const std::string& text)
{
    int n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size() && std::isalpha(static_cast<unsigned char>(text[i + 1]))) {
            while (i + 1 < text.size() && std::isalpha(static_cast<unsigned char>(text[i + 1])))
                ++i;
            ++n;
        } else if (c == '\\') {
            ++i;
            n += text[i] == '"' || text[i] == '\'' || text[i] == '^' ? 0 : 1;
        } else if (std::string("{}$^_").find(c) == std::string::npos) {
            ++n;
        }
    }
    return n;
}

// The boxes of every text of a picture file, and its height.
std::vector<TexBox> TexBoxes(const std::vector<std::string>& lines, float& pictureHeight)
{
    std::vector<TexBox> boxes;
    int size = 10;
    for (const std::string& line : lines) {
        float w = 0, h = 0;
        if (std::sscanf(line.c_str(), "\\begin{picture}(%f,%f)", &w, &h) == 2)
            pictureHeight = h;
        for (int n = 1; n <= 30; ++n)
            if (line.rfind("\\protect\\" + RomanSize(n) + "pt", 0) == 0)
                size = n;
        float x = 0, y = 0;
        char letters[4] = {};
        if (std::sscanf(line.c_str(), "\\put(%f,%f){\\makebox(0,0)[%3[lrbt]]", &x, &y, letters) < 2)
            continue;
        const size_t open = line.find("]{");
        if (line.find("\\makebox") == std::string::npos || open == std::string::npos)
            continue;
        const std::string text = line.substr(open + 2, line.size() - open - 4);
        if (text.empty())
            continue;
        const std::string l = letters;
        const float width = static_cast<float>(SignsSet(text)) * static_cast<float>(size) * 0.35146f / 2.0f;
        const float height = static_cast<float>(size) * 0.35146f * 0.75f;
        const float left = l.find('l') != std::string::npos   ? x
                           : l.find('r') != std::string::npos ? x - width
                                                              : x - width / 2;
        const float base = l.find('b') != std::string::npos   ? y
                           : l.find('t') != std::string::npos ? y - height
                                                              : y - height / 2;
        boxes.push_back({text, left, base, left + width, base + height});
    }
    return boxes;
}

} // namespace

// The LaTeX picture sets every text across: the Y title and the Y exponent
// label on the line above the frame, the caption a line higher where it
// would run into them. No two texts overlap, and every one is inside the
// picture (which grows upwards for them), with and without a caption, with
// the Y axis's "Log10" and its power of ten.
TEST_F(PublicationTest, TexPictureTextsKeepClearOfEachOther)
{
    const struct {
        const char* name;
        bool caption, logY;
    } cases[] = {{"stress", true, true}, {"no caption", false, true}, {"linear", true, false}};
    for (const auto& c : cases) {
        ResetProgramState();
        BuildStressScene();
        if (!c.caption)
            plot.caption = "";
        if (!c.logY) {
            // Values of some 1e9 on a linear axis.
            const PlotSettings titles = plot;
            ResetProgramState();
            for (int k = 0; k < 3; ++k)
                AddCurve({1000.0f, 5000.0f, 10000.0f}, {1e9f * (1.0f + k), 1e9f * (1.5f + k), 1e9f * (1.2f + k)});
            plot.x.text = titles.x.text;
            plot.y.text = titles.y.text;
            plot.caption = titles.caption;
            AutoscaleX();
            AutoscaleY();
            UpdateAxes();
            ASSERT_EQ(plot.y.exponentLabel, "X10^9");
        }
        bool writeFailed = false;
        ASSERT_EQ(RunOutputTo(LatexOutputRun, Path("p.tex"), writeFailed), DeviceResult::Ok);
        float height = 0;
        const std::vector<TexBox> boxes = TexBoxes(FileLines(Path("p.tex")), height);
        ASSERT_GT(boxes.size(), 15u) << c.name;
        // The Y exponent label follows the Y title on its line, clear of the
        // Y tick labels and their descenders.
        const std::string exponent = c.logY ? "Log10" : "$\\times10^{9}$";
        const auto labelAt =
            std::find_if(boxes.begin(), boxes.end(), [&](const TexBox& b) { return b.text == exponent; });
        ASSERT_NE(labelAt, boxes.end()) << c.name;
        EXPECT_FLOAT_EQ(labelAt->bottom, boxes[0].bottom) << c.name;
        EXPECT_GT(labelAt->left, boxes[0].right) << c.name;
        const float tolerance = 0.02f;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const TexBox& a = boxes[i];
            EXPECT_GE(a.left, -tolerance) << c.name << ": " << a.text;
            EXPECT_LE(a.right, config.texWidth + tolerance) << c.name << ": " << a.text;
            EXPECT_GE(a.bottom, -tolerance) << c.name << ": " << a.text;
            EXPECT_LE(a.top, height + tolerance) << c.name << ": " << a.text;
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const TexBox& b = boxes[j];
                const bool overlap = std::min(a.right, b.right) - std::max(a.left, b.left) > tolerance &&
                                     std::min(a.top, b.top) - std::max(a.bottom, b.bottom) > tolerance;
                EXPECT_FALSE(overlap) << c.name << ": " << a.text << " / " << b.text;
            }
        }
    }
}

// Each device draws the exponent labels: its output changes when they go.
TEST_F(PublicationTest, ExponentLabelsOnEveryDevice)
{
    config.printerType = 2;
    struct Kind {
        const char* name;
        RunOutcome (*run)(const OutputTarget&);
    };
    const Kind kinds[] = {{"ps", PostScriptOutputRun}, {"plt", PlotterOutputRun}, {"pcx", PrinterOutputRun},
                          {"tex", LatexOutputRun},      {"scr", CadOutputRun},      {"svg", PictureOutputRun}};
    for (const Kind& k : kinds) {
        std::string with, without;
        for (bool labels : {true, false}) {
            ResetProgramState();
            screenSettings.driverPath = Cp437(KURVO_BUILD_DIR);
            config.printerType = 2;
            config.pictureFormat = 1;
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
        // The script's texts cannot raise an exponent: the screen's text,
        // upwards in the Y title's strip and on the X title's line.
        if (std::string(k.name) == "scr") {
            EXPECT_NE(with.find(" 90 Log10\r\n"), std::string::npos);
            EXPECT_NE(with.find(" 0 X10^3\r\n"), std::string::npos);
        }
    }
}

// A dragged legend on every device that composes the plot: its output
// changes with the legend and again with its place; a place off the page
// leaves every path of the EPS on the page.
TEST_F(PublicationTest, DraggedLegendOnEveryDevice)
{
    struct Kind {
        const char* name;
        RunOutcome (*run)(const OutputTarget&);
    };
    const Kind kinds[] = {{"eps", PostScriptOutputRun},
                          {"plt", PlotterOutputRun},
                          {"pcx", PrinterOutputRun},
                          {"tex", LatexOutputRun},
                          {"svg", PictureOutputRun}};
    // Off, dragged to the top left of the frame, to its middle, beyond the
    // bottom right corner of the page.
    const std::array<std::pair<float, float>, 4> places{{{0.0f, 0.0f}, {0.05f, 0.05f}, {0.5f, 0.5f}, {3.0f, 3.0f}}};
    for (const Kind& k : kinds) {
        std::vector<std::string> outputs;
        for (size_t n = 0; n < places.size(); ++n) {
            ResetProgramState();
            screenSettings.driverPath = Cp437(KURVO_BUILD_DIR);
            config.printerType = 2;
            config.psEncapsulated = true;
            config.pictureFormat = 1;
            BuildStressScene();
            plot.legend = n == 0 ? kLegendNone : kLegendFree;
            plot.legendX = places[n].first;
            plot.legendY = places[n].second;
            const std::string name = Path("legend" + std::to_string(n) + "." + k.name);
            bool writeFailed = false;
            ASSERT_EQ(RunOutputTo(k.run, name, writeFailed, name), DeviceResult::Ok) << k.name;
            outputs.push_back(ReadFileBytes(name));
            if (std::string(k.name) == "eps" && n == 3)
                for (const auto& [x, y] : PathPoints(name)) {
                    ASSERT_GE(x, 0.0f);
                    ASSERT_LE(x, config.psWidth - 1.0f);
                    ASSERT_GE(y, 0.0f);
                    ASSERT_LE(y, config.psHeight - 1.0f);
                }
        }
        for (size_t a = 0; a < outputs.size(); ++a)
            for (size_t b = a + 1; b < outputs.size(); ++b)
                EXPECT_NE(outputs[a], outputs[b]) << k.name << " " << a << " " << b;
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

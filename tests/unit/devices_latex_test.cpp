// The LaTeX picture device and the CAD script: preambles, lines, dots,
// sizes, rectangles, texts and the script's own layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "devices/cad.h"
#include "devices/latex.h"
#include "devices_fixture.h"
#include "model/config.h"

namespace {

class LatexTest : public DevicesTest {
protected:
    std::vector<std::string> Run(bool emlines, bool fragment, void (*draw)(LatexDevice&))
    {
        LatexDevice d;
        d.Open(Path("p.tex"), 120, 80, emlines, fragment, "\\rm");
        EXPECT_EQ(d.Result(), DeviceResult::Ok);
        draw(d);
        EXPECT_TRUE(d.Close());
        return FileLines(Path("p.tex"));
    }
};

using Lines = std::vector<std::string>;

// pdftotext gives an accented letter of a TeX accent either composed or as
// the letter and a combining diaeresis: the composed form of the umlauts.
std::string ComposeUmlauts(std::string page)
{
    static const char* const kPairs[][2] = {{"a\xCC\x88", "ä"}, {"o\xCC\x88", "ö"}, {"u\xCC\x88", "ü"},
                                            {"A\xCC\x88", "Ä"}, {"O\xCC\x88", "Ö"}, {"U\xCC\x88", "Ü"}};
    for (const auto& p : kPairs)
        for (size_t at = page.find(p[0]); at != std::string::npos; at = page.find(p[0], at))
            page.replace(at, 3, p[1]);
    return page;
}

} // namespace

TEST_F(LatexTest, DocumentAndFragment)
{
    EXPECT_EQ(Run(true, false, [](LatexDevice&) {}),
              (Lines{"\\documentstyle[emlines2]{article}", "\\pagestyle{empty}", "\\begin{document}",
                     "\\special{em:linewidth 0.4pt}", "\\linethickness{0.4pt}", "\\begin{center}", "\\unitlength 1mm",
                     "\\begin{picture}(120.000,80.000)", "\\end{picture}", "\\end{center}", "\\end{document}"}));
    EXPECT_EQ(Run(false, false, [](LatexDevice&) {})[0], "\\documentstyle{article}");
    EXPECT_EQ(Run(true, true, [](LatexDevice&) {}),
              (Lines{"\\unitlength 1mm", "\\begin{picture}(120.000,80.000)", "\\end{picture}"}));
}

TEST_F(LatexTest, LinesDotsSizesRectanglesAndTexts)
{
    Lines lines = Run(true, true, [](LatexDevice& d) {
        d.Line(10, 70, 30, 50);
        d.Line(0, 0, 1, 1);
        d.SetStyle("\\rm", 28);
        d.SetStyle("\\rm", 31); // outside 1..30: nothing
        d.SetStyle("\\rm", 28); // already current: nothing
        d.Rectangle(30, 10, 10, 70);
        d.SetTextJustify(1, 1);
        d.OutTextXY(60, 40, "$\\alpha$");
        d.SetTextJustify(2, 0);
        d.OutTextXY(1.5f, 2, "x");
    });
    EXPECT_EQ(Lines(lines.begin() + 2, lines.end()),
              (Lines{"\\emline{10.000}{10.000}{1}{30.000}{30.000}{2}", "\\emline{0.000}{80.000}{3}{1.000}{79.000}{4}",
                     "\\providecommand{\\xxviiipt}{\\fontsize{28}{28}\\selectfont}", "\\protect\\xxviiipt\\rm",
                     "\\put(10.000,10.000){\\line(1,0){20.000}}", "\\put(10.000,10.000){\\line(0,1){60.000}}",
                     "\\put(30.000,70.000){\\line(-1,0){20.000}}", "\\put(30.000,70.000){\\line(0,-1){60.000}}",
                     "\\put(60.000,40.000){\\makebox(0,0)[]{$\\alpha$}}", "\\put(1.500,78.000){\\makebox(0,0)[rb]{x}}",
                     "\\end{picture}"}));

    lines = Run(false, true, [](LatexDevice& d) {
        d.Line(10, 70, 30, 50);
        d.Line(10, 10, 10.05f, 10); // a very short line: one period
        d.PutPixel(20, 20, 5);
        d.SetTextStyle(1, 0, 12);
        d.PutPixel(20, 20, 5);
    });
    EXPECT_EQ(
        Lines(lines.begin() + 2, lines.end()),
        (Lines{"\\providecommand{\\vpt}{\\fontsize{5}{5}\\selectfont}", "\\protect\\vpt\\rm",
               "\\multiput(9.550,9.870)(0.08475,0.08475){236}{.}", "\\multiput(9.550,69.870)(0.05000,0.00000){1}{.}",
               "\\put(19.550,59.870){.}", "\\providecommand{\\xiipt}{\\fontsize{12}{12}\\selectfont}",
               "\\protect\\xiipt\\rm", "\\protect\\vpt\\rm", "\\put(19.550,59.870){.}", "\\end{picture}"}));
}

TEST_F(LatexTest, MetricsSizeNamesAndWriteErrors)
{
    EXPECT_EQ(RomanSize(1), "i");
    EXPECT_EQ(RomanSize(4), "iv");
    EXPECT_EQ(RomanSize(12), "xii");
    EXPECT_EQ(RomanSize(28), "xxviii");
    EXPECT_EQ(RomanSize(30), "xxx");
    EXPECT_EQ(RomanSize(31), "");
    LatexDevice d;
    d.Open(Path("m.tex"), 120, 80, true, false, "\\sf");
    d.SetTextStyle(1, 0, 12);
    EXPECT_NEAR(d.TextWidth("abcd"), 4 * 12 * 0.35146f / 2, 1e-5);
    EXPECT_NEAR(d.TextHeight(""), 12 * 0.35146f * 0.75f, 1e-5);
    d.SetTextStyle(1, 0, 31);
    EXPECT_EQ(d.Result(), DeviceResult::BadTextSize);
    EXPECT_TRUE(d.Close());
    EXPECT_EQ(FileLines(Path("m.tex"))[8], "\\protect\\xiipt\\sf");

    LatexDevice bad;
    bad.Open(Path("no/dir/x.tex"), 120, 80, true, false, "\\rm");
    EXPECT_EQ(bad.Result(), DeviceResult::CannotCreate);
    LatexDevice full;
    full.Open("/dev/full", 120, 80, true, false, "\\rm");
    for (int i = 0; i < 5000; ++i)
        full.Line(0, 0, 1, 1);
    EXPECT_FALSE(full.Close());
    EXPECT_EQ(full.Result(), DeviceResult::CannotCreate);
}

// The plot's texts as LaTeX reads them: code page 437 as accents and
// symbols in text and in math, the signs that cannot mean anything in a
// picture text escaped, commands, braces and math kept.
TEST(LatexTextTest, SignsCommandsAndMath)
{
    const struct {
        const char* text; // as typed (UTF-8, turned into code page 437)
        const char* tex;
    } cases[] = {
        {"Größe über Äpfel", "Gr\\\"o\\ss{}e \\\"uber \\\"Apfel"},
        {"± 5 µm, 20 °C, ß², ½", "$\\pm $ 5 $\\mu $m, 20 ${}^\\circ $C, \\ss{}${}^2$, $\\frac{1}{2}$"},
        {"$\\alpha_1 ± µ$ ä", "$\\alpha_1 \\pm  \\mu $ \\\"a"},
        {"$x_ä$", "$x_\\mbox{\\\"a}$"},
        {"50% & #1", "50\\% \\& \\#1"},
        {"a_b x^2 |H| <5>", "a\\_{}b x\\^{}2 $|$H$|$ $<$5$>$"},
        {"$|x|^2_i$ \\% \\$ \\\\ {\\bf f}", "$|x|^2_i$ \\% \\$ \\\\ {\\bf f}"},
        {"\\\"a\\ss{} \\sf{} ~", "\\\"a\\ss{} \\sf{} ~"},
        {"Preis in $", "Preis in $$"},
        {"{\\bf $x", "{\\bf $x$}"},
        {"$ {x", "$ {x}$"},
        {"a}b{c", "ab{c}"},
        {"Ende \\", "Ende $\\backslash$"},
        {"░▒ ☺\t", "?? ? "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LatexText(Cp437(c.text)), c.tex) << c.text;
    // Every sign above 127 is written as plain ASCII.
    for (int b = 128; b < 256; ++b)
        for (char ch : LatexText(std::string(1, static_cast<char>(b))))
            EXPECT_TRUE(ch >= 32 && ch < 127) << b;
}

// A vertical text (the Y title beside the frame) is set horizontally: it
// stands above its anchor from the picture's left edge, and the picture grows
// upwards where it has no room for it; a vertical text with room and every
// horizontal one keep their place.
TEST_F(LatexTest, VerticalTitleInsideThePicture)
{
    const float h = 12 * 0.35146f * 0.75f;
    Lines lines = Run(true, true, [](LatexDevice& d) {
        d.SetTextStyle(1, 1, 12);
        d.SetTextJustify(2, 2);
        d.OutTextXY(3.8f, 5.4f, Cp437("Aktivität / Bq"));
        d.SetTextJustify(0, 1);
        d.OutTextXY(60, 40, "frei");
        d.SetTextStyle(1, 0, 12);
        d.SetTextJustify(2, 2);
        d.OutTextXY(117.9f, 75.3f, "Zeit / h");
    });
    EXPECT_EQ(lines[1], "\\begin{picture}(120.000,80.000)");
    EXPECT_EQ(
        Lines(lines.begin() + 4, lines.end() - 1),
        (Lines{"\\put(0.000," + Fixed(80 - 5.4f + h / 2, 3) + "){\\makebox(0,0)[lb]{Aktivit\\\"at / Bq}}",
               "\\put(60.000,40.000){\\makebox(0,0)[l]{frei}}", "\\put(117.900,4.700){\\makebox(0,0)[rt]{Zeit / h}}"}));

    // At the top of the picture (no caption above the frame).
    lines = Run(false, false, [](LatexDevice& d) {
        d.SetTextStyle(1, 1, 12);
        d.SetTextJustify(2, 2);
        d.OutTextXY(3.8f, 1.6f, Cp437("Länge"));
    });
    const float baseline = 80 - 1.6f + h / 2;
    EXPECT_EQ(lines[5], "\\begin{picture}(120.000," + Fixed(baseline + 1.2f * h, 3) + ")");
    EXPECT_EQ(lines[7], "\\put(0.000," + Fixed(baseline, 3) + "){\\makebox(0,0)[lb]{L\\\"ange}}");
}

// LaTeX sets the picture with texts full of signs special to it, as a
// document and as fragments (with emlines2 loaded, with the input encoding
// of the README's recipe, with no package at all), in both line kinds and at
// sizes LaTeX has no command for; latex + dvips and pdflatex report no
// error, and the text of the page holds every letter and sign as typed.
TEST_F(LatexTest, LatexSetsEveryTextInEveryMode)
{
    if (!HaveTool("latex") || !HaveTool("dvips") || !HaveTool("gs"))
        GTEST_SKIP() << "LaTeX is not installed";
    const bool pdf = HaveTool("pdflatex");
    const bool text = HaveTool("pdftotext") && HaveTool("ps2pdf");
    BuildScene();
    plot.y.text = Cp437("µm² ± ß°");
    plot.x.text = Cp437("a_b 1% & #3 x^2 |H| <5> $\\alpha_1$");
    const std::string style = std::string(KURVO_SOURCE_DIR) + "/tex/emlines2.sty";
    std::filesystem::copy_file(style, Path("emlines2.sty"));
    const struct {
        bool fragment, emlines;
        int size;
        const char* preamble; // of the document a fragment is input into
    } cases[] = {
        {false, true, 16, ""},
        {false, false, 13, ""},
        {true, true, 30, "\\usepackage{emlines2}\n"},
        {true, true, 12, "\\usepackage{emlines2}\n\\usepackage[cp437de]{inputenc}\n"},
        {true, false, 3, ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        config.texInputFile = c.fragment;
        config.texEmlines = c.emlines;
        config.texFontSize = static_cast<int16_t>(c.size);
        const std::string stem = "pic" + std::to_string(++n);
        const std::string where = stem + (c.fragment ? " fragment" : " document");
        bool writeFailed = false;
        ASSERT_EQ(RunOutputTo(LatexOutputRun, Path(stem + ".tex"), writeFailed), DeviceResult::Ok);
        std::string main = stem;
        if (c.fragment) {
            main = "wrap" + std::to_string(n);
            WriteFileBytes(Path(main + ".tex"), std::string("\\documentclass{article}\n") + c.preamble +
                                                    "\\begin{document}\n\\input{" + stem + ".tex}\n\\end{document}\n");
        }
        std::vector<std::string> engines = {"latex"};
        if (pdf)
            engines.push_back("pdflatex");
        for (const std::string& engine : engines) {
            const std::string job = main + "-" + engine;
            std::string command = "cd " + dir_ + " && " + engine + " -interaction=nonstopmode -jobname " + job + " " +
                                  main + ".tex >" + job + ".out 2>&1";
            std::string pdfFile = job + ".pdf";
            if (engine == "latex") {
                command += " && dvips -q " + job + ".dvi -o " + job + ".ps >>" + job + ".out 2>&1";
                if (text)
                    command += " && ps2pdf " + job + ".ps " + pdfFile + " >>" + job + ".out 2>&1";
            }
            if (text)
                command += " && pdftotext -enc UTF-8 " + pdfFile + " " + job + ".txt >>" + job + ".out 2>&1";
            EXPECT_EQ(std::system(command.c_str()), 0)
                << where << ", " << engine << ": " << ReadFileBytes(Path(job + ".out"));
            const std::string log = ReadFileBytes(Path(job + ".log"));
            EXPECT_EQ(log.find("\n!"), std::string::npos) << where << ", " << engine << ": " << log;
            EXPECT_EQ(log.find("Missing character"), std::string::npos) << where << ", " << engine;
            if (!text)
                continue;
            const std::string page = ComposeUmlauts(ReadFileBytes(Path(job + ".txt")));
            for (const char* expected :
                 {"µm2 ± ß◦", "a b 1% & #3 xˆ2 |H| <5> α1", "Größe über Zeit", "Ähre Öse Übel ß"})
                EXPECT_NE(page.find(expected), std::string::npos)
                    << where << ", " << engine << ": " << expected << " not in\n"
                    << page;
        }
    }
}

class CadTest : public DevicesTest {
protected:
    // Axes 0..4 with one tick each: the frame is 18..118.5 by 12..75.5 mm.
    static void SmallAxes()
    {
        plot.x.min = plot.y.min = 0;
        plot.x.max = plot.y.max = 4;
        plot.x.ticks = AxisTicks{10, 0.0f, 1, 0};
        plot.y.ticks = AxisTicks{10, 0.0f, 1, 0};
    }

    struct Stroke {
        float x1, y1, x2, y2;
    };
    // The "linie" commands of a script after its last text (the ticks'
    // labels come before the curves).
    static std::vector<Stroke> CurveStrokes(const Lines& lines)
    {
        size_t from = 0;
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind("text", 0) == 0)
                from = i + 1;
        std::vector<Stroke> strokes;
        for (size_t i = from; i < lines.size(); ++i) {
            Stroke s{};
            if (std::sscanf(lines[i].c_str(), "linie %f,%f %f,%f", &s.x1, &s.y1, &s.x2, &s.y2) == 4)
                strokes.push_back(s);
        }
        return strokes;
    }
};

TEST_F(CadTest, LayoutTextsAndEmptyTable)
{
    plot.y.max = 100;
    plot.y.ticks.decimals = 0;
    plot.x.max = 10;
    plot.x.ticks.decimals = 0;
    FreeText t;
    t.text = "mitte";
    t.relX = 0.5f;
    t.relY = 0.5f;
    plot.freeTexts.push_back(t);
    ASSERT_TRUE(WriteCadScript(Path("a.scr")));
    const Lines lines = FileLines(Path("a.scr"));
    // left = (5 + 3) * 3 = 24, right = 120 - 2 * 3 / 2 = 117, top = 75.5, bottom = 12.
    EXPECT_EQ(lines, (Lines{"zoom fenster 0,0 120.0000,80.0000", "stil romanc romanc 3.0000 1.0 0 N N N",
                            "text rechts 117.0000,1.5000 0 ", "text rechts 3.0000,75.5000 90 ",
                            "text zentrieren 70.5000,77.0000 0 ", "linie 24.0000,12.0000 117.0000,12.0000 ",
                            "linie 117.0000,12.0000 117.0000,75.5000 ", "linie 117.0000,75.5000 24.0000,75.5000 ",
                            "linie 24.0000,75.5000 24.0000,12.0000 ", "text 70.5000,43.7500 0 mitte", "zoom grenzen"}));
}

// A free text's point is where the plot has it: the text command takes
// the justification along the text (a vertical one turned by 90 degrees);
// the X title stands half a text height up, its descenders in the drawing.
TEST_F(CadTest, FreeTextsKeepTheirJustificationAndDirection)
{
    plot.x.max = 10;
    plot.y.max = 100;
    plot.x.text = "Zeit / s";
    const struct {
        int16_t h, v, direction;
        const char* line; // the frame is 24..117 by 12..75.5
    } cases[] = {
        {0, 0, 0, "text 24.0000,75.5000 0 t"},
        {1, 2, 0, "text zentrieren 24.0000,75.5000 0 t"},
        {2, 1, 0, "text rechts 24.0000,75.5000 0 t"},
        {2, 0, 1, "text 24.0000,75.5000 90 t"},
        {0, 1, 1, "text zentrieren 24.0000,75.5000 90 t"},
        {1, 2, 1, "text rechts 24.0000,75.5000 90 t"},
    };
    for (const auto& c : cases) {
        FreeText t;
        t.text = "t";
        t.hJustify = c.h;
        t.vJustify = c.v;
        t.direction = c.direction;
        plot.freeTexts = {t};
        ASSERT_TRUE(WriteCadScript(Path("f.scr")));
        const Lines lines = FileLines(Path("f.scr"));
        ASSERT_EQ(lines.size(), 11u);
        EXPECT_EQ(lines[2], "text rechts 117.0000,1.5000 0 Zeit / s");
        EXPECT_EQ(lines[9], c.line);
    }
}

// An axis of 1.0000 to 1.0097 in steps of 0.002 has ticks up to 1.010, 3 %
// of it past its end: the script ticks and labels only those on the axis.
TEST_F(CadTest, TicksPastTheAxisEndAreLeftOut)
{
    AddCurve({1.0f, 1.0097f}, {1.0f, 1.0097f});
    plot.x.min = plot.y.min = 1.0f;
    plot.x.max = plot.y.max = 1.0097f;
    UpdateAxes();
    ASSERT_TRUE(WriteCadScript(Path("t.scr")));
    std::vector<std::string> labels;
    for (const std::string& line : FileLines(Path("t.scr")))
        if (line.rfind("text zentrieren", 0) == 0 || line.rfind("text rechts", 0) == 0)
            labels.push_back(line.substr(line.rfind(' ') + 1));
    // The titles and caption (empty), then the X and the Y labels.
    const std::vector<std::string> expected = {"",      "",      "",      "1.000", "1.002", "1.004", "1.006",
                                               "1.008", "1.000", "1.002", "1.004", "1.006", "1.008"};
    EXPECT_EQ(labels, expected);
}

TEST_F(CadTest, CurvesPointsSymbolsAndTicks)
{
    AddCurve({1, 2}, {3, 4}, 0);
    const int k = AddCurve({1}, {1}, 2);
    curveTable[k].count = 1;
    curveTable[k].symbol = 5; // the triangle pointing down on the screen
    curveTable[k].symbolSize = 100;
    plot.x.min = 0;
    plot.x.max = 4;
    plot.y.min = 0;
    plot.y.max = 4;
    plot.x.ticks = AxisTicks{10, 0.0f, 2, 0};
    plot.y.ticks = AxisTicks{10, 0.0f, 1, 0};
    ASSERT_TRUE(WriteCadScript(Path("c.scr")));
    const Lines lines = FileLines(Path("c.scr"));
    // left = (3 + 3) * 3 = 18, right = 120 - 1.5 = 118.5, bottom 12, top 75.5.
    const Lines ticks = {"linie 18.0000,12.0000 18.0000,9.0000 ",  "text zentrieren 18.0000,4.5000 0 0",
                         "linie 43.1250,12.0000 43.1250,9.0000 ",  "text zentrieren 43.1250,4.5000 0 1",
                         "linie 15.0000,12.0000 18.0000,12.0000 ", "text rechts 13.5000,10.5000 0 0"};
    ASSERT_GE(lines.size(), 9u + ticks.size());
    EXPECT_EQ(Lines(lines.begin() + 9, lines.begin() + 9 + static_cast<long>(ticks.size())), ticks);
    const Lines rest(lines.begin() + 9 + static_cast<long>(ticks.size()), lines.end());
    // Points are crosses of two 0.25 mm strokes; the symbol's tip (0, 40),
    // below the point on the screen, is below it in the script too, whose y
    // points up.
    const float d = 100 * (75.5f - 12) / 10000;
    EXPECT_EQ(rest[0], "linie 43.0000,59.6250 43.2500,59.6250 ");
    EXPECT_EQ(rest[1], "linie 43.1250,59.5000 43.1250,59.7500 ");
    EXPECT_EQ(rest[2], "linie 68.1250,75.5000 68.3750,75.5000 ");
    EXPECT_EQ(rest[3], "linie 68.2500,75.3750 68.2500,75.6250 ");
    EXPECT_EQ(rest[4], "linie 43.1250," + Fixed(27.875 - d * 40, 4) + " " + Fixed(43.125 + d * 34, 4) + "," +
                           Fixed(27.875 + d * 21, 4) + " ");
    EXPECT_EQ(rest.back(), "zoom grenzen");
}

// Error bars stand at the points whose number is a multiple of the
// curve's step, as on every device: four points with X and Y errors.
TEST_F(CadTest, ErrorBarsByTheStep)
{
    plot.x.min = 0;
    plot.x.max = 5;
    plot.y.min = 0;
    plot.y.max = 5;
    plot.x.ticks = AxisTicks{10, 0.0f, 0, 0};
    plot.y.ticks = AxisTicks{10, 0.0f, 0, 0};
    const std::vector<float> e(4, 0.5f);
    const int k = AddCurve({1, 2, 3, 4}, {1, 2, 3, 4}, 1, e, e);
    const struct {
        int step;
        std::vector<int> points; // the points with bars
    } cases[] = {{1, {1, 2, 3, 4}}, {2, {2, 4}}, {3, {3}}, {5, {}}};
    for (const auto& c : cases) {
        curveTable[k].errorBarStep = static_cast<int16_t>(c.step);
        ASSERT_TRUE(WriteCadScript(Path("e.scr")));
        const Lines lines = FileLines(Path("e.scr"));
        // Nine lines of layout and frame, three of the curve, the end line;
        // between them three lines an X bar and three a Y bar.
        ASSERT_EQ(lines.size(), 9 + 3 + 6 * c.points.size() + 1) << "step " << c.step;
        std::vector<int> barred;
        for (size_t i = 12; i + 1 < lines.size(); ++i) {
            // A Y bar: the vertical line through its point, in the frame
            // from left 18 = (3 + 3) * 3 to right 118.5 and from 12 to 75.5.
            for (int v = 1; v <= 4; ++v) {
                const std::string x = Fixed(18 + (v / 5.0f) * 100.5f, 4);
                if (lines[i] == "linie " + x + "," + Fixed(12 + ((v - 0.5f) / 5) * 63.5f, 4) + " " + x + "," +
                                    Fixed(12 + ((v + 0.5f) / 5) * 63.5f, 4) + " ")
                    barred.push_back(v);
            }
        }
        EXPECT_EQ(barred, c.points) << "step " << c.step;
    }
}

// A patterned line is cut into the same dashes as on every device: in
// hundredths of the frame's height (63.5 mm), going on across the corner at
// the middle point, and beginning afresh after the lines left out around a
// point beyond the Y axis.
TEST_F(CadTest, PatternedLinesGiveTheDashes)
{
    SmallAxes();
    const float unit = 0.635f, y = 51.6875f; // Y 2.5
    const struct {
        LinePattern pattern;
        std::vector<float> lengths; // on and off in turn, in hundredths
    } cases[] = {
        {LinePattern::Solid, {}},
        {LinePattern::Dashed, {3.0f, 2.0f}},
        {LinePattern::Dotted, {0.4f, 1.6f}},
        {LinePattern::DashDot, {3.0f, 1.5f, 0.4f, 1.5f}},
    };
    // The dashes of a pattern along a stretch of X from a to b.
    const auto dashesOf = [&](const std::vector<float>& lengths, float a, float b) {
        std::vector<std::pair<float, float>> on;
        float at = a;
        for (size_t i = 0; at < b; ++i) {
            const float end = std::min(at + lengths[i % lengths.size()] * unit, b);
            if (i % 2 == 0)
                on.emplace_back(at, end);
            at = end;
        }
        return on;
    };
    for (const bool gap : {false, true}) {
        for (const auto& c : cases) {
            ResetProgramState();
            SmallAxes();
            // X 0, 2, 4 (and 2.5, 3 beyond the Y axis, then 3.5) at Y 2.5.
            const int k = gap ? AddCurve({0, 2, 2.5f, 3.5f, 4}, {2.5f, 2.5f, 5, 2.5f, 2.5f})
                              : AddCurve({0, 2, 4}, {2.5f, 2.5f, 2.5f});
            curveTable[k].pattern = static_cast<uint8_t>(c.pattern);
            ASSERT_TRUE(WriteCadScript(Path("p.scr")));
            const std::vector<Stroke> strokes = CurveStrokes(FileLines(Path("p.scr")));
            // The dashes as one run of strokes: a dash across the corner is
            // two strokes that meet.
            std::vector<std::pair<float, float>> got;
            for (const Stroke& s : strokes) {
                EXPECT_FLOAT_EQ(s.y1, y);
                EXPECT_FLOAT_EQ(s.y2, y);
                if (!got.empty() && std::fabs(got.back().second - s.x1) < 2e-4f)
                    got.back().second = s.x2;
                else
                    got.emplace_back(s.x1, s.x2);
            }
            std::vector<std::pair<float, float>> expected;
            if (c.lengths.empty()) {
                expected =
                    gap ? decltype(expected){{18, 68.25f}, {105.9375f, 118.5f}} : decltype(expected){{18, 118.5f}};
                EXPECT_EQ(strokes.size(), 2u);
            } else {
                expected = dashesOf(c.lengths, 18, gap ? 68.25f : 118.5f);
                if (gap)
                    for (const auto& d : dashesOf(c.lengths, 105.9375f, 118.5f))
                        expected.push_back(d);
            }
            ASSERT_EQ(got.size(), expected.size()) << static_cast<int>(c.pattern) << " gap " << gap;
            for (size_t i = 0; i < got.size(); ++i) {
                EXPECT_NEAR(got[i].first, expected[i].first, 1e-3) << i;
                EXPECT_NEAR(got[i].second, expected[i].second, 1e-3) << i;
            }
        }
    }
    // A drawing only a tenth of a micrometre taller than its texts leaves a
    // frame that flat: a dashed line across it would be tens of millions of
    // dashes, too fine to see, and stands as one line.
    ResetProgramState();
    SmallAxes();
    config.cadHeight = 16.5001f;
    const int k = AddCurve({0, 4}, {0, 4});
    curveTable[k].pattern = static_cast<uint8_t>(LinePattern::Dashed);
    ASSERT_TRUE(WriteCadScript(Path("flat.scr")));
    EXPECT_EQ(CurveStrokes(FileLines(Path("flat.scr"))).size(), 1u);
}

// The key of the composer in the script's frame: in each corner half a
// character in from the frame, or dragged to its fraction of the frame,
// moved into the drawing where it would stick out. A character is as wide
// as the text is high (3 mm), a row 1.5 times a text with descenders (4 mm), a name a
// character from its sample.
TEST_F(CadTest, LegendInItsPlaceInsideTheDrawing)
{
    SmallAxes();
    AddCurve({0, 4}, {0, 4});
    const int dashed = AddCurve({0, 4}, {4, 0});
    curveTable[dashed].pattern = static_cast<uint8_t>(LinePattern::Dashed);
    // "TEST.DAT 1" and "TEST.DAT 2": 1.5 + 9 + 3 + 30 + 1.5 mm wide, 1.5 + 2 * 6 + 1.5 high.
    const float width = 45.0f, height = 15.0f;
    const struct {
        uint8_t legend;
        float relX, relY;
        float left, top; // of the box in the script's millimetres, y up
    } cases[] = {
        {1, 0, 0, 72.0f, 74.0f},           // oben rechts
        {2, 0, 0, 19.5f, 74.0f},           // oben links
        {3, 0, 0, 72.0f, 28.5f},           // unten rechts
        {4, 0, 0, 19.5f, 28.5f},           // unten links
        {5, 0.5f, 0.25f, 68.25f, 59.625f}, // frame 18..118.5 by 75.5..12
        {5, 0.9f, 1.2f, 75.0f, 15.0f},     // beyond the drawing's right and bottom edges
    };
    for (const auto& c : cases) {
        plot.legend = c.legend;
        plot.legendX = c.relX;
        plot.legendY = c.relY;
        ASSERT_TRUE(WriteCadScript(Path("l.scr")));
        const Lines lines = FileLines(Path("l.scr"));
        const std::string where = "legend " + std::to_string(c.legend) + " at " + Fixed(c.relX, 2);
        const auto at = [](float x, float y) { return Fixed(x, 4) + "," + Fixed(y, 4); };
        const float right = c.left + width, bottom = c.top - height;
        // The box after the curves, clockwise from its top-left corner, then
        // a row per curve: its sample (the dashed one in three dashes) and
        // its name, centred on the row.
        const Lines box = {"linie " + at(c.left, c.top) + " " + at(right, c.top) + " ",
                           "linie " + at(right, c.top) + " " + at(right, bottom) + " ",
                           "linie " + at(right, bottom) + " " + at(c.left, bottom) + " ",
                           "linie " + at(c.left, bottom) + " " + at(c.left, c.top) + " ",
                           "linie " + at(c.left + 1.5f, c.top - 4.5f) + " " + at(c.left + 10.5f, c.top - 4.5f) + " ",
                           "text " + at(c.left + 13.5f, c.top - 6.0f) + " 0 TEST.DAT 1"};
        ASSERT_GE(lines.size(), box.size() + 6);
        const auto first = std::find(lines.begin(), lines.end(), box[0]);
        ASSERT_NE(first, lines.end()) << where;
        ASSERT_GE(lines.end() - first, static_cast<long>(box.size() + 5)) << where;
        EXPECT_EQ(Lines(first, first + static_cast<long>(box.size())), box) << where;
        const Lines row2(first + static_cast<long>(box.size()), lines.end());
        const float y2 = c.top - 10.5f;
        EXPECT_EQ(row2[0], "linie " + at(c.left + 1.5f, y2) + " " + at(c.left + 1.5f + 1.905f, y2) + " ") << where;
        EXPECT_EQ(row2[3], "text " + at(c.left + 13.5f, c.top - 12.0f) + " 0 TEST.DAT 2") << where;
        EXPECT_EQ(row2[4], "zoom grenzen") << where;
        // Everything of the key inside the drawing of 120 by 80 mm.
        EXPECT_GE(c.left, 0.0f);
        EXPECT_LE(right, 120.0f);
        EXPECT_GE(bottom, 0.0f);
        EXPECT_LE(c.top, 80.0f);
    }
    // A key wider than the frame top left (names of 33 characters: 114 mm)
    // would stick out right of the drawing: it moves left into it.
    curveTable.names[1] = std::string(31, 'N');
    plot.legend = 2;
    ASSERT_TRUE(WriteCadScript(Path("w.scr")));
    const Lines lines = FileLines(Path("w.scr"));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "linie 6.0000,74.0000 120.0000,74.0000 "), lines.end());
}

TEST_F(LatexTest, ScenesMatchGoldens)
{
    BuildScene();
    config.texEmlines = false;
    bool writeFailed = true;
    ASSERT_EQ(RunOutputTo(LatexOutputRun, Path("scene.tex"), writeFailed), DeviceResult::Ok);
    EXPECT_FALSE(writeFailed);
    ExpectMatchesGolden(Path("scene.tex"), "devices_scene.tex");
    ASSERT_TRUE(WriteCadScript(Path("scene.scr")));
    ExpectMatchesGolden(Path("scene.scr"), "devices_scene.scr");
}

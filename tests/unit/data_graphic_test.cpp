// The graphic file: the lines the writer produces, the reader's rules and
// failures, and a round trip through both.
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "data/graphicfile.h"
#include "data_fixture.h"

namespace {

// Gives the writer a fixed clock, so that the date and time lines are predictable and two files
// written in one test can be compared whole.
class GraphicFileTest : public DataTest {
protected:
    // The base class empties the table first. The directory change is needed because the tests
    // pass bare names to the writer, while FileText and ReadBack look in the scratch directory.
    void SetUp() override
    {
        DataTest::SetUp();
        // Tuesday 5.3.2024 7:08:09 local time.
        graphicFileClock = [] {
            std::tm t{};
            // Years count from 1900 and months from 0, so 124 and 2 mean March 2024.
            t.tm_year = 124;
            t.tm_mon = 2;
            t.tm_mday = 5;
            t.tm_hour = 7;
            t.tm_min = 8;
            t.tm_sec = 9;
            // -1 leaves it to mktime to decide on summer time, so the hour stays 7 in any time
            // zone.
            t.tm_isdst = -1;
            return std::mktime(&t);
        };
        std::filesystem::current_path(ScratchDir());
    }
};

// Reads in binary so that the "\r\n" line ends stay visible to Lines. A file that cannot be opened
// gives an empty string.
std::string FileText(const std::string& name)
{
    std::ifstream in(ScratchDir() / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Splits at "\r\n" and drops the separators; an empty line stays as an empty string. Expects the
// last line to be ended too, as in the files the writer makes.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t i = 0;
    while (i < text.size()) {
        const size_t end = text.find("\r\n", i);
        lines.push_back(text.substr(i, end - i));
        i = end + 2;
    }
    return lines;
}

// Two data or keyword lines agree when their words agree, numbers to the
// last digits a logarithm and back may move.
bool SameUpToLastDigits(const std::string& a, const std::string& b)
{
    // Splitting at blanks makes the padding in front of numbers irrelevant; only the words and
    // their order count.
    std::istringstream sa(a), sb(b);
    std::string wa, wb;
    while (sa >> wa) {
        if (!(sb >> wb))
            return false;
        // Equal words need no conversion, which lets keywords such as ON or LIN through. Words
        // that differ must both be numbers.
        if (wa == wb)
            continue;
        char* ea = nullptr;
        char* eb = nullptr;
        const double va = std::strtod(wa.c_str(), &ea);
        const double vb = std::strtod(wb.c_str(), &eb);
        // strtod must have used up the whole word, so two different keywords never pass as
        // numbers. The tolerance is relative to the first value: 1000 agrees with 1000.009 but not
        // with 1000.02. For a first value of 0 it is zero, so only another zero agrees.
        if (*ea != '\0' || *eb != '\0' || std::fabs(va - vb) > 1e-5 * std::fabs(va))
            return false;
    }
    // The first line is used up here; a word left in the second makes it longer and so different.
    return !(sb >> wb);
}

// Appends one curve under the current baseName and extension and returns its slot. x and y must be
// equally long. Errors are constant, 0.25 in x and 0.5 in y, so that expected values can be worked
// out by hand. EXPECT is used because ASSERT needs a function that returns nothing.
int AddCurve(const std::vector<float>& x, const std::vector<float>& y, bool xErrors, bool yErrors)
{
    EXPECT_TRUE(AllocateCurves(1, static_cast<int32_t>(x.size()), xErrors, yErrors));
    const int k = curveTable.curveCount;
    Curve& c = curveTable[k];
    for (size_t i = 0; i < x.size(); ++i) {
        // The vectors count from 0 and the curve from 1.
        c.x[i + 1] = x[i];
        c.y[i + 1] = y[i];
        if (xErrors)
            c.xError[i + 1] = 0.25f;
        if (yErrors)
            c.yError[i + 1] = 0.5f;
    }
    return k;
}

// Reads name as a graphic file the way the load does, with the axes updated.
ReadResult ReadBack(const std::string& name)
{
    ReadResult result = ReadGraphicFile((ScratchDir() / name).string());
    // The axes are updated only after a successful read; a failure is handed back as it came.
    if (result)
        UpdateAxes();
    return result;
}

TEST_F(GraphicFileTest, WritesEveryLineInItsForm)
{
    baseName = "peak";
    config.extension = "txt";
    // Stored values are in display units: with the X scale of 1000 set below, 0.5 goes out as 500
    // and 125000 as 1.25e8.
    AddCurve({0.5f, 125000.0f}, {1.0f, 2.0f}, false, true);
    Curve& c = curveTable[1];
    c.style = 2;
    c.symbol = 2;
    AddCurve({1, 2}, {3, 4}, true, false);
    curveTable[2].shown = false;
    curveTable[2].showXError = false;
    curveTable[2].errorBarStep = -3;
    // Style 0 is written as SYMBOL:POINT and without a SYMBOLSIZE field, in contrast to style 2
    // above, which names its symbol and size.
    curveTable[2].style = 0;
    plot.x.min = 0.0f;
    plot.x.max = 2.0f;
    plot.x.scale = 1000.0f;
    // Only the flag is set, without SetLogScale, so the stored numbers already count as
    // logarithms: the limits 0 and 2 go out as 1 and 100, and the y values 3 and 4 as 1000 and
    // 10000.
    plot.y.log = true;
    plot.y.min = 0.0f;
    plot.y.max = 2.0f;
    plot.grid = true;
    plot.x.text = std::string("Zeit / s");
    FreeText t;
    t.text = std::string("Peak");
    t.relX = 0.5f;
    t.relY = 0.25f;
    // The three letters in front of a text stand for horizontal place, vertical place and
    // direction; 0, 1 and 0 give "lch".
    t.vJustify = 1;
    plot.freeTexts.push_back(t);
    ASSERT_EQ(WriteGraphicFileTo("lines.krv"), 0);
    const std::vector<std::string> lines = Lines(FileText("lines.krv"));
    // Data columns run x, x error, y, y error, with absent ones left out. The first point shows
    // the error formula: 10^1 x 0.5 / 0.30103 = 16.6096. Hidden error bars are still written, as
    // the 250 = 0.25 x 1000 of the second curve shows. Both names are the same because baseName
    // did not change in between.
    const std::vector<std::string> expected = {
        "Kurvo graphicfile",
        "! DATE = Tuesday 5.3.2024",
        "! TIME = 7:8:9",
        "! X-AXIS =  0.0 2000.000000 LIN",
        "! Y-AXIS = 1.000000000 100.0000000 LOG",
        "! GRID = ON",
        "! X-TEXT = Zeit / s",
        "! Y-TEXT = ",
        "! CAPTION = ",
        "! TEXT = lch 0.5000 0.2500 Peak",
        "! NAME = peak.txt",
        "! NAME = peak.txt",
        "! CURVE = ON SYMBOL:DIAMOND SYMBOLSIZE:3 NAME-NR:1 Y-ERRORBAR:ON ERRORCOUNT:1 ",
        // On the log axis the error goes out as a real error, 10^v * e / log10(2).
        "500.0000000 10.00000000 16.60964012 ",
        " 1.250000e8 100.0000000 166.0964050 ",
        "! CURVE = OFF SYMBOL:POINT NAME-NR:2 X-ERRORBAR:OFF ERRORCOUNT:-3 ",
        "1000.000000 250.0000000 1000.000000 ",
        "2000.000000 250.0000000  1.000000e4 ",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(GraphicFileTest, RoundTripGivesTheSameFile)
{
    // The linear pass demands identical text. The log pass goes through logarithms and back and
    // may differ in the last digits.
    for (bool logAxes : {false, true}) {
        ResetDataWorld();
        baseName = "mess01";
        config.extension = "dat";
        AddCurve({1000, 2000, 4000}, {0.5f, 0.25f, 2}, true, true);
        // Changed between the two curves so that each gets its own name entry and the name numbers
        // have something to prove.
        baseName = "mess02";
        AddCurve({1000, 3000, 5000}, {8, 16, 32}, false, false);
        curveTable[1].style = 2;
        curveTable[1].symbol = 4; // the one name with a lower-case letter
        curveTable[1].symbolSize = 7;
        curveTable[1].showYError = false;
        curveTable[1].errorBarStep = 2;
        curveTable[2].shown = false;
        FreeText a, b;
        a.text = std::string("erster");
        a.relX = 0.125f;
        b.text = std::string("zweiter");
        b.hJustify = 2;
        b.direction = 1;
        plot.freeTexts = {a, b};
        plot.caption = std::string("Messung");
        // The scales change before autoscaling, so that the ranges are taken from the logarithms
        // and not from the linear values.
        if (logAxes) {
            SetLogScale(Axis::X);
            SetLogScale(Axis::Y);
        }
        AutoscaleX();
        AutoscaleY();
        UpdateAxes();
        ASSERT_EQ(WriteGraphicFileTo("first.krv"), 0);
        // Everything is emptied before the read, so whatever appears in the second file must have
        // come from the first.
        ClearAll();
        const ReadResult result = ReadBack("first.krv");
        ASSERT_TRUE(result) << result.text;
        ASSERT_EQ(WriteGraphicFileTo("second.krv"), 0);
        std::vector<std::string> first = Lines(FileText("first.krv"));
        std::vector<std::string> second = Lines(FileText("second.krv"));
        ASSERT_EQ(first.size(), second.size());
        // The free texts come back in reverse order.
        EXPECT_EQ(first[9], second[10]);
        EXPECT_EQ(first[10], second[9]);
        // Starts behind the title, date and time; the two swapped text lines were compared above.
        for (size_t i = 3; i < first.size(); ++i) {
            if (i == 9 || i == 10)
                continue;
            if (logAxes) {
                // Only the last digits may move through the logarithms,
                // errors included.
                EXPECT_TRUE(SameUpToLastDigits(first[i], second[i])) << first[i] << " | " << second[i];
                continue;
            }
            EXPECT_EQ(first[i], second[i]) << i;
        }
        EXPECT_EQ(curveTable[1].symbol, 4);
        EXPECT_EQ(curveTable[1].style, 2);
        EXPECT_EQ(curveTable.nameCount, 2);
        EXPECT_EQ(curveTable[2].nameNumber, 2);
        EXPECT_EQ(config.curvesPerFile, 0);
    }
}

// A line pattern is a field of the curve header only when it is not solid:
// a plot without patterns writes the header it always has, an old header
// reads as solid, the patterns come back, an unknown name is solid.
TEST_F(GraphicFileTest, LinePatternOnlyWhenNotSolid)
{
    AddCurve({1, 2, 3}, {1, 4, 9}, false, false);
    AddCurve({1, 2, 3}, {2, 3, 4}, false, false);
    AddCurve({1, 2, 3}, {3, 2, 1}, false, false);
    AddCurve({1, 2, 3}, {0, 1, 0}, false, false);
    // Curve 1 keeps the solid default, so the four headers cover each pattern and the case without
    // a field.
    curveTable[2].pattern = static_cast<uint8_t>(LinePattern::Dashed);
    curveTable[3].pattern = static_cast<uint8_t>(LinePattern::Dotted);
    curveTable[4].pattern = static_cast<uint8_t>(LinePattern::DashDot);
    AutoscaleX();
    AutoscaleY();
    UpdateAxes();
    ASSERT_EQ(WriteGraphicFileTo("patterns.krv"), 0);
    std::vector<std::string> headers;
    for (const std::string& line : Lines(FileText("patterns.krv")))
        if (line.rfind("! CURVE", 0) == 0)
            headers.push_back(line);
    EXPECT_EQ(headers, (std::vector<std::string>{
                           "! CURVE = ON SYMBOL:LINE NAME-NR:1 ",
                           "! CURVE = ON SYMBOL:LINE NAME-NR:2 LINESTYLE:DASHED ",
                           "! CURVE = ON SYMBOL:LINE NAME-NR:3 LINESTYLE:DOTTED ",
                           "! CURVE = ON SYMBOL:LINE NAME-NR:4 LINESTYLE:DASHDOT ",
                       }));
    ClearAll();
    ASSERT_TRUE(ReadBack("patterns.krv"));
    ASSERT_EQ(curveTable.curveCount, 4);
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(curveTable[k].pattern, k - 1) << k;

    ClearAll();
    // Three headers in one file: no field, a field in small letters, and an unknown name, which
    // must not cost the curve its points or fail the read.
    WriteFile("old.krv", "! CURVE = ON SYMBOL:LINE NAME-NR:1\r\n1 2\r\n3 4\r\n"
                         "! CURVE = ON SYMBOL:LINE linestyle:dotted\r\n1 2\r\n3 4\r\n"
                         "! CURVE = ON SYMBOL:LINE LINESTYLE:WAVY\r\n1 2\r\n3 4\r\n");
    ASSERT_TRUE(ReadBack("old.krv"));
    ASSERT_EQ(curveTable.curveCount, 3);
    EXPECT_EQ(curveTable[1].pattern, 0);
    EXPECT_EQ(curveTable[2].pattern, static_cast<uint8_t>(LinePattern::Dotted));
    EXPECT_EQ(curveTable[3].pattern, 0);
}

// The legend is a keyword line only when it is shown; each corner comes
// back, a file without the line leaves it off, an unknown corner is off.
TEST_F(GraphicFileTest, LegendLineOnlyWhenShown)
{
    AddCurve({1, 2, 3}, {1, 4, 9}, false, false);
    AutoscaleX();
    AutoscaleY();
    UpdateAxes();
    ASSERT_EQ(WriteGraphicFileTo("none.krv"), 0);
    EXPECT_EQ(FileText("none.krv").find("LEGEND"), std::string::npos);
    // In the order of the corner numbers, which start at 1; hence the index corner - 1 below.
    const char* names[] = {"TOPRIGHT", "TOPLEFT", "BOTTOMRIGHT", "BOTTOMLEFT"};
    for (uint8_t corner = 1; corner <= 4; ++corner) {
        plot.legend = corner;
        ASSERT_EQ(WriteGraphicFileTo("legend.krv"), 0);
        const std::string text = FileText("legend.krv");
        // The line ends on both sides make this match the whole line, so TOPLEFT with anything
        // behind it would not pass.
        EXPECT_NE(text.find(std::string("\r\n! LEGEND = ") + names[corner - 1] + "\r\n"), std::string::npos);
        // Switched off before the read, so that the corner can only come from the file.
        plot.legend = 0;
        ASSERT_TRUE(ReadBack("legend.krv"));
        EXPECT_EQ(plot.legend, corner);
    }
    ClearAll();
    ASSERT_TRUE(ReadBack("none.krv"));
    EXPECT_EQ(plot.legend, 0);
    WriteFile("odd.krv", "! legend = topleft\r\n! CURVE = ON\r\n1 2\r\n3 4\r\n");
    ASSERT_TRUE(ReadBack("odd.krv"));
    EXPECT_EQ(plot.legend, 2);
    // The legend is still 2 from the file before. An unknown corner must switch it off, not leave
    // the old one, and the read still succeeds.
    WriteFile("bad.krv", "! LEGEND = MIDDLE\r\n! CURVE = ON\r\n1 2\r\n3 4\r\n");
    ASSERT_TRUE(ReadBack("bad.krv"));
    EXPECT_EQ(plot.legend, 0);
}

// A dragged legend is "AT x y" in the frame's parts and comes back to the
// same place; the next write is the same file. Only a well-formed place
// counts; anything else is no legend, and other keywords are skipped.
TEST_F(GraphicFileTest, DraggedLegendKeepsItsPlace)
{
    AddCurve({1, 2, 3}, {1, 4, 9}, false, false);
    AutoscaleX();
    AutoscaleY();
    UpdateAxes();
    plot.legend = kLegendFree;
    // The place is written with four decimals, so values with no more digits than that return
    // unchanged.
    plot.legendX = 0.65f;
    plot.legendY = 0.08f;
    ASSERT_EQ(WriteGraphicFileTo("free.krv"), 0);
    const std::string text = FileText("free.krv");
    EXPECT_NE(text.find("\r\n! LEGEND = AT 0.6500 0.0800\r\n"), std::string::npos) << text;
    ClearAll();
    ASSERT_TRUE(ReadBack("free.krv"));
    EXPECT_EQ(plot.legend, kLegendFree);
    EXPECT_FLOAT_EQ(plot.legendX, 0.65f);
    EXPECT_FLOAT_EQ(plot.legendY, 0.08f);
    ASSERT_EQ(WriteGraphicFileTo("again.krv"), 0);
    // The whole text can be compared because the fixed clock gives both files the same date and
    // time.
    EXPECT_EQ(FileText("again.krv"), text);

    // A corner written after a dragged place writes no position.
    plot.legend = 1;
    ASSERT_EQ(WriteGraphicFileTo("corner.krv"), 0);
    EXPECT_EQ(FileText("corner.krv").find(" AT "), std::string::npos);

    // AT must be a word of its own, in either case, followed by exactly two numbers that fit a
    // float; 1e39 does not, and "AT0.1" lacks the blank. Where no legend is expected, x and y are
    // unused.
    const struct {
        const char* value;
        uint8_t legend;
        float x, y;
    } cases[] = {
        {"at 0.25 1", kLegendFree, 0.25f, 1.0f},
        {"  AT   -0.5   1.5  ", kLegendFree, -0.5f, 1.5f}, // kept: the plot moves it onto the page
        {"AT 0.5", kLegendNone, 0, 0},
        {"AT 0.5 0.5 0.5", kLegendNone, 0, 0},
        {"AT x 0.5", kLegendNone, 0, 0},
        {"AT 1e39 0.5", kLegendNone, 0, 0},
        {"AT", kLegendNone, 0, 0},
        {"ATTOPLEFT", kLegendNone, 0, 0},
        {"AT0.1 0.2", kLegendNone, 0, 0},
    };
    for (const auto& c : cases) {
        // The unknown keyword and the curve come after the legend line, so each row also shows
        // that a bad place does not stop the reader.
        WriteFile("case.krv",
                  std::string("! LEGEND = ") + c.value + "\r\n! FUTURE = 1 2\r\n! CURVE = ON\r\n1 2\r\n3 4\r\n");
        ASSERT_TRUE(ReadBack("case.krv")) << c.value;
        EXPECT_EQ(plot.legend, c.legend) << c.value;
        if (c.legend == kLegendFree) {
            EXPECT_FLOAT_EQ(plot.legendX, c.x) << c.value;
            EXPECT_FLOAT_EQ(plot.legendY, c.y) << c.value;
        }
        // The table is not cleared between rows; a count of 1 shows that each read replaces the
        // curves of the one before.
        EXPECT_EQ(curveTable.curveCount, 1) << c.value;
    }
}

// A small value with an error larger than itself has a large log error;
// it still goes out as a finite real error and every point comes back.
TEST_F(GraphicFileTest, LargeLogErrorsComeBack)
{
    // By the writer's formula an error of 0.5 at y = 0.001 is stored as 0.5 x 0.30103 / 0.001,
    // about 150.5. Going back, 10^-3 x 150.5 / 0.30103 gives 0.5 again, although 10 to the power
    // of the stored error alone would not fit a float.
    AddCurve({1, 2, 3}, {0.001f, 0.002f, 1.0f}, false, true);
    SetLogScale(Axis::Y);
    AutoscaleX();
    AutoscaleY();
    UpdateAxes();
    ASSERT_EQ(WriteGraphicFileTo("large.krv"), 0);
    // The range may overflow (it is then taken from the data); the points may not.
    const std::string text = FileText("large.krv");
    // The search begins at the curve header and so leaves out the axis lines above it.
    EXPECT_EQ(text.find("INF", text.find("! CURVE")), std::string::npos);
    ClearAll();
    const ReadResult result = ReadBack("large.krv");
    ASSERT_TRUE(result) << result.text;
    ASSERT_EQ(curveTable.curveCount, 1);
    ASSERT_EQ(curveTable[1].count, 3);
    // Back to linear values, so that the points can be compared with the numbers put in at the
    // start.
    SetLinearScale(Axis::Y);
    const float y[] = {0.001f, 0.002f, 1.0f};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NEAR(curveTable[1].y[i], y[i - 1], 1e-5f * y[i - 1]) << i;
        EXPECT_NEAR(curveTable[1].yError[i], 0.5f, 1e-5f) << i;
    }
}

TEST_F(GraphicFileTest, ReaderRules)
{
    // The file mixes "\n" with "\r\n", capitals with small letters, and blanks around the "!" and
    // "=", all of which the reader must accept.
    WriteFile("rules.krv",
              "Kurvo graphicfile\r\n"
              "!   x-axis= 1 2 log\n"
              "! GRID = on off\r\n"
              "  ! caption =   Titel  \r\n"
              "! TEXT = lch 0.1 0.2 3 Kurven\r\n"
              "! TEXT = CCV 0.3 0.4 zweite\r\n"
              "! TEXT = r x 0.5\r\n"                // one number: no text
              "! TEXT = lbh 1e39 0.5 unendlich\r\n" // beyond the single range: no text
              "! NAME = eins\r\n"
              "! CURVE = OFF SYMBOL:TIMES SYMBOLSIZE:101 NAME-NR:200 ERRORCOUNT:-2\r\n"
              "1 2\r\nKommentar\r\n2 3\r\n-1 4\r\n"
              "! curve = symbol:triangleleft y-errorbar:off errorcount:4 symbolsize:9\r\n"
              "1 1 0.5\r\n0 2\r\n3 3 0.1\r\n");
    const ReadResult result = ReadBack("rules.krv");
    ASSERT_TRUE(result) << result.text;
    EXPECT_TRUE(plot.x.log);
    EXPECT_FALSE(plot.grid); // OFF stands behind ON
    EXPECT_EQ(plot.caption.Str(), "Titel");
    // Four TEXT lines, but the two without a usable position are dropped without failing the read.
    // The later text stands first in the list.
    ASSERT_EQ(plot.freeTexts.size(), 2u);
    const FreeText& second = plot.freeTexts[0];
    const FreeText& first = plot.freeTexts[1];
    // Only the first two numbers are the position; the 3 behind them already belongs to the text.
    EXPECT_EQ(first.text.Str(), "3 Kurven");
    EXPECT_EQ(first.hJustify, 0);
    EXPECT_EQ(first.vJustify, 1);
    EXPECT_EQ(first.direction, 0);
    EXPECT_FLOAT_EQ(first.relY, 0.2f);
    EXPECT_EQ(second.hJustify, 1);
    EXPECT_EQ(second.vJustify, 1);
    EXPECT_EQ(second.direction, 1);
    ASSERT_EQ(curveTable.curveCount, 2);
    const Curve& a = curveTable[1];
    EXPECT_FALSE(a.shown);
    // A symbol name in the header sets the style to 2 as well as the symbol number.
    EXPECT_EQ(a.style, 2);
    EXPECT_EQ(a.symbol, 8);
    // A size of 101 is not accepted and leaves the default of 3. In the same way NAME-NR:200 falls
    // back to the only name there is, and ERRORCOUNT:-2 gives 1.
    EXPECT_EQ(a.symbolSize, 3);
    EXPECT_EQ(a.nameNumber, 1);
    EXPECT_EQ(a.errorBarStep, 1);
    // The comment line between the points is skipped and does not end the curve.
    EXPECT_EQ(a.count, 3);
    // Log axis: values as logarithms, -45 for what is not positive.
    EXPECT_FLOAT_EQ(a.x[1], 0.0f);
    EXPECT_FLOAT_EQ(a.x[2], 0.30103f);
    EXPECT_EQ(a.x[3], -45.0f);
    const Curve& b = curveTable[2];
    // A header with neither ON nor OFF shows the curve.
    EXPECT_TRUE(b.shown);
    EXPECT_EQ(b.symbol, 4);
    EXPECT_EQ(b.style, 2);
    EXPECT_EQ(b.symbolSize, 9);
    // The Y-ERRORBAR field announces a third column. OFF only hides the bars; the errors are still
    // read and kept.
    EXPECT_TRUE(b.hasYError);
    EXPECT_FALSE(b.showYError);
    EXPECT_EQ(b.errorBarStep, 4);
    // The line "0 2" lacks the announced error and is dropped, which leaves two of three points.
    EXPECT_EQ(b.count, 2);
    EXPECT_EQ(curveTable.nameCount, 1);
    EXPECT_EQ(curveTable.names[1], "eins");
}

TEST_F(GraphicFileTest, RangesFromTheFileOrFromTheData)
{
    // The X range has no LIN or LOG behind it and still counts.
    WriteFile("range.krv", "! Y-AXIS = 5 1 LIN\r\n! X-AXIS = 10 20\r\n! CURVE = ON\r\n1 2\r\n3 4\r\n");
    baseName = "range";
    config.extension = "krv";
    ASSERT_TRUE(ReadBack("range.krv"));
    EXPECT_EQ(plot.x.min, 10.0f);
    EXPECT_EQ(plot.x.max, 20.0f);
    // An inverted Y range is no range: the data decide.
    EXPECT_LE(plot.y.min, 2.0f);
    EXPECT_GE(plot.y.max, 4.0f);
    // Without a NAME line the entry is built from baseName and the extension, which is why both
    // were set before the read.
    EXPECT_EQ(curveTable.names[1], "range.krv");

    // Limits beyond the single range are no range either.
    WriteFile("huge.krv", "! X-AXIS = -1e39 20 LIN\r\n! Y-AXIS = 1 1e39 LOG\r\n! CURVE = ON\r\n1 2\r\n3 4\r\n");
    ASSERT_TRUE(ReadBack("huge.krv"));
    EXPECT_TRUE(std::isfinite(plot.x.min));
    // The upper limit of 20 would have been usable, but one bad limit discards the pair, and the
    // range ends at the data, whose largest x is 3.
    EXPECT_LE(plot.x.max, 3.0f);
    // The LOG word still counts although its limits do not.
    EXPECT_TRUE(plot.y.log);
    EXPECT_TRUE(std::isfinite(plot.y.max));
    EXPECT_LE(plot.y.max, 0.61f); // log10 4 and a little room
}

// One unreadable file: a label for the messages, the content, and the code the reader must return.
// The content is a std::string because the large ones are put together at run time.
struct BadGraphic {
    const char* what;
    std::string text;
    int code;
};

TEST_F(GraphicFileTest, FailuresLeaveAnEmptyTable)
{
    // Each large text exceeds its limit by one: 129 curves or names against 128, and 16384 points
    // against 16383.
    std::string blocks;
    for (int i = 0; i < 129; ++i)
        blocks += "! CURVE = ON\r\n1 2\r\n3 4\r\n";
    std::string names;
    for (int i = 0; i < 129; ++i)
        names += "! NAME = n\r\n";
    std::string many = "! CURVE = ON\r\n";
    for (int i = 0; i < 16384; ++i)
        many += "1 2\r\n";
    // Code 1 covers both a curve with too few points and a file with no curve at all. In the first
    // row the sound second curve does not save the read. 1e4000 is too large even for a double and
    // gives 9 instead of a dropped line.
    const BadGraphic cases[] = {
        {"single point", "! CURVE = ON\r\n1 2\r\n! CURVE = ON\r\n1 2\r\n3 4\r\n", 1},
        {"no curve", "Kurvo graphicfile\r\n! GRID = ON\r\n", 1},
        {"no ! lines", "1 2\r\n3 4\r\n", 1},
        {"empty", "", 1},
        {"too many points", many, 2},
        {"too many curves", blocks, 3},
        {"too many names", names + "! CURVE = ON\r\n1 2\r\n3 4\r\n", 3},
        {"not finite", "! CURVE = ON\r\n1 2\r\n3 1e4000\r\n", 9},
    };
    for (const BadGraphic& c : cases) {
        ResetDataWorld();
        // A curve is present before each read, so that a count of 0 proves the failed read removed
        // the old data as well as its own partial curves.
        AddCurve({1, 2}, {3, 4}, false, false);
        WriteFile("bad.krv", c.text);
        const ReadResult result = ReadBack("bad.krv");
        EXPECT_FALSE(result) << c.what;
        EXPECT_EQ(result.code, c.code) << c.what;
        EXPECT_EQ(curveTable.curveCount, 0) << c.what;
        EXPECT_EQ(curveTable.nameCount, 0) << c.what;
    }
}

TEST_F(GraphicFileTest, DiscardAfterOddNameNumbers)
{
    // Curves with name numbers 2, 1 and 9 against two entries: newest and older names are mixed,
    // and one number has no entry.
    WriteFile("odd.krv", "! NAME = a\r\n! NAME = b\r\n"
                         "! CURVE = NAME-NR:2\r\n1 1\r\n2 2\r\n"
                         "! CURVE = NAME-NR:1\r\n1 3\r\n2 4\r\n"
                         "! CURVE = NAME-NR:9\r\n1 5\r\n2 6\r\n");
    ASSERT_TRUE(ReadBack("odd.krv"));
    EXPECT_EQ(curveTable[3].nameNumber, 2); // no entry 9: the newest one
    // Curves 1 and 3 both carry name 2 and go together. The middle curve moves to slot 1 and is
    // recognised by its first y value of 3; the slots behind it must be empty.
    EXPECT_TRUE(DiscardLastFileData());
    ASSERT_EQ(curveTable.curveCount, 1);
    EXPECT_EQ(curveTable[1].y[1], 3.0f);
    EXPECT_TRUE(curveTable[2].x.empty());
    EXPECT_TRUE(DiscardLastFileData());
    EXPECT_EQ(curveTable.curveCount, 0);
}

TEST_F(GraphicFileTest, AFailedWriteKeepsTheOldFile)
{
    AddCurve({1, 2}, {3, 4}, false, false);
    WriteFile("keep.krv", "old");
    // On Linux /dev/full can be opened, but each write to it fails for lack of space, so this
    // reaches the error while writing and not the one while opening.
    EXPECT_EQ(WriteGraphicFileTo("/dev/full"), 101);
    EXPECT_NE(WriteGraphicFileTo((ScratchDir() / "no/such/dir/x.krv").string()), 0);
    // A directory stands under the target name, so the file cannot be put in its place.
    std::filesystem::create_directories(ScratchDir() / "adir.krv");
    EXPECT_NE(WriteGraphicFileTo((ScratchDir() / "adir.krv").string()), 0);
    EXPECT_EQ(FileText("keep.krv"), "old");
    // After the failures an ordinary write must still work and replace the old content; the 17
    // characters compared below are the title line.
    ASSERT_EQ(WriteGraphicFileTo("keep.krv"), 0);
    EXPECT_EQ(FileText("keep.krv").substr(0, 17), "Kurvo graphicfile");
    // rfind with position 0 only tests the start of the name. Neither the refused writes nor the
    // good one may leave a temporary here.
    for (const auto& entry : std::filesystem::directory_iterator(ScratchDir()))
        EXPECT_NE(entry.path().filename().string().rfind(".kurvo-", 0), 0u) << entry.path();
}

} // namespace

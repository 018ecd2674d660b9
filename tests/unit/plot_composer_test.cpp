// The plot composer on the recording device: layout formulas, call order
// against short golden logs, and pictures drawn two ways that must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "plot/device.h"
#include "plot_fixture.h"
#include "recording_device.h"

namespace {

class Composer : public ::testing::Test {
protected:
    void SetUp() override { ResetPlotWorld(); }
};

std::vector<std::string> Only(const std::vector<std::string>& lines, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0)
            out.push_back(l);
    return out;
}

std::string LastLabel(const AxisTicks& t)
{
    return TickLabel(static_cast<float>(t.firstTick + (t.tickCount - 1) * kTickSteps[t.stepIndex]), t.decimals);
}

// Compares with tests/golden/<name>; KURVO_REGENERATE_GOLDEN=1 rewrites it.
void ExpectGolden(const std::string& name, const std::string& text)
{
    const std::string path = std::string(KURVO_SOURCE_DIR) + "/tests/golden/" + name;
    if (std::getenv("KURVO_REGENERATE_GOLDEN")) {
        std::ofstream(path) << text;
        return;
    }
    std::ifstream in(path);
    ASSERT_TRUE(in) << "missing golden " << path;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(text, expected.str()) << "golden " << name;
}

TEST_F(Composer, WholeSceneInOrder)
{
    AddCurve({0.0f, 1.0f, 2.0f}, {0.0f, 2.0f, 1.0f});
    plot.x.min = 0.0f;
    plot.x.max = 2.0f;
    plot.y.min = 0.0f;
    plot.y.max = 2.0f;
    plot.grid = true;
    plot.x.text = "Zeit";
    plot.y.text = "Weg";
    plot.caption = "Messung";
    FreeText t;
    t.text = "Peak";
    t.relX = 0.5f;
    t.relY = 0.25f;
    t.hJustify = 1;
    t.vJustify = 2;
    plot.freeTexts.push_back(t);
    UpdateAxes();
    RecordingDevice device(320.0f, 200.0f);
    Compose(device, CurrentScene(), 0, 1.0f);
    ExpectGolden("plot_scene.log", device.Text());
}

TEST_F(Composer, LayoutFormulas)
{
    plot.y.min = -1000.0f;
    plot.y.max = 10.0f;
    UpdateAxes();
    RecordingDevice device(640.0f, 400.0f);
    const PlotFrame f = Compose(device, CurrentScene(), 0, 2.0f);
    EXPECT_EQ(f.H, 16.0f);
    EXPECT_EQ(f.W, 16.0f);
    // The widest Y label makes the room, not the top one.
    const std::string top = LastLabel(plot.y.ticks);
    size_t widest = 0;
    for (int i = 0; i < plot.y.ticks.tickCount; ++i)
        widest = std::max(widest,
                          TickLabel(static_cast<float>(plot.y.ticks.firstTick + i * kTickSteps[plot.y.ticks.stepIndex]),
                                    plot.y.ticks.decimals)
                              .size());
    EXPECT_LT(top.size(), widest);
    EXPECT_FLOAT_EQ(f.left, 16.0f * widest + 2.1f * 16.0f + 1.2f * 16.0f);
    EXPECT_EQ(LastLabel(plot.x.ticks), "1.0");
    EXPECT_FLOAT_EQ(f.right, 640.0f - 16.0f * 3.0f / 2.0f);
    EXPECT_FLOAT_EQ(f.top, 8.0f); // no caption: H / 2
    EXPECT_FLOAT_EQ(f.bottom, 400.0f - 4.6f * 16.0f);

    plot.caption = "C";
    EXPECT_FLOAT_EQ(Compose(device, CurrentScene(), 0, 2.0f).top, 1.7f * 16.0f);
}

TEST_F(Composer, LineSegmentsOutsideTheYRangeAreClippedAtTheFrame)
{
    const int k = AddCurve({1.0f, 2.0f, 3.0f, 4.0f, 5.0f}, {1.0f, 2.0f, 9.0f, 2.0f, 1.0f});
    plot.x.min = 0.0f;
    plot.x.max = 6.0f;
    plot.y.min = 0.0f;
    plot.y.max = 5.0f;
    UpdateAxes();
    RecordingDevice device(600.0f, 500.0f);
    const PlotFrame frame = Compose(device, CurrentScene(), 0, 1.0f);
    device.lines.clear();
    DrawCurve(device, CurrentScene(), frame, k);
    ExpectGolden("plot_line_clipped.log", device.Text());
}

// A pattern walks along the polyline in hundredths of the frame height and
// goes on across a corner: the recorded dashes, as stretches of the path
// (a dash cut by the corner joined again), are exactly the pattern's "on"
// stretches; solid stays one line per segment.
TEST_F(Composer, LinePatternsAreDashesOfTheFrameHeight)
{
    const int k = AddCurve({0.0f, 5.0f, 10.0f}, {0.0f, 0.0f, 10.0f});
    plot.x.min = 0.0f;
    plot.x.max = 10.0f;
    plot.y.min = 0.0f;
    plot.y.max = 10.0f;
    UpdateAxes();
    struct Case {
        LinePattern pattern;
        std::vector<float> onOff; // in hundredths of the frame height
    };
    const Case cases[] = {
        {LinePattern::Dashed, {3.0f, 2.0f}},
        {LinePattern::Dotted, {0.4f, 1.6f}},
        {LinePattern::DashDot, {3.0f, 1.5f, 0.4f, 1.5f}},
    };
    for (const Case& c : cases) {
        curveTable[k].pattern = static_cast<uint8_t>(c.pattern);
        RecordingDevice device(600.0f, 500.0f);
        const PlotFrame frame = Compose(device, CurrentScene(), 0, 1.0f);
        const float unit = (frame.bottom - frame.top) / 100.0f;
        const float x0 = MapX(frame, 0.0f), xc = MapX(frame, 5.0f), y0 = MapY(frame, 0.0f);
        const float run = xc - x0;
        const float total = run + std::hypot(MapX(frame, 10.0f) - xc, MapY(frame, 10.0f) - y0);
        // A point of the path as its distance from the start.
        auto along = [&](float x, float y) {
            return x <= xc + 0.01f && std::fabs(y - y0) < 0.02f ? x - x0 : run + std::hypot(x - xc, y - y0);
        };
        device.lines.clear();
        device.logQueries = false;
        DrawCurve(device, CurrentScene(), frame, k);
        std::vector<std::pair<float, float>> drawn;
        for (const std::string& l : Only(device.lines, "Line ")) {
            float v[4];
            ASSERT_EQ(std::sscanf(l.c_str(), "Line %f %f %f %f", &v[0], &v[1], &v[2], &v[3]), 4) << l;
            const float from = along(v[0], v[1]), to = along(v[2], v[3]);
            if (!drawn.empty() && std::fabs(drawn.back().second - from) < 0.02f)
                drawn.back().second = to;
            else
                drawn.emplace_back(from, to);
        }
        std::vector<std::pair<float, float>> expected;
        float at = 0.0f;
        for (size_t i = 0; at < total; ++i) {
            const float length = c.onOff[i % c.onOff.size()] * unit;
            if (i % 2 == 0)
                expected.emplace_back(at, std::min(at + length, total));
            at += length;
        }
        ASSERT_EQ(drawn.size(), expected.size()) << static_cast<int>(c.pattern);
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_NEAR(drawn[i].first, expected[i].first, 0.05f) << i;
            EXPECT_NEAR(drawn[i].second, expected[i].second, 0.05f) << i;
        }
    }
    curveTable[k].pattern = 0;
    RecordingDevice solid(600.0f, 500.0f);
    const PlotFrame frame = Compose(solid, CurrentScene(), 0, 1.0f);
    solid.lines.clear();
    solid.logQueries = false;
    DrawCurve(solid, CurrentScene(), frame, k);
    EXPECT_EQ(Only(solid.lines, "Line ").size(), 2u);
}

// The legend: in each corner a box inside the frame, one row per shown
// curve in table order with its name (numbered where curves share it) and
// its sample in the curve's colour; "aus" draws nothing more.
TEST_F(Composer, LegendListsTheShownCurvesInTheChosenCorner)
{
    AddCurve({1.0f, 2.0f}, {1.0f, 2.0f});
    AddCurve({1.0f, 2.0f}, {2.0f, 1.0f});
    AddCurve({1.0f, 2.0f}, {1.5f, 1.5f});
    AddCurve({1.0f, 2.0f}, {1.0f, 1.0f});
    curveTable.nameCount = 2;
    curveTable.names[1] = "Probe";
    curveTable.names[2] = "Fit";
    curveTable[1].pattern = static_cast<uint8_t>(LinePattern::Dashed);
    curveTable[2].style = static_cast<uint8_t>(CurveStyle::Symbols);
    curveTable[2].symbol = 7;
    curveTable[3].style = static_cast<uint8_t>(CurveStyle::Points);
    curveTable[3].nameNumber = 2;
    curveTable[4].shown = false;
    AutoscaleX();
    AutoscaleY();
    UpdateAxes();

    RecordingDevice off(600.0f, 500.0f);
    off.logQueries = false;
    Compose(off, CurrentScene(), 0, 1.0f);
    for (uint8_t corner = 1; corner <= 4; ++corner) {
        plot.legend = corner;
        RecordingDevice device(600.0f, 500.0f);
        device.logQueries = false;
        const PlotFrame f = Compose(device, CurrentScene(), 0, 1.0f);
        ASSERT_GT(device.lines.size(), off.lines.size());
        const std::vector<std::string> texts = Only(device.lines, "OutTextXY");
        std::vector<std::string> names;
        for (const std::string& t : texts)
            if (t.find("\"Probe") != std::string::npos || t.find("\"Fit") != std::string::npos)
                names.push_back(t.substr(t.find('"')));
        EXPECT_EQ(names, (std::vector<std::string>{"\"Probe 1\"", "\"Probe 2\"", "\"Fit\""})) << +corner;
        const std::vector<std::string> boxes = Only(device.lines, "Rectangle");
        ASSERT_FALSE(boxes.empty());
        float x1, y1, x2, y2;
        ASSERT_EQ(std::sscanf(boxes.back().c_str(), "Rectangle %f %f %f %f", &x1, &y1, &x2, &y2), 4);
        EXPECT_GT(x1, f.left);
        EXPECT_LT(x2, f.right);
        EXPECT_GT(y1, f.top);
        EXPECT_LT(y2, f.bottom);
        const bool right = corner == 1 || corner == 3, top = corner == 1 || corner == 2;
        EXPECT_EQ(right, f.right - x2 < x1 - f.left) << +corner;
        EXPECT_EQ(top, y1 - f.top < f.bottom - y2) << +corner;
        // The samples: a dashed stretch (several lines), the star's four
        // strokes, a point; each in its curve's colour.
        const std::string legendText = device.Text().substr(device.Text().rfind(boxes.back()));
        EXPECT_NE(legendText.find("PutPixel"), std::string::npos);
        EXPECT_NE(legendText.find("SetColor " + std::to_string(config.colours[ColCurve1])), std::string::npos);
        EXPECT_NE(legendText.find("SetColor " + std::to_string(config.colours[ColCurve1 + 2])), std::string::npos);
        EXPECT_GE(Only(std::vector<std::string>(device.lines.end() - static_cast<long>(std::count(
                                                                         legendText.begin(), legendText.end(), '\n')),
                                                device.lines.end()),
                       "Line ")
                      .size(),
                  2u + static_cast<size_t>(kSymbolShapes[7].count));
    }
    plot.legend = 0;
    RecordingDevice again(600.0f, 500.0f);
    again.logQueries = false;
    Compose(again, CurrentScene(), 0, 1.0f);
    EXPECT_EQ(again.lines, off.lines);
}

// A dragged legend: its box's top-left corner where the frame's parts put
// it, the place PlaceLegend reports; a place that would take it off the page
// moves it back onto it, and a line sample beside the frame is still drawn.
TEST_F(Composer, DraggedLegendLiesWhereItWasPutAndStaysOnThePage)
{
    AddCurve({1.0f, 2.0f}, {1.0f, 2.0f});
    curveTable.nameCount = 1;
    curveTable.names[1] = "Probe";
    curveTable[1].pattern = static_cast<uint8_t>(LinePattern::Dashed);
    AutoscaleX();
    AutoscaleY();
    UpdateAxes();
    plot.legend = kLegendFree;
    // Where each edge is expected: at the frame's part, or pushed against
    // the page's low or high edge.
    enum class At { Part, PageLow, PageHigh };
    const struct {
        float x, y;
        At ax, ay;
    } cases[] = {
        {0.25f, 0.5f, At::Part, At::Part},
        {0.0f, 0.0f, At::Part, At::Part},
        {1.0f, 1.0f, At::PageHigh, At::Part}, // below the frame: its sample must not be cut away
        {-3.0f, 5.0f, At::PageLow, At::PageHigh},
    };
    auto expectAt = [](At at, float low, float high, float part, float page, float frameLow, float frameHigh) {
        switch (at) {
        case At::Part: EXPECT_NEAR(low, frameLow + (frameHigh - frameLow) * part, 0.01f); break;
        case At::PageLow: EXPECT_NEAR(low, 0.0f, 0.01f); break;
        case At::PageHigh: EXPECT_NEAR(high, page, 0.01f); break;
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y));
        plot.legendX = c.x;
        plot.legendY = c.y;
        RecordingDevice device(600.0f, 500.0f);
        device.logQueries = false;
        const PlotFrame f = Compose(device, CurrentScene(), 0, 1.0f);
        const LegendBox box = PlaceLegend(device, CurrentScene(), f, 0, 1.0f);
        ASSERT_TRUE(box.shown);
        const std::vector<std::string> boxes = Only(device.lines, "Rectangle");
        ASSERT_FALSE(boxes.empty());
        float x1, y1, x2, y2;
        ASSERT_EQ(std::sscanf(boxes.back().c_str(), "Rectangle %f %f %f %f", &x1, &y1, &x2, &y2), 4);
        EXPECT_NEAR(x1, box.left, 0.01f);
        EXPECT_NEAR(y1, box.top, 0.01f);
        EXPECT_NEAR(x2 - x1, box.width, 0.01f);
        EXPECT_NEAR(y2 - y1, box.height, 0.01f);
        EXPECT_GE(x1, 0.0f);
        EXPECT_GE(y1, 0.0f);
        EXPECT_LE(x2, 600.0f);
        EXPECT_LE(y2, 500.0f);
        expectAt(c.ax, x1, x2, c.x, 600.0f, f.left, f.right);
        expectAt(c.ay, y1, y2, c.y, 500.0f, f.top, f.bottom);
        // The dashed sample: several strokes on the row's middle, inside the box.
        const std::string tail = device.Text().substr(device.Text().rfind(boxes.back()));
        int strokes = 0;
        std::istringstream rows(tail);
        for (std::string row; std::getline(rows, row);) {
            float a, b, cx, d;
            if (std::sscanf(row.c_str(), "Line %f %f %f %f", &a, &b, &cx, &d) == 4 && b == d && b > y1 && b < y2 &&
                a >= x1 && cx <= x2)
                ++strokes;
        }
        EXPECT_GE(strokes, 2);
    }
}

TEST_F(Composer, PointsAndSymbols)
{
    const int k = AddCurve({1.0f, 2.0f, 3.0f}, {1.0f, 7.0f, 3.0f});
    plot.x.min = 0.0f;
    plot.x.max = 4.0f;
    plot.y.min = 0.0f;
    plot.y.max = 4.0f;
    UpdateAxes();
    RecordingDevice device(600.0f, 500.0f);
    const PlotFrame frame = Compose(device, CurrentScene(), 0, 1.0f);

    curveTable[k].style = static_cast<uint8_t>(CurveStyle::Points);
    device.lines.clear();
    DrawCurve(device, CurrentScene(), frame, k);
    EXPECT_EQ(Only(device.lines, "PutPixel").size(), 2u);

    curveTable[k].style = static_cast<uint8_t>(CurveStyle::Symbols);
    curveTable[k].symbol = 3;
    curveTable[k].symbolSize = 5;
    device.lines.clear();
    DrawCurve(device, CurrentScene(), frame, k);
    ExpectGolden("plot_symbols.log", device.Text());

    // Size 0: zero-length lines at the unrounded point.
    curveTable[k].symbolSize = 0;
    curveTable[k].symbol = 0;
    device.lines.clear();
    DrawCurve(device, CurrentScene(), frame, k);
    const auto lines = Only(device.lines, "Line");
    ASSERT_EQ(lines.size(), 4u);
    const PlotFrame& f = frame;
    const std::string x = RecordingDevice::Num(MapX(f, 1.0f)), y = RecordingDevice::Num(MapY(f, 1.0f));
    EXPECT_EQ(lines[0], "Line " + x + " " + y + " " + x + " " + y);
}

TEST_F(Composer, ErrorBarsAtEveryThirdPointOfTheCurve)
{
    std::vector<float> x, y, e;
    for (int i = 1; i <= 10; ++i) {
        x.push_back(static_cast<float>(i));
        y.push_back(5.0f);
        e.push_back(0.5f);
    }
    const int k = AddCurve(x, y, {}, e);
    curveTable[k].errorBarStep = 3;
    curveTable[k].style = static_cast<uint8_t>(CurveStyle::Points);
    plot.x.min = 2.0f;
    plot.x.max = 10.0f;
    plot.y.min = 0.0f;
    plot.y.max = 10.0f;
    UpdateAxes();
    ASSERT_EQ(curveTable[k].first, 2);
    RecordingDevice device(600.0f, 500.0f);
    const PlotFrame frame = Compose(device, CurrentScene(), 0, 1.0f);
    device.lines.clear();
    DrawCurve(device, CurrentScene(), frame, k);
    // Points 3, 6 and 9, three lines each; caps of 35 symbol units.
    const auto lines = Only(device.lines, "Line");
    ASSERT_EQ(lines.size(), 9u);
    const PlotFrame& f = frame;
    const float cap = 35.0f * 3.0f * (f.bottom - f.top) / 10000.0f;
    const float px = MapX(f, 3.0f);
    EXPECT_EQ(lines[1], "Line " + RecordingDevice::Num(px - cap) + " " + RecordingDevice::Num(MapY(f, 5.5f)) + " " +
                            RecordingDevice::Num(px + cap) + " " + RecordingDevice::Num(MapY(f, 5.5f)));
}

TEST_F(Composer, MinorTicksOnALogAxis)
{
    AddCurve({0.01f, 1000.0f}, {1.0f, 2.0f});
    SetLogScale(Axis::X);
    AutoscaleX();
    plot.x.min = -2.0f;
    plot.x.max = 3.0f;
    UpdateAxes();
    RecordingDevice device(600.0f, 500.0f);
    const PlotFrame frame = Compose(device, CurrentScene(), 0, 1.0f);
    const float bottom = frame.bottom;
    const std::string minorEnd = RecordingDevice::Num(bottom + 0.6f * frame.H);
    int minor = 0;
    for (const std::string& l : Only(device.lines, "Line"))
        if (l.size() > minorEnd.size() && l.compare(l.size() - minorEnd.size(), minorEnd.size(), minorEnd) == 0)
            ++minor;
    EXPECT_EQ(minor, 5 * 8); // decades -2 .. 2, nothing beyond the limits
}

// The whole plot equals the plot without curves followed by each curve alone.
TEST_F(Composer, CurvesDrawnAloneMatchTheComposedPlot)
{
    AddCurve({1.0f, 2.0f, 3.0f}, {1.0f, 3.0f, 2.0f}, {0.1f, 0.2f, 0.3f}, {0.5f, 0.5f, 0.5f});
    const int k2 = AddCurve({0.5f, 1.5f, 2.5f}, {2.0f, 2.5f, 0.5f});
    curveTable[k2].style = static_cast<uint8_t>(CurveStyle::Symbols);
    curveTable[k2].symbol = 7;
    AutoscaleX();
    AutoscaleY();
    UpdateAxes();
    RecordingDevice whole, parts;
    Compose(whole, CurrentScene(), 0, 1.0f);
    curveTable[1].shown = curveTable[2].shown = false;
    const PlotFrame frame = Compose(parts, CurrentScene(), 0, 1.0f);
    curveTable[1].shown = curveTable[2].shown = true;
    // The exponent labels come last, over the curves.
    const auto labels = std::find_if(parts.lines.rbegin(), parts.lines.rend(),
                                     [](const std::string& l) { return l.rfind("SetColor", 0) == 0; })
                            .base() -
                        1;
    const std::vector<std::string> tail(labels, parts.lines.end());
    parts.lines.erase(labels, parts.lines.end());
    DrawCurve(parts, CurrentScene(), frame, 1);
    DrawCurve(parts, CurrentScene(), frame, 2);
    parts.lines.insert(parts.lines.end(), tail.begin(), tail.end());
    EXPECT_EQ(whole.lines, parts.lines);
}

// A negative error swaps the ends of each bar: the same lines, reversed.
TEST_F(Composer, NegativeErrorsDrawTheSameBars)
{
    auto bars = [](float sign) {
        ResetPlotWorld();
        const int k = AddCurve({1.0f, 2.0f}, {1.0f, 2.0f}, {0.25f * sign, 0.5f * sign}, {0.5f * sign, 0.25f * sign});
        plot.x.min = 0.0f;
        plot.x.max = 3.0f;
        plot.y.min = 0.0f;
        plot.y.max = 3.0f;
        UpdateAxes();
        RecordingDevice device;
        const PlotFrame frame = Compose(device, CurrentScene(), 0, 1.0f);
        device.lines.clear();
        curveTable[k].style = static_cast<uint8_t>(CurveStyle::Points);
        DrawCurve(device, CurrentScene(), frame, k);
        std::vector<std::string> segments;
        for (const std::string& l : Only(device.lines, "Line")) {
            std::istringstream in(l.substr(5));
            std::string a, b, c, d;
            in >> a >> b >> c >> d;
            segments.push_back(std::min(a + " " + b, c + " " + d) + " " + std::max(a + " " + b, c + " " + d));
        }
        std::sort(segments.begin(), segments.end());
        return segments;
    };
    EXPECT_EQ(bars(1.0f), bars(-1.0f));
}

// Values a damaged file may hold: no segment or dot touches them.
TEST_F(Composer, ValuesThatAreNotFiniteAreNotDrawn)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const int k = AddCurve({1.0f, nan, 3.0f, 4.0f, 5.0f}, {1.0f, 2.0f, inf, 2.0f, nan});
    AutoscaleX();
    AutoscaleY();
    UpdateAxes();
    RecordingDevice device;
    const PlotFrame frame = Compose(device, CurrentScene(), 0, 1.0f);
    for (const uint8_t style : {0, 1, 2}) {
        curveTable[k].style = style;
        device.lines.clear();
        DrawCurve(device, CurrentScene(), frame, k);
        for (const std::string& l : device.lines)
            EXPECT_EQ(l.find("nan"), std::string::npos) << l;
        for (const std::string& l : device.lines)
            EXPECT_EQ(l.find("inf"), std::string::npos) << l;
    }
}

TEST_F(Composer, MapsValuesOntoTheFrame)
{
    plot.x.min = 10.0f;
    plot.x.max = 20.0f;
    plot.y.min = -1.0f;
    plot.y.max = 1.0f;
    PlotFrame f;
    f.left = 100.0f;
    f.right = 300.0f;
    f.top = 50.0f;
    f.bottom = 250.0f;
    EXPECT_FLOAT_EQ(MapX(f, 15.0f), 200.0f);
    EXPECT_FLOAT_EQ(MapY(f, 1.0f), 50.0f);
    EXPECT_FLOAT_EQ(MapY(f, -1.0f), 250.0f);
}

} // namespace

namespace {

// {x1, y1, x2, y2} of every Line of a log.
std::vector<std::array<float, 4>> Segments(const std::vector<std::string>& lines)
{
    std::vector<std::array<float, 4>> out;
    for (const std::string& l : Only(lines, "Line ")) {
        std::istringstream in(l.substr(5));
        std::array<float, 4> s{};
        in >> s[0] >> s[1] >> s[2] >> s[3];
        out.push_back(s);
    }
    return out;
}

} // namespace

// With a range set by hand, every line, bar and symbol stays inside the
// frame, and the lines run up to it instead of stopping short.
TEST_F(Composer, CurvesAreClippedAtAllFourSidesOfTheFrame)
{
    const int line = AddCurve({-1.0f, 1.0f, 2.0f, 3.0f, 6.0f}, {1.0f, 8.0f, 2.0f, -3.0f, 2.0f});
    const int marks = AddCurve({0.05f, 2.5f, 4.95f}, {0.05f, 4.97f, 2.0f}, {0.5f, 0.5f, 0.5f}, {1.0f, 1.0f, 1.0f});
    curveTable[marks].style = static_cast<uint8_t>(CurveStyle::Symbols);
    curveTable[marks].symbol = 1;
    curveTable[marks].symbolSize = 30;
    plot.x.min = 0.0f;
    plot.x.max = 5.0f;
    plot.y.min = 0.0f;
    plot.y.max = 5.0f;
    UpdateAxes();
    RecordingDevice device(600.0f, 500.0f);
    const PlotFrame f = Compose(device, CurrentScene(), 0, 1.0f);
    for (int k : {line, marks}) {
        device.lines.clear();
        DrawCurve(device, CurrentScene(), f, k);
        const auto segments = Segments(device.lines);
        ASSERT_FALSE(segments.empty());
        for (const auto& s : segments) {
            SCOPED_TRACE(std::to_string(s[0]) + " " + std::to_string(s[1]) + " " + std::to_string(s[2]) + " " +
                         std::to_string(s[3]));
            for (int i : {0, 2}) {
                EXPECT_GE(s[i], f.left - 0.01f);
                EXPECT_LE(s[i], f.right + 0.01f);
                EXPECT_GE(s[i + 1], f.top - 0.01f);
                EXPECT_LE(s[i + 1], f.bottom + 0.01f);
            }
        }
        if (k != line)
            continue;
        // Into the frame from the left and out at its top, back in from the
        // top, out at the bottom, in from the bottom and out at the right.
        ASSERT_EQ(segments.size(), 4u);
        EXPECT_NEAR(segments[0][0], f.left, 0.01f);
        EXPECT_NEAR(segments[0][1], MapY(f, 4.5f), 0.01f); // halfway from -1 to 1 in X
        EXPECT_NEAR(segments[0][3], f.top, 0.01f);
        EXPECT_NEAR(segments[1][1], f.top, 0.01f);
        EXPECT_NEAR(segments[2][3], f.bottom, 0.01f);
        EXPECT_NEAR(segments[3][1], f.bottom, 0.01f);
        EXPECT_NEAR(segments[3][2], f.right, 0.01f);
    }
}

// On a log axis a bar spans log10(v - e) .. log10(v + e) of the real value
// and error; the autoscale makes room for exactly that, and a bar whose
// error reaches the value runs to the frame's bottom without a cap there.
TEST_F(Composer, LogErrorBarsEndAtTheRealValuePlusAndMinusTheError)
{
    const int k = AddCurve({1.0f, 2.0f}, {100.0f, 10.0f}, {}, {30.0f, 12.0f});
    curveTable[k].style = static_cast<uint8_t>(CurveStyle::Points);
    SetLogScale(Axis::Y);
    AutoscaleX();
    AutoscaleY();
    EXPECT_NEAR(plot.y.max, std::log10(130.0f), 1e-5f);
    plot.x.min = 0.0f;
    plot.x.max = 3.0f;
    plot.y.min = 0.0f;
    plot.y.max = 3.0f;
    UpdateAxes();
    RecordingDevice device(600.0f, 500.0f);
    const PlotFrame f = Compose(device, CurrentScene(), 0, 1.0f);
    device.lines.clear();
    DrawCurve(device, CurrentScene(), f, k);
    const auto s = Segments(device.lines);
    ASSERT_EQ(s.size(), 3u + 2u);
    const float x = MapX(f, 1.0f);
    EXPECT_NEAR(s[0][0], x, 0.01f);
    EXPECT_NEAR(s[0][1], MapY(f, std::log10(130.0f)), 0.01f);
    EXPECT_NEAR(s[0][3], MapY(f, std::log10(70.0f)), 0.01f);
    // 12 on 10: the bar reaches down to the frame, one cap at its top.
    EXPECT_NEAR(s[3][1], MapY(f, std::log10(22.0f)), 0.01f);
    EXPECT_NEAR(s[3][3], f.bottom, 0.01f);
    EXPECT_NEAR(s[4][1], MapY(f, std::log10(22.0f)), 0.01f);
    // The stored error keeps its conversion, so files read and write the same.
    EXPECT_NEAR(curveTable[k].yError[1], std::log10(2.0f) * 30.0f / 100.0f, 1e-6f);
}

// The screen sets "X10^3" as it is; a device that can raise the exponent
// gets "x10" and then "3" smaller and higher; TeX gets math. "Log10" stays.
TEST_F(Composer, ExponentLabelsInEveryForm)
{
    AddCurve({1000.0f, 9000.0f}, {0.01f, 1000.0f});
    SetLogScale(Axis::Y);
    AutoscaleX();
    AutoscaleY();
    UpdateAxes();
    ASSERT_EQ(plot.x.exponentLabel, "X10^3");
    ASSERT_EQ(plot.y.exponentLabel, "Log10");
    struct Case {
        ExponentForm form;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {ExponentForm::Plain, {"\"Log10\"", "\"X10^3\""}},
        {ExponentForm::Raised, {"\"Log10\"", "\"x10\"", "\"3\""}},
        {ExponentForm::TeX, {"\"Log10\"", "\"$\\times10^{3}$\""}},
    };
    for (const Case& c : cases) {
        RecordingDevice device(600.0f, 500.0f);
        device.exponentForm = c.form;
        device.logQueries = false;
        const PlotFrame f = Compose(device, CurrentScene(), 0, 2.0f);
        const auto texts = Only(device.lines, "OutTextXY");
        ASSERT_GE(texts.size(), c.texts.size());
        for (size_t i = 0; i < c.texts.size(); ++i) {
            const std::string& t = texts[texts.size() - c.texts.size() + i];
            EXPECT_EQ(t.substr(t.rfind(' ') + 1), c.texts[i]) << static_cast<int>(c.form);
        }
        if (c.form != ExponentForm::Raised)
            continue;
        // "3" at 0.7 of the size, right of "x10" (3 letters of 16), its top
        // 0.15 label heights above the label's.
        const std::string y = RecordingDevice::Num(f.bottom + 3.1f * f.H - 0.15f * f.H);
        EXPECT_EQ(texts.back(), "OutTextXY " + RecordingDevice::Num(f.left + 48.0f) + " " + y + " \"3\"");
        EXPECT_NE(std::find(device.lines.begin(), device.lines.end(), "SetTextStyle 0 0 1.40"), device.lines.end());
    }
}

// A text too long for its place is set smaller until it fits, down to the
// device's smallest size, and only then cut; a fitting one stays as it was.
TEST_F(Composer, LongTitlesAreSetSmallerThenCut)
{
    plot.x.min = 0.0f;
    plot.x.max = 1.0f;
    plot.y.min = 0.0f;
    plot.y.max = 1.0f;
    UpdateAxes();
    struct Case {
        size_t length;
        float smallest;
        std::string size; // the caption's size
        size_t shown;     // its letters drawn
        bool markup = false;
    };
    // At size 2 (16 per letter) the frame is 640 - 24 - (3 + 2.1 + 1.2) * 16
    // = 515.2 wide: 32 letters fit. A caption has at most 79.
    const Case cases[] = {
        {32, 1.0f, "2.00", 32},       // fits: as it was
        {40, 1.0f, "1.61", 40},       // 640 wide: 1.61 fits
        {79, 1.0f, "1.00", 64},       // at the smallest size 1, 64 letters fit
        {79, 1.0f, "1.00", 79, true}, // TeX source is never cut
    };
    for (const Case& c : cases) {
        plot.caption = std::string(c.length, 'A');
        RecordingDevice device(640.0f, 400.0f);
        device.smallestSize = c.smallest;
        device.markup = c.markup;
        device.logQueries = false;
        const PlotFrame f = Compose(device, CurrentScene(), 0, 2.0f);
        ASSERT_NEAR(f.right - f.left, 515.2f, 0.01f);
        const auto caption = std::find_if(device.lines.begin(), device.lines.end(), [](const std::string& l) {
            return l.rfind("OutTextXY", 0) == 0 && l.find("\"AA") != std::string::npos;
        });
        ASSERT_NE(caption, device.lines.end());
        EXPECT_EQ(caption->substr(caption->find('"') + 1).size() - 1, c.shown) << c.length;
        EXPECT_EQ(*(caption - 2), "SetTextStyle 0 0 " + c.size) << c.length;
    }
}

// The ticks run up to a rounding allowance past the axis's ends; on a short
// axis that is a visible way beyond the frame, so those ticks have no
// label, tick or grid line; a tick on a limit stays.
TEST_F(Composer, TicksPastTheAxisEndsAreNotDrawn)
{
    const struct {
        float min, max;
        const char *first, *last; // the labels drawn
    } cases[] = {
        {1.0f, 1.0097f, "1.000", "1.008"},     // 1.010 lies 3 % of the axis past its end
        {1.00015f, 1.0098f, "1.002", "1.008"}, // 1.000 lies 1.5 % before its start
        {0.0f, 2.0f, "0.0", "2.0"},
        {0.0f, 1.9997f, "0.0", "2.0"}, // 2.0 a hair past the end: the frame makes room
    };
    for (const auto& c : cases) {
        ResetPlotWorld();
        AddCurve({c.min, c.max}, {c.min, c.max});
        plot.x.min = plot.y.min = c.min;
        plot.x.max = plot.y.max = c.max;
        plot.grid = true;
        UpdateAxes();
        RecordingDevice device(640.0f, 400.0f);
        device.logQueries = false;
        const PlotFrame f = Compose(device, CurrentScene(), 0, 1.0f);
        std::vector<std::string> labels[2]; // X, then Y
        float lastX = 0.0f;
        int axis = -1;
        const float slack = 0.6f; // a thousandth of the frame, and the log's rounding
        for (const std::string& l : device.lines) {
            if (l == "SetTextJustify 1 2")
                axis = 0;
            else if (l == "SetTextJustify 2 1")
                axis = 1;
            else if (l.rfind("OutTextXY", 0) != 0)
                axis = -1;
            if (axis >= 0 && l.rfind("OutTextXY", 0) == 0) {
                labels[axis].push_back(l.substr(l.find('"') + 1, l.size() - l.find('"') - 2));
                if (axis == 0)
                    lastX = std::stof(l.substr(10));
            }
            float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            if (std::sscanf(l.c_str(), "Line %f %f %f %f", &x1, &y1, &x2, &y2) != 4)
                continue;
            if (x1 == x2) {
                EXPECT_GE(x1, f.left - slack) << c.min << ": " << l;
                EXPECT_LE(x1, f.right + slack) << c.min << ": " << l;
            }
            if (y1 == y2) {
                EXPECT_GE(y1, f.top - slack) << c.min << ": " << l;
                EXPECT_LE(y1, f.bottom + slack) << c.min << ": " << l;
            }
        }
        for (const auto& axisLabels : labels) {
            ASSERT_GE(axisLabels.size(), 2u) << c.min;
            EXPECT_EQ(axisLabels.front(), c.first) << c.min;
            EXPECT_EQ(axisLabels.back(), c.last) << c.min;
        }
        // The last label ends on the page's right edge at the latest.
        EXPECT_LE(lastX + 8.0f * std::strlen(c.last) / 2.0f, 640.01f) << c.max;
    }
}

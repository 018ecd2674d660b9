// The screen device: graphics options, start-up failure, the redraw
// layout with and without the cursor, and the exponent labels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/graph.h"
#include "plot/screen.h"
#include "plot_fixture.h"
#include "plot_screen_fixture.h"
#include "ui/dialog.h"

namespace {

TEST(GraphOptions, ParsedWithoutRegardToCase)
{
    struct Case {
        const char* value;
        int driver, mode, font, size, scheme;
        const char* name;
        const char* path;
    };
    const Case cases[] = {
        {"GD:9 GM:2", 9, 2, 0, 1, 0, "", "/bin/"},
        {"gd:vga256", 255, 0, 0, 1, 0, "VGA256", "/bin/"},
        {"GD:16", 16, 0, 0, 1, 0, "", "/bin/"},
        {"GF:13", 0, 0, 1, 3, 0, "", "/bin/"},
        {"GF:111", 0, 0, 1, 0, 0, "", "/bin/"}, // a size above 10 becomes 0
        {"GM:X gc:3", 0, 0, 0, 1, 3, "", "/bin/"},
        {"gp:/Opt/Kurvo/Fonts gd:headless", 255, 0, 0, 1, 0, "HEADLESS", "/Opt/Kurvo/Fonts"},
        {"XGD:9", 9, 0, 0, 1, 0, "", "/bin/"}, // found wherever its colon stands
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        screenSettings = ScreenSettings{};
        screenSettings.driverPath = "/bin/";
        ParseGraphOptions(c.value);
        EXPECT_EQ(screenSettings.driver, c.driver);
        EXPECT_EQ(screenSettings.mode, c.mode);
        EXPECT_EQ(screenSettings.font, c.font);
        EXPECT_EQ(screenSettings.size, c.size);
        EXPECT_EQ(screenSettings.colourScheme, c.scheme);
        EXPECT_EQ(screenSettings.driverName, c.name);
        EXPECT_EQ(screenSettings.driverPath.Str(), c.path);
    }
}

// The variable is named after the program file: this test program's.
TEST(StartGraphics, FailureLineNamesThePath)
{
    setenv(GraphVariable().c_str(), "GD:NOSUCHDRIVER gp:/No/Such", 1);
    testing::internal::CaptureStdout();
    const bool started = StartGraphics();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(started);
    EXPECT_EQ(out.rfind("Grafik-Fehler: ", 0), 0u) << out;
    EXPECT_NE(out.find(" (in /No/Such)\n"), std::string::npos) << out;
    EXPECT_EQ(screenSettings.driverName, "NOSUCHDRIVER");
}

// Driver 16 is the user driver "VESA16"; without a display it cannot start.
TEST(StartGraphics, DriverSixteenIsVesa16)
{
    const bool wasActive = GraphicsActive();
    if (wasActive)
        StopGraphics();
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv(GraphVariable().c_str(), "GD:16 GM:1", 1);
    testing::internal::CaptureStdout();
    const bool started = StartGraphics();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(screenSettings.driverName, "VESA16");
    EXPECT_EQ(screenSettings.mode, 1);
    if (started)
        StopGraphics();
    else
        EXPECT_EQ(out.rfind("Grafik-Fehler: ", 0), 0u) << out;
}

class ScreenLayout : public HeadlessScreen {};

TEST_F(ScreenLayout, RedrawZonesAndNarrowerWindowWithTheCursor)
{
    AddCurve({1.0f, 2.0f, 3.0f}, {1.0f, 4.0f, 9.0f});
    AutoscaleX();
    AutoscaleY();
    UpdateAxes();
    Redraw();
    const PlotFrame off = ScreenPlotFrame();
    const int L = UiLineHeight();
    const float W = static_cast<float>(TextWidth("W"));
    // The frame is held in full-screen coordinates, below the key line.
    EXPECT_GE(off.top, 2.0f * L);
    EXPECT_LE(off.bottom, static_cast<float>(GetMaxY() - 2 * L));
    EXPECT_FLOAT_EQ(off.right, GetMaxX() - 2.0f * W - static_cast<float>(TextWidth("3.0")) / 2.0f);
    CursorOn();
    ASSERT_TRUE(plot.cursorOn);
    EXPECT_FLOAT_EQ(ScreenPlotFrame().right, off.right - 12.0f * W);
    EXPECT_FLOAT_EQ(ScreenPlotFrame().left, off.left);
}

// A curve drawn alone after the redraw (as loading and fitting do) paints
// exactly what the redraw paints for it.
TEST_F(ScreenLayout, SingleCurveOnTheRedrawnScreen)
{
    AddCurve({1.0f, 2.0f, 3.0f, 4.0f}, {1.0f, 4.0f, 9.0f, 16.0f}, {}, {0.5f, 1.0f, 1.0f, 0.5f});
    const int k = AddCurve({1.5f, 2.5f, 3.5f}, {12.0f, 8.0f, 3.0f});
    curveTable[k].style = static_cast<uint8_t>(CurveStyle::Symbols);
    curveTable[k].symbol = 2;
    plot.x.min = 0.0f;
    plot.x.max = 5.0f;
    plot.y.min = -2.0f;
    plot.y.max = 20.0f;
    UpdateAxes();
    Redraw();
    const std::vector<uint8_t> whole = ScreenPixels();
    curveTable[k].shown = false;
    Redraw();
    curveTable[k].shown = true;
    DrawCurve(Screen(), k);
    EXPECT_EQ(ScreenPixels(), whole);
}

// Text-coloured pixels where the exponent labels go: left of the X title
// line and at the foot of the Y title strip.
TEST_F(ScreenLayout, ExponentLabelsOnlyWithAnExponent)
{
    auto labelPixels = [] {
        const PlotFrame& f = ScreenPlotFrame();
        const std::vector<uint8_t> p = ScreenPixels();
        const int width = GetMaxX() + 1;
        int x = 0, y = 0;
        for (int row = static_cast<int>(f.bottom + 3.1f * f.H); row < f.bottom + 4.1f * f.H; ++row)
            for (int col = static_cast<int>(f.left); col < f.left + 6 * f.W; ++col)
                x += p[static_cast<size_t>(row * width + col)] == config.colours[ColText];
        for (int row = static_cast<int>(f.bottom - 6 * f.W); row < f.bottom; ++row)
            for (int col = 0; col < 1.2f * f.H; ++col)
                y += p[static_cast<size_t>(row * width + col)] == config.colours[ColText];
        return std::make_pair(x, y);
    };
    AddCurve({1.0f, 2.0f}, {1.0f, 2.0f});
    AutoscaleX();
    AutoscaleY();
    UpdateAxes();
    Redraw();
    EXPECT_EQ(labelPixels(), std::make_pair(0, 0));
    ResetPlotWorld();
    AddCurve({1000.0f, 2000.0f}, {0.001f, 0.002f});
    AutoscaleX();
    AutoscaleY();
    UpdateAxes();
    Redraw();
    const auto [x, y] = labelPixels();
    EXPECT_GT(x, 20);
    EXPECT_GT(y, 20);
}

// The screen leaves out dot-long lines that repeat the end of the previous
// line; the picture must be the one every segment drawn by the library gives.
TEST_F(ScreenLayout, DenseCurveEqualsEverySegmentDrawn)
{
    std::vector<float> x, y;
    for (int i = 0; i < 5000; ++i) {
        x.push_back(static_cast<float>(i));
        // Only points 50n + 1, 50n + 2 and 50n + 25 .. 50n + 35 have a Y
        // (the others are gaps, as a damaged file leaves them): the
        // dot-long segment 50n + 1 to 50n + 2 stands alone and must be drawn.
        const int m = i % 50;
        const bool out = !(m == 1 || m == 2 || (m >= 25 && m <= 35));
        // Steps of a whole unit: long runs of points on one pixel.
        y.push_back(out ? std::numeric_limits<float>::quiet_NaN()
                        : static_cast<float>(std::floor(std::sin(i * 0.01) * 3.0)));
    }
    const int k = AddCurve(x, y);
    AutoscaleX();
    plot.y.min = -5.0f;
    plot.y.max = 5.0f;
    UpdateAxes();
    Redraw();
    const PlotFrame f = ScreenPlotFrame();
    auto clear = [] {
        SetFillStyle(SolidFill, 0);
        Bar(0, 0, GetMaxX(), GetMaxY());
    };
    clear();
    DrawCurve(Screen(), k);
    const std::vector<uint8_t> viaDevice = ScreenPixels();
    clear();
    SetColor(config.colours[ColCurve1]);
    const Curve& c = curveTable[k];
    for (int i = c.first; i < c.last; ++i)
        if (!std::isnan(c.y[i]) && !std::isnan(c.y[i + 1]))
            Line(static_cast<int>(std::lround(MapX(f, c.x[i]))), static_cast<int>(std::lround(MapY(f, c.y[i]))),
                 static_cast<int>(std::lround(MapX(f, c.x[i + 1]))),
                 static_cast<int>(std::lround(MapY(f, c.y[i + 1]))));
    EXPECT_EQ(ScreenPixels(), viaDevice);
}

TEST_F(ScreenLayout, KeyLineAndStatusLine)
{
    ResetKeyLines();
    Redraw();
    EXPECT_EQ(KeyLineDepth(), 1);
    EXPECT_EQ(KeyLineTop(), MainKeyLineText());
    EXPECT_EQ(MainKeyLineText(), "?-Info  F1-Hilfe  F2-Ausgabe  F3-Lese  \x11\xC4\xD9-Menue  F5-Cursor  F10-Quit");
    // A redraw under a prompt keeps the prompt on top.
    PushKeyLine("Ersten Punkt angeben...");
    Redraw();
    EXPECT_EQ(KeyLineDepth(), 2);
    EXPECT_EQ(KeyLineTop(), "Ersten Punkt angeben...");
    PopKeyLine();

    config.extension = "dat";
    const std::string status = StatusLineText();
    EXPECT_EQ(status.rfind("Pfad:\xFF/", 0), 0u) << status;
    EXPECT_NE(status.find("/    Extention:\xFF.dat"), std::string::npos) << status;
}

TEST_F(ScreenLayout, ExponentLabelsAndTitlesRedrawInPlace)
{
    AddCurve({1000.0f, 2000.0f, 3000.0f}, {0.001f, 0.004f, 0.009f});
    AutoscaleX();
    AutoscaleY();
    UpdateAxes();
    ASSERT_EQ(plot.x.exponentLabel, "X10^3");
    ASSERT_EQ(plot.y.exponentLabel, "X10^-3");
    Redraw();
    const std::vector<uint8_t> before = ScreenPixels();
    // The title redraw on an unchanged plot paints the same picture.
    RedrawTitles();
    EXPECT_EQ(ScreenPixels(), before);
    // A new axis title shows up only in its strip.
    plot.x.text = "Zeit";
    RedrawTitles();
    const std::vector<uint8_t> after = ScreenPixels();
    EXPECT_NE(after, before);
    Redraw();
    EXPECT_EQ(ScreenPixels(), after);
}

} // namespace

// Graphics library: lines and clipping, exclusive-or drawing, bars, images,
// drivers and error texts.
#include "platform/graph.h"
#include "platform/graphstate.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using Pixels = std::set<std::pair<int, int>>;

// The tests draw straight after the reset, without InitGraph. They rely on what it leaves behind:
// a 640 x 480 screen with every pixel 0, the whole screen as viewport, and 15 as both drawing and
// fill colour.
class GraphTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGraphState(); }

    // Returns a copy, because FrameBuffer() points at the live pixels and a kept pointer would
    // change with later drawing. The buffer holds one byte per pixel, row after row.
    static std::vector<uint8_t> Screen()
    {
        const uint8_t* p = FrameBuffer();
        return {p, p + static_cast<size_t>(GetMaxX() + 1) * (GetMaxY() + 1)};
    }

    // Collects pixels that are not 0, in screen coordinates even when a viewport is set. Anything
    // drawn in colour 0 is therefore invisible to it.
    static Pixels Lit()
    {
        Pixels lit;
        const uint8_t* p = FrameBuffer();
        for (int y = 0; y <= GetMaxY(); ++y)
            for (int x = 0; x <= GetMaxX(); ++x)
                if (p[y * (GetMaxX() + 1) + x])
                    lit.insert({x, y});
        return lit;
    }

    // Covers the screen with overlapping lines as a non-trivial background. The order in which the
    // arguments of Line call rng() is up to the compiler, so compare only with a copy taken after
    // the call, never with a fixed picture.
    static void Scribble(unsigned seed)
    {
        std::mt19937 rng(seed);
        for (int i = 0; i < 200; ++i) {
            SetColor(static_cast<int>(rng() % 16));
            Line(static_cast<int>(rng() % 640), static_cast<int>(rng() % 480), static_cast<int>(rng() % 640),
                 static_cast<int>(rng() % 480));
        }
    }
};

TEST_F(GraphTest, LinesDrawBothEndPointsWithBresenhamSteps)
{
    struct Case {
        int x1, y1, x2, y2;
        Pixels expected;
    };
    // The expected sets also fix the rounding: from 0,0 to 4,1 the exact y at x = 2 is 0.5, and
    // the pixel goes to row 1.
    const Case cases[] = {
        {3, 3, 3, 3, {{3, 3}}},
        {1, 2, 4, 2, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        {5, 4, 5, 1, {{5, 1}, {5, 2}, {5, 3}, {5, 4}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
        {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {6, 0, 0, 2, {{6, 0}, {5, 0}, {4, 1}, {3, 1}, {2, 1}, {1, 2}, {0, 2}}},
    };
    for (const Case& c : cases) {
        // Lit() sees the whole screen, so the previous case has to be wiped first.
        ResetGraphState();
        Line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(Lit(), c.expected) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    }
}

// A clipped line shows exactly the pixels of the whole line that fall into
// the viewport, even when it starts far outside.
TEST_F(GraphTest, ClippingKeepsThePixelsOfTheWholeLine)
{
    std::mt19937 rng(7);
    for (int i = 0; i < 300; ++i) {
        const int x1 = static_cast<int>(rng() % 640), y1 = static_cast<int>(rng() % 480);
        const int x2 = static_cast<int>(rng() % 640), y2 = static_cast<int>(rng() % 480);
        ResetGraphState();
        Line(x1, y1, x2, y2);
        Pixels expected;
        // Viewport edges are inclusive, hence <= on both sides: columns 100 to 300 and rows 120 to
        // 250 remain.
        for (const auto& p : Lit())
            if (p.first >= 100 && p.first <= 300 && p.second >= 120 && p.second <= 250)
                expected.insert(p);
        ResetGraphState();
        SetViewPort(100, 120, 300, 250, true);
        // Drawing coordinates count from the viewport's corner, so subtracting 100 and 120 puts
        // the line back in the same place. A line restarted at the clip edge with fresh rounding
        // could differ by a pixel here.
        Line(x1 - 100, y1 - 120, x2 - 100, y2 - 120);
        ASSERT_EQ(Lit(), expected) << x1 << "," << y1 << " - " << x2 << "," << y2;
    }
    // Far outside: only the visible row, and no time spent on the rest.
    ResetGraphState();
    SetViewPort(10, 10, 20, 20, true);
    Line(-2000000000, 5, 2000000000, 5);
    Pixels row;
    for (int x = 10; x <= 20; ++x)
        row.insert({x, 15});
    EXPECT_EQ(Lit(), row);
    ResetGraphState();
    SetViewPort(10, 10, 20, 20, true);
    // The distance between these ends does not fit in an int, nor does INT_MAX plus the viewport
    // origin, so the clipping has to work in a wider type.
    Line(INT_MAX, 5, INT_MIN, 5);
    Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    PutPixel(INT_MAX, INT_MAX, 3);
    // The corners come in reverse order: the bar spans rows INT_MIN to 0, of which only row 0 lies
    // in the viewport.
    Bar(INT_MIN, 0, INT_MAX, INT_MIN);
    EXPECT_EQ(GetPixel(0, 5), 15);  // the line
    EXPECT_EQ(GetPixel(10, 0), 15); // the bar's last row
    EXPECT_EQ(GetPixel(5, 3), 0);   // the rectangle lies outside
}

TEST_F(GraphTest, UnclippedViewportStillStopsAtTheScreen)
{
    SetViewPort(600, 400, 639, 479, false);
    // Without clipping the line would run to screen column 700; the 40 pixels from 600 to 639 are
    // left.
    Line(0, 0, 100, 0);
    Pixels row;
    for (int x = 600; x <= 639; ++x)
        row.insert({x, 400});
    EXPECT_EQ(Lit(), row);
    EXPECT_EQ(GetPixel(0, 0), 15); // relative to the viewport
}

TEST_F(GraphTest, ExclusiveOrTwiceRestoresTheScreen)
{
    Scribble(1);
    const auto before = Screen();
    SetWriteMode(XorPut);
    for (int pass = 0; pass < 2; ++pass) {
        SetColor(13);
        Line(10, 10, 500, 300);
        Rectangle(20, 30, 200, 100);
        Rectangle(50, 50, 50, 80); // degenerate: one column
        // Each pass has to start from the same point; otherwise the second would begin at 100,90,
        // where the first ended, and not cancel it.
        MoveTo(5, 5);
        LineTo(100, 5);
        LineTo(100, 90);
    }
    EXPECT_EQ(Screen(), before);
    // One exclusive-or rectangle has its corners once.
    ResetGraphState();
    SetWriteMode(XorPut);
    Rectangle(10, 10, 20, 15);
    EXPECT_EQ(GetPixel(10, 10), 15);
    EXPECT_EQ(GetPixel(20, 15), 15);
    // Two rows of 11 pixels plus two sides of 4, the corners belonging to the rows. A corner drawn
    // twice would cancel itself to 0.
    EXPECT_EQ(Lit().size(), 2u * 11 + 2u * 4);
}

TEST_F(GraphTest, BarFillsInsideTheViewportWithTheFillColour)
{
    SetViewPort(100, 100, 199, 199, true);
    SetFillStyle(SolidFill, 4);
    SetWriteMode(XorPut); // bars always copy
    Bar(90, -5, 50, 10);
    EXPECT_EQ(GetPixel(50, 0), 4);
    EXPECT_EQ(GetPixel(90, 10), 4);
    EXPECT_EQ(GetPixel(91, 5), 0);
    EXPECT_EQ(GetPixel(49, 5), 0);
    EXPECT_EQ(GetPixel(50, -1), 0); // clipped at the viewport top
    EXPECT_EQ(GetPixel(50, 11), 0);
    // An empty fill paints in the background colour, so the 4 is ignored and the bar comes out as
    // 2.
    SetFillStyle(EmptyFill, 4);
    SetBkColor(2);
    Bar(0, 0, 3, 3);
    EXPECT_EQ(GetPixel(1, 1), 2);
    ClearViewPort();
    EXPECT_EQ(GetPixel(60, 5), 2);
    EXPECT_EQ(GetPixel(-1, 0), 0); // outside the viewport: untouched
}

TEST_F(GraphTest, ImageSizeCountsFourPlanesAndStopsAt64K)
{
    struct Case {
        int x1, y1, x2, y2;
        unsigned size;
    };
    // The size is 6 header bytes plus 4 planes of whole bytes per row: 9 pixels need 2 bytes, so 6
    // + 4 * 2 = 14. At width 640, 204 rows give 65286; 205 would give 65606, beyond 16 bits, and
    // yield 0.
    const Case cases[] = {
        {0, 0, 0, 0, 10},
        {0, 0, 7, 0, 10},
        {0, 0, 8, 0, 14},
        {8, 3, 0, 0, 6 + 4 * 2 * 4},
        {215, 15, 494, 266, 6 + 4 * 35 * 252},
        {0, 0, 639, 203, 6 + 320 * 204},
        {0, 0, 639, 204, 0},
        {0, 0, 639, 479, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageSize(c.x1, c.y1, c.x2, c.y2), c.size) << c.x2 << "x" << c.y2;
}

TEST_F(GraphTest, ImagesRoundTripInCopyAndExclusiveOrMode)
{
    Scribble(2);
    const auto before = Screen();
    // An odd width and offset: partial plane bytes at the right.
    std::vector<uint8_t> image(ImageSize(37, 21, 37 + 212, 21 + 100));
    GetImage(37, 21, 37 + 212, 21 + 100, image.data());
    // The header stores width - 1 and height - 1, low byte first: 213 x 101 pixels give 212 and
    // 100.
    EXPECT_EQ(image[0] + 256 * image[1], 212);
    EXPECT_EQ(image[2] + 256 * image[3], 100);
    SetFillStyle(SolidFill, 0);
    Bar(0, 0, 639, 479);
    PutImage(37, 21, image.data(), CopyPut);
    const auto after = Screen();
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool inside = x >= 37 && x <= 249 && y >= 21 && y <= 121;
            ASSERT_EQ(after[y * 640 + x], inside ? before[y * 640 + x] : 0) << x << "," << y;
        }
    PutImage(100, 300, image.data(), XorPut);
    PutImage(100, 300, image.data(), XorPut);
    EXPECT_EQ(Screen(), after);
    // Off the screen edge: clipped, nothing else touched.
    PutImage(600, 450, image.data(), CopyPut);
    // This corner is 39 columns and 29 rows into the image, which was taken from 37,21.
    EXPECT_EQ(GetPixel(639, 479), before[(21 + 29) * 640 + 37 + 39]);
}

TEST_F(GraphTest, ImagePlanesHoldTheColourBitsLeftmostFirst)
{
    PutPixel(0, 0, 5);
    PutPixel(9, 0, 10);
    uint8_t image[6 + 4 * 2];
    GetImage(0, 0, 9, 0, image);
    // Colours 5 (0101) and 10 (1010) share no bit, so the planes alternate between them. Pixel 0
    // is the top bit of a plane's first byte, pixel 9 the second bit of its next byte.
    const uint8_t planes[8] = {0x80, 0x00, 0x00, 0x40, 0x80, 0x00, 0x00, 0x40};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(image[6 + i], planes[i]) << i;
}

TEST_F(GraphTest, DriversModesAndErrors)
{
    int driver = InstallUserDriver("headless"), mode = 1;
    EXPECT_EQ(InstallUserDriver("VESA16"), 16);
    InitGraph(driver, mode, "/tmp");
    ASSERT_EQ(GraphResult(), grOk);
    EXPECT_EQ(GetMaxX(), 799);
    EXPECT_EQ(GetMaxY(), 599);
    EXPECT_EQ(GetDriverName(), "HEADLESS");
    EXPECT_EQ(GetModeName(GetGraphMode()), "800 x 600 HEADLESS");
    EXPECT_EQ(GetMaxColor(), 15);
    CloseGraph();

    driver = InstallUserDriver("VGA256");
    mode = 0;
    InitGraph(driver, mode, "/tmp");
    // InitGraph overwrites the driver variable with the error code, so it must be set again before
    // each call.
    EXPECT_EQ(driver, grFileNotFound);
    EXPECT_EQ(GraphResult(), grFileNotFound);
    EXPECT_EQ(GraphResult(), grOk); // reading resets it
    EXPECT_EQ(GraphErrorMsg(grFileNotFound), "Device driver file not found (VGA256.BGI)");

    const char* display = std::getenv("DISPLAY");
    // Copied into a string because unsetenv may invalidate the pointer from getenv.
    const std::string keep = display ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    driver = Detect;
    InitGraph(driver, mode, "");
    EXPECT_EQ(driver, grNotDetected);
    EXPECT_FALSE(GraphicsActive());
    if (display)
        setenv("DISPLAY", keep.c_str(), 1);

    driver = VGA;
    mode = 3;
    InitGraph(driver, mode, "");
    EXPECT_EQ(driver, grInvalidMode);

    EXPECT_EQ(GraphErrorMsg(grNotDetected), "Graphics hardware not detected");
    EXPECT_EQ(GraphErrorMsg(grFontNotFound), "Font file not found");
    EXPECT_EQ(GraphErrorMsg(8), "Graphics error (8)");
    EXPECT_EQ(GraphErrorMsg(12), "Graphics error (12)");
}

TEST_F(GraphTest, PaletteStartsWithTheSixteenColours)
{
    int r, g, b;
    GetRGBPalette(6, r, g, b);
    EXPECT_EQ(r, 170);
    EXPECT_EQ(g, 85);
    EXPECT_EQ(b, 0);
    SetRGBPalette(1, 252, 0, 4);
    GetRGBPalette(1, r, g, b);
    EXPECT_EQ(r, 252);
    EXPECT_EQ(b, 4);
}

} // namespace

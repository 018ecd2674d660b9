// Text of the graphics library: the built-in font's coverage, magnification,
// justification in both directions, and the code page 437 conversion.
#include "platform/cp437.h"
#include "platform/graph.h"
#include "platform/graphstate.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

struct Box {
    int x1 = INT_MAX, y1 = INT_MAX, x2 = INT_MIN, y2 = INT_MIN;
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& b)
{
    return out << "(" << b.x1 << "," << b.y1 << ")-(" << b.x2 << "," << b.y2 << ")";
}

Box InkBox()
{
    Box b;
    const uint8_t* p = FrameBuffer();
    for (int y = 0; y <= GetMaxY(); ++y)
        for (int x = 0; x <= GetMaxX(); ++x)
            if (p[y * (GetMaxX() + 1) + x]) {
                b.x1 = std::min(b.x1, x);
                b.y1 = std::min(b.y1, y);
                b.x2 = std::max(b.x2, x);
                b.y2 = std::max(b.y2, y);
            }
    return b;
}

bool GlyphBit(unsigned char c, int gx, int gy) { return BitmapGlyph(c)[gy] & (0x80 >> gx); }

// Two full blocks at size 2: the ink is exactly the text box, 32 x 16.
TEST(BitmapText, JustificationPutsTheBoxWhereTheLibraryDoes)
{
    const std::string blocks = "\xDB\xDB";
    struct Case {
        int direction, horizontal, vertical;
        Box box;
    };
    const Case cases[] = {
        {HorizDir, LeftText, TopText, {100, 100, 131, 115}},
        {HorizDir, CenterText, TopText, {84, 100, 115, 115}},
        {HorizDir, RightText, TopText, {69, 100, 100, 115}},
        {HorizDir, LeftText, 1, {100, 92, 131, 107}},
        {HorizDir, LeftText, BottomText, {100, 85, 131, 100}},
        {HorizDir, RightText, BottomText, {69, 85, 100, 100}},
        // Turned: 16 across, 32 upwards from the start.
        {VertDir, LeftText, BottomText, {100, 69, 115, 100}},
        {VertDir, CenterText, BottomText, {92, 69, 107, 100}},
        {VertDir, RightText, BottomText, {85, 69, 100, 100}},
        {VertDir, LeftText, 1, {100, 85, 115, 116}},
        {VertDir, LeftText, TopText, {100, 100, 115, 131}},
    };
    for (const Case& c : cases) {
        ResetGraphState();
        SetTextStyle(DefaultFont, c.direction, 2);
        SetTextJustify(c.horizontal, c.vertical);
        EXPECT_EQ(TextWidth(blocks), 32);
        EXPECT_EQ(TextHeight(blocks), 16);
        OutTextXY(100, 100, blocks);
        EXPECT_EQ(InkBox(), c.box) << "direction " << c.direction << " justify " << c.horizontal << "/" << c.vertical;
    }
}

TEST(BitmapText, VerticalTextReadsUpwards)
{
    ResetGraphState();
    SetTextStyle(DefaultFont, VertDir, 1);
    SetTextJustify(LeftText, BottomText);
    SetViewPort(10, 10, 300, 300, true);
    OutTextXY(40, 100, "Fx");
    for (int i = 0; i < 2; ++i)
        for (int gy = 0; gy < 8; ++gy)
            for (int gx = 0; gx < 8; ++gx)
                ASSERT_EQ(GetPixel(40 + gy, 100 - 8 * i - gx) != 0, GlyphBit("Fx"[i], gx, gy))
                    << i << " " << gx << "," << gy;
}

TEST(BitmapText, MagnifiedGlyphsAndTheCurrentPosition)
{
    ResetGraphState();
    SetColor(12);
    SetTextStyle(DefaultFont, HorizDir, 3);
    MoveTo(5, 7);
    OutText("E");
    EXPECT_EQ(GetX(), 5 + 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            ASSERT_EQ(GetPixel(5 + x, 7 + y), GlyphBit('E', x / 3, y / 3) ? 12 : 0);
    SetTextJustify(CenterText, TopText);
    OutText("E");
    EXPECT_EQ(GetX(), 5 + 24); // only left-justified text moves on
}

TEST(BitmapText, StrokeFontWithoutRendererKeepsTheBitmapFont)
{
    ResetGraphState();
    SetTextStyle(1, HorizDir, 3);
    EXPECT_EQ(GraphResult(), grFontNotFound);
    int font, direction, size, h, v;
    GetTextSettings(font, direction, size, h, v);
    EXPECT_EQ(font, DefaultFont);
    EXPECT_EQ(TextWidth("ab"), 48);
    SetTextStyle(11, HorizDir, 1);
    EXPECT_EQ(GraphResult(), grInvalidFontNum);
}

// The stroke fonts of the build tree: capitals 8 pixels per size step,
// standing on the baseline, turned like the bitmap font.
TEST(StrokeText, FontsFromTheDriverPathFollowTheJustification)
{
    ResetGraphState();
    int driver = InstallUserDriver("HEADLESS"), mode = 0;
    InitGraph(driver, mode, KURVO_BUILD_DIR);
    SetTextStyle(1, HorizDir, 2);
    ASSERT_EQ(GraphResult(), grOk) << "TRIP.chr in " << KURVO_BUILD_DIR;
    EXPECT_EQ(TextHeight("H"), 16);
    EXPECT_GT(TextWidth("HH"), TextWidth("H"));
    SetTextJustify(LeftText, BottomText);
    OutTextXY(100, 100, "HH");
    Box box = InkBox();
    EXPECT_NEAR(box.y2, 100, 1);
    EXPECT_NEAR(box.y1, 84, 1);
    EXPECT_NEAR(box.x1, 100, 2);
    EXPECT_NEAR(box.x2 - box.x1, TextWidth("HH"), 4);

    ResetGraphState();
    InitGraph(driver, mode, KURVO_BUILD_DIR);
    SetTextStyle(1, VertDir, 2);
    SetTextJustify(RightText, BottomText);
    OutTextXY(100, 100, "HH");
    box = InkBox();
    EXPECT_NEAR(box.x2, 100, 1); // the baseline on x, letters to the left
    EXPECT_NEAR(box.x1, 84, 1);
    EXPECT_NEAR(box.y2, 100, 2); // starts at y and runs upwards
    EXPECT_LT(box.y1, 100 - TextWidth("HH") + 5);

    // A font file that is missing keeps the font in use.
    InitGraph(driver, mode, "/nonexistent");
    SetTextStyle(3, HorizDir, 1);
    EXPECT_EQ(GraphResult(), grFontNotFound);
    EXPECT_EQ(TextHeight("H"), 8);
    CloseGraph();
}

// Every code 1-254 but the blank has ink; the codes that code page 850
// moved show their code page 437 glyph.
TEST(BitmapFont, CoversTheWholeCodePage)
{
    auto blank = [](unsigned char c) {
        for (int r = 0; r < 8; ++r)
            if (BitmapGlyph(c)[r])
                return false;
        return true;
    };
    for (int c = 1; c < 255; ++c)
        EXPECT_EQ(blank(static_cast<unsigned char>(c)), c == 32) << c;
    EXPECT_TRUE(blank(0));
    EXPECT_TRUE(blank(255));
    auto fullRows = [](unsigned char c) {
        int n = 0;
        for (int r = 0; r < 8; ++r)
            n += BitmapGlyph(c)[r] == 0xFF;
        return n;
    };
    EXPECT_EQ(fullRows(196), 1); // single horizontal line
    EXPECT_EQ(fullRows(205), 2); // double line
    EXPECT_EQ(fullRows(219), 8); // full block
    EXPECT_LT(fullRows(242), 2); // >=, not the double low line of code page 850
    for (unsigned char c : {242, 243, 174, 175, 132, 148, 129, 225, 4, 22, 127})
        for (unsigned char d : {242, 243, 174, 175, 132, 148, 129, 225, 4, 22, 127})
            if (c != d) {
                EXPECT_NE(0, std::memcmp(BitmapGlyph(c), BitmapGlyph(d), 8)) << int(c) << " " << int(d);
            }
    // Umlauts are their letter with dots above.
    EXPECT_NE(0, std::memcmp(BitmapGlyph(132), BitmapGlyph('a'), 8));
    EXPECT_NE(BitmapGlyph(132)[0], 0);
}

TEST(CodePage437, GermanLettersRoundTrip)
{
    const std::string cp = Cp437("äöüßÄÖÜ");
    EXPECT_EQ(cp, "\x84\x94\x81\xE1\x8E\x99\x9A");
    EXPECT_EQ(ToUtf8(cp), "äöüßÄÖÜ");
    EXPECT_EQ(Cp437("≥"), "\xF2");
    EXPECT_EQ(Cp437("€"), "?");
}

} // namespace

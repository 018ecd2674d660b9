// Stroke fonts: the loader's results and checks, measuring, justified
// drawing in both directions, the integer variant, and the generated fonts.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <string>
#include <vector>

#include "devices/outputfile.h"
#include "devices_fixture.h"
#include "platform/strokefont.h"

namespace {

// A font file of our own layout: glyph strokes as (draw, x, y) commands.
struct TestGlyph {
    int width;
    std::vector<std::vector<int>> commands; // {draw, x, y}
};

std::vector<uint8_t> MakeFont(int first, const std::vector<TestGlyph>& glyphs, int capital = 10)
{
    std::vector<uint8_t> f = {'T', 'e', 's', 't', 26, 0, 0};
    const unsigned header = static_cast<unsigned>(f.size());
    f[5] = static_cast<uint8_t>(header);
    const unsigned count = static_cast<unsigned>(glyphs.size());
    std::vector<uint8_t> h(16, 0);
    h[0] = '+';
    h[1] = static_cast<uint8_t>(count);
    h[4] = static_cast<uint8_t>(first);
    const unsigned strokeOffset = 16 + 3 * count;
    h[5] = static_cast<uint8_t>(strokeOffset);
    h[6] = static_cast<uint8_t>(strokeOffset >> 8);
    h[8] = static_cast<uint8_t>(capital);
    f.insert(f.end(), h.begin(), h.end());
    std::vector<uint8_t> offsets, widths, strokes;
    for (const TestGlyph& g : glyphs) {
        offsets.push_back(static_cast<uint8_t>(strokes.size()));
        offsets.push_back(static_cast<uint8_t>(strokes.size() >> 8));
        widths.push_back(static_cast<uint8_t>(g.width));
        for (const std::vector<int>& c : g.commands) {
            strokes.push_back(static_cast<uint8_t>(0x80 | (c[1] & 0x7f)));
            strokes.push_back(static_cast<uint8_t>((c[0] ? 0x80 : 0) | (c[2] & 0x7f)));
        }
        strokes.push_back(0);
        strokes.push_back(0);
    }
    f.insert(f.end(), offsets.begin(), offsets.end());
    f.insert(f.end(), widths.begin(), widths.end());
    f.insert(f.end(), strokes.begin(), strokes.end());
    return f;
}

// 'A' is a stem from the origin up to the capital height, width 6; 'B' a
// move then a line along the baseline with a negative coordinate.
std::vector<uint8_t> SmallFont() { return MakeFont('A', {{6, {{0, 0, 0}, {1, 0, 10}}}, {8, {{0, -2, 0}, {1, 4, 0}}}}); }

struct Pen {
    std::vector<std::string> log;
    void Move(float x, float y) { log.push_back("M " + Fixed3(x) + " " + Fixed3(y)); }
    void Draw(float x, float y) { log.push_back("L " + Fixed3(x) + " " + Fixed3(y)); }
};

class StrokeFontTest : public DevicesTest {
protected:
    // Writes bytes as font number `number` into the scratch directory.
    void PutFont(int number, const std::vector<uint8_t>& bytes)
    {
        WriteFileBytes(Path(StrokeFontBaseName(number) + ".chr"), std::string(bytes.begin(), bytes.end()));
    }
    std::string Dir() const { return dir_ + "/"; }
};

} // namespace

TEST_F(StrokeFontTest, LoadResultsAndThePreviousFontStaying)
{
    PutFont(1, SmallFont());
    StrokeFont font;
    ASSERT_EQ(LoadFont(font, Dir(), 1, 0, 5.0f), 0);
    EXPECT_EQ(font.number, 1);
    EXPECT_FLOAT_EQ(font.xScale, 5.0f);

    // Missing file: 8, nothing of the old font changes but its number.
    font.hJustify = 2;
    EXPECT_EQ(LoadFont(font, Dir(), 3, 1, 9.0f), 8);
    EXPECT_EQ(font.number, kNoFont);
    EXPECT_FLOAT_EQ(font.xScale, 5.0f);
    EXPECT_EQ(font.direction, 0);
    EXPECT_FLOAT_EQ(StrokeTextWidth(font, "A"), 3.0f);

    // Invalid files: 13, the previous image stays in use.
    const std::vector<uint8_t> good = SmallFont();
    std::vector<uint8_t> noMark = good;
    noMark[4] = 'x';
    std::vector<uint8_t> truncated(good.begin(), good.begin() + 30);
    std::vector<uint8_t> badOffset = good;
    badOffset[7 + 16] = 0xf0; // first glyph's stroke offset far outside
    std::vector<uint8_t> headerOutside = good;
    headerOutside[5] = 0xff;
    std::vector<uint8_t> tooLarge = good;
    tooLarge.resize(kStrokeFontMaxBytes + 1, 0);
    std::vector<uint8_t> lateMark(130 + good.size() - 4, 'x');
    std::copy(good.begin() + 4, good.end(), lateMark.begin() + 130);
    for (const auto& bad : {noMark, truncated, badOffset, headerOutside, tooLarge, lateMark}) {
        PutFont(2, bad);
        EXPECT_EQ(LoadFont(font, Dir(), 2, 0, 5.0f), 13);
        EXPECT_EQ(font.number, kNoFont);
        EXPECT_FLOAT_EQ(StrokeTextWidth(font, "AB"), 3.0f + 4.0f);
    }
    // After a failure the same number is read again.
    PutFont(2, SmallFont());
    EXPECT_EQ(LoadFont(font, Dir(), 2, 0, 10.0f), 0);
    EXPECT_EQ(font.number, 2);
    EXPECT_EQ(font.hJustify, 0);
}

TEST_F(StrokeFontTest, RescalingTheLoadedFontKeepsJustification)
{
    PutFont(1, SmallFont());
    StrokeFont font;
    ASSERT_EQ(LoadFont(font, Dir(), 1, 0, 0.0f), 0);
    EXPECT_FLOAT_EQ(font.xScale, 10.0f); // size 0: one unit per font unit
    SetStrokeJustify(font, 1, 2);
    EXPECT_EQ(LoadFont(font, Dir(), 1, 1, 20.0f), 0);
    EXPECT_EQ(font.hJustify, 1);
    EXPECT_EQ(font.vJustify, 2);
    EXPECT_EQ(font.direction, 1);
    EXPECT_EQ(LoadFont(font, Dir(), 0, 0, 30.0f), 0); // number 0: only size and direction
    EXPECT_FLOAT_EQ(StrokeTextHeight(font, ""), 30.0f);
    EXPECT_FLOAT_EQ(StrokeTextWidth(font, ""), 0.0f);
}

TEST_F(StrokeFontTest, CharactersOutsideTheFontAreSkipped)
{
    PutFont(1, SmallFont());
    StrokeFont font;
    ASSERT_EQ(LoadFont(font, Dir(), 1, 0, 10.0f), 0);
    EXPECT_FLOAT_EQ(StrokeTextWidth(font, "@A z\x01"
                                          "B"),
                    6.0f + 8.0f);
    Pen pen;
    OutStrokeText(
        font, 0, 0, "@A z", [&](float x, float y) { pen.Move(x, y); }, [&](float x, float y) { pen.Draw(x, y); });
    EXPECT_EQ(pen.log, (std::vector<std::string>{"M 0.000 0.000", "L 0.000 -10.000", "M 6.000 0.000"}));
}

// The justification contract in both directions, with 'A' (a stem of the
// capital height) drawn at (100, 50) at size 10.
TEST_F(StrokeFontTest, JustificationInBothDirections)
{
    PutFont(1, SmallFont());
    struct Case {
        int direction, h, v;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {0, 0, 0, {"M 100.000 50.000", "L 100.000 40.000", "M 106.000 50.000"}},
        {0, 1, 1, {"M 97.000 55.000", "L 97.000 45.000", "M 106.000 50.000"}},
        {0, 2, 2, {"M 94.000 60.000", "L 94.000 50.000", "M 106.000 50.000"}},
        // Vertical: reading upwards; right puts the baseline on x.
        {1, 0, 0, {"M 110.000 50.000", "L 100.000 50.000", "M 100.000 44.000"}},
        {1, 2, 0, {"M 100.000 50.000", "L 90.000 50.000", "M 100.000 44.000"}},
        {1, 1, 2, {"M 105.000 56.000", "L 95.000 56.000", "M 100.000 44.000"}},
    };
    for (const Case& c : cases) {
        StrokeFont font;
        ASSERT_EQ(LoadFont(font, Dir(), 1, c.direction, 10.0f), 0);
        SetStrokeJustify(font, c.h, c.v);
        Pen pen;
        OutStrokeText(
            font, 100, 50, "A", [&](float x, float y) { pen.Move(x, y); }, [&](float x, float y) { pen.Draw(x, y); });
        EXPECT_EQ(pen.log, c.expected) << "direction " << c.direction << " justify " << c.h << "," << c.v;
    }
}

TEST_F(StrokeFontTest, IntegerVariantRoundsAndDividesWholeDots)
{
    // Capital height 3: size 10 gives widths 6 * 10 div 3 = 20 and 8 * 10 div 3 = 26.
    PutFont(1, MakeFont('A', {{6, {{0, 0, 0}, {1, 1, 3}}}, {8, {{0, -2, 0}, {1, 4, 0}}}}, 3));
    IntStrokeFont font;
    ASSERT_EQ(LoadFont(font, Dir(), 1, 0, 10), 0);
    EXPECT_EQ(StrokeTextWidth(font, "AB"), 20 + 26);
    EXPECT_EQ(StrokeTextHeight(font, "AB"), 10);
    EXPECT_EQ(StrokePenWidthInt(font), 3);
    std::vector<std::string> log;
    OutStrokeText(
        font, 10.6f, 20.4f, "AB",
        [&](int x, int y) { log.push_back("M " + std::to_string(x) + " " + std::to_string(y)); },
        [&](int x, int y) { log.push_back("L " + std::to_string(x) + " " + std::to_string(y)); });
    // -2 * 10 div 3 truncates towards zero: -6.
    EXPECT_EQ(log, (std::vector<std::string>{"M 11 20", "L 14 10", "M 31 20", "M 25 20", "L 44 20", "M 57 20"}));
    IntStrokeFont tiny;
    ASSERT_EQ(LoadFont(tiny, Dir(), 1, 0, 2), 0);
    EXPECT_EQ(StrokePenWidthInt(tiny), 1);
}

TEST_F(StrokeFontTest, GeneratedFontsCoverTheCodePage)
{
    for (int number = 1; number <= 10; ++number) {
        StrokeFont font;
        ASSERT_EQ(LoadFont(font, FontDir(), number, 0, 0.0f), 0) << StrokeFontBaseName(number);
        EXPECT_EQ(font.image.firstChar, 32u);
        EXPECT_EQ(font.image.firstChar + font.image.charCount, 256u);
        auto strokes = [&](unsigned char c) {
            std::vector<int> all;
            WalkGlyph(font.image, c, [&](bool draw, int x, int y) { all.insert(all.end(), {draw ? 1 : 0, x, y}); });
            return all;
        };
        const std::string german = Cp437("äöüÄÖÜßéèàç°±µ²");
        for (unsigned char c : german) {
            EXPECT_FALSE(strokes(c).empty()) << StrokeFontBaseName(number) << " code " << int(c);
            EXPECT_GT(StrokeTextWidth(font, std::string(1, static_cast<char>(c))), 0.0f);
        }
        // An umlaut is its base letter with more strokes above it.
        const std::vector<int> a = strokes('a'), ae = strokes(Cp437("ä")[0]);
        ASSERT_GT(ae.size(), a.size());
        EXPECT_TRUE(std::equal(a.begin(), a.end(), ae.begin()));
        EXPECT_GT(StrokeTextWidth(font, "Kurvo"), 0.0f);
    }
}

// Damaged font files: every truncation and many byte changes of a real
// font either load or give 13, and drawing what loaded stays inside the
// file image (the sanitizer build checks every access).
TEST_F(StrokeFontTest, DamagedFontFilesNeverReadOutsideTheImage)
{
    const std::string original = ReadFileBytes(FontDir() + "TRIP.chr");
    ASSERT_GT(original.size(), 1000u);
    std::string all;
    for (int c = 32; c < 256; ++c)
        all.push_back(static_cast<char>(c));
    unsigned seed = 12345;
    auto next = [&]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xffffff;
    };
    int loaded = 0, rejected = 0;
    for (int round = 0; round < 600; ++round) {
        std::string bytes = original;
        if (round < 200) {
            bytes.resize(next() % original.size());
        } else {
            for (int k = 0; k < 1 + round % 8; ++k) {
                // Damage mostly the header and the tables, where offsets live.
                const size_t at = round % 2 ? next() % 1000 : next() % bytes.size();
                bytes[at] = static_cast<char>(next() & 0xff);
            }
        }
        StrokeFontImage image;
        const int result = ParseStrokeFont(std::vector<uint8_t>(bytes.begin(), bytes.end()), image);
        ASSERT_TRUE(result == 0 || result == 13);
        if (result != 0) {
            ++rejected;
            continue;
        }
        ++loaded;
        StrokeFont font;
        font.number = 1;
        font.image = image;
        font.xScale = font.yScale = 10.0f;
        float sum = 0.0f;
        OutStrokeText(
            font, 0, 0, all, [&](float x, float y) { sum += x + y; }, [&](float x, float y) { sum += x - y; });
        EXPECT_TRUE(sum == sum);
    }
    EXPECT_GT(rejected, 150);
    EXPECT_GT(loaded, 10);
}

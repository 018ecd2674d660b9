// The built-in pictures: valid PCX of the right size that decode to the
// drawn bitmap and carry a real picture; the title box geometry.
#include <gtest/gtest.h>

#include "core/logo.h"

namespace {

// A plain reader of 1-bit PCX, independent of the encoder; black (0 bits) is ink.
Bitmap DecodePcx(const std::vector<uint8_t>& pcx)
{
    auto le16 = [&](size_t at) { return pcx.at(at) | (pcx.at(at + 1) << 8); };
    const int w = le16(8) - le16(4) + 1, h = le16(10) - le16(6) + 1;
    const int bytesPerLine = le16(66);
    Bitmap b(w, h);
    size_t at = 128;
    for (int y = 0; y < h; ++y) {
        std::vector<uint8_t> line;
        while (static_cast<int>(line.size()) < bytesPerLine) {
            uint8_t byte = pcx.at(at++);
            int run = 1;
            if ((byte & 0xC0) == 0xC0) {
                run = byte & 0x3F;
                byte = pcx.at(at++);
            }
            line.insert(line.end(), static_cast<size_t>(run), byte);
        }
        EXPECT_EQ(static_cast<int>(line.size()), bytesPerLine) << "a run crosses line " << y;
        for (int x = 0; x < w; ++x)
            if (!(line[static_cast<size_t>(x / 8)] & (0x80 >> (x % 8))))
                b.Set(x, y);
    }
    EXPECT_EQ(at, pcx.size());
    return b;
}

double Ink(const Bitmap& b, int x1, int y1, int x2, int y2)
{
    int set = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            set += b.At(x, y);
    return static_cast<double>(set) / ((x2 - x1) * (y2 - y1));
}

} // namespace

TEST(Pictures, TitleAndSaverArePcxOfTheirSizes)
{
    struct Case {
        const std::vector<uint8_t>& pcx;
        Bitmap drawn;
        int w, h;
    };
    const Case cases[] = {{TitlePicture(), DrawTitleBitmap(), 320, 171}, {SaverPicture(), DrawSaverBitmap(), 176, 54}};
    for (const Case& c : cases) {
        ASSERT_GE(c.pcx.size(), 128u);
        EXPECT_EQ(c.pcx[0], 10);
        EXPECT_EQ(c.pcx[1], 3);
        EXPECT_EQ(c.pcx[2], 1);
        EXPECT_EQ(c.pcx[3], 1);
        EXPECT_EQ(c.pcx[65], 1);
        EXPECT_EQ(c.pcx[66] % 2, 0);
        const Bitmap decoded = DecodePcx(c.pcx);
        ASSERT_EQ(decoded.width, c.w);
        ASSERT_EQ(decoded.height, c.h);
        EXPECT_EQ(decoded.pixels, c.drawn.pixels);
        // A picture, neither empty nor a black block.
        const double ink = Ink(decoded, 0, 0, c.w, c.h);
        EXPECT_GT(ink, 0.04) << c.w;
        EXPECT_LT(ink, 0.4) << c.w;
    }
}

TEST(Pictures, TitleHasTheNameAboveThePlot)
{
    const Bitmap b = DrawTitleBitmap();
    EXPECT_GT(Ink(b, 60, 12, 260, 60), 0.1);   // the letters
    EXPECT_GT(Ink(b, 30, 80, 290, 150), 0.03); // curve, points, error bars
}

TEST(Pictures, SaverHasTheNameBesideThePlot)
{
    const Bitmap b = DrawSaverBitmap();
    EXPECT_GT(Ink(b, 4, 12, 112, 42), 0.08);  // the letters
    EXPECT_EQ(Ink(b, 117, 0, 120, 54), 0.0);  // a clear gap between them
    EXPECT_GT(Ink(b, 120, 7, 173, 48), 0.05); // the plot
}

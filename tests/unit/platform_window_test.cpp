// The window's arithmetic: where the picture stands at every window size,
// and which KURVO_SCALE values force a scale.
#include "platform/driver.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowPlaceTest, LargestWholeScaleCentredWithBlackAround)
{
    struct Case {
        int outW, outH, picW, picH, forced;
        PicturePlace want;
    };
    const Case cases[] = {
        // The start window on a 1280 x 1024 screen, and full screen there.
        {1280, 960, 640, 480, 0, {0, 0, 1280, 960}},
        {1280, 1024, 640, 480, 0, {0, 32, 1280, 960}},
        // Wider and taller windows: bars on both sides or above and below.
        {1000, 700, 640, 480, 0, {180, 110, 640, 480}},
        {1279, 1000, 640, 480, 0, {319, 260, 640, 480}},
        {1920, 1080, 640, 480, 0, {320, 60, 1280, 960}},
        {3840, 2160, 640, 480, 0, {640, 120, 2560, 1920}},
        // The 640 x 200 mode shows its pixels twice as high.
        {1280, 800, 640, 400, 0, {0, 0, 1280, 800}},
        // A forced scale stays below what fits, and shrinks to what fits.
        {1280, 1024, 640, 480, 1, {320, 272, 640, 480}},
        {1920, 1440, 640, 480, 3, {0, 0, 1920, 1440}},
        {1280, 1024, 640, 480, 3, {0, 32, 1280, 960}},
        // Smaller than the picture: shrunk, still 4:3, centred.
        {320, 300, 640, 480, 0, {0, 30, 320, 240}},
        {320, 300, 640, 480, 2, {0, 30, 320, 240}},
        // Nothing to show in.
        {0, 0, 640, 480, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const PicturePlace p = PlacePicture(c.outW, c.outH, c.picW, c.picH, c.forced);
        SCOPED_TRACE(testing::Message() << c.outW << "x" << c.outH << " forced " << c.forced);
        EXPECT_EQ(p.x, c.want.x);
        EXPECT_EQ(p.y, c.want.y);
        EXPECT_EQ(p.width, c.want.width);
        EXPECT_EQ(p.height, c.want.height);
    }
}

TEST(WindowPlaceTest, ScaleVariableTakesOneToSixteenOnly)
{
    const std::pair<const char*, int> cases[] = {
        {nullptr, 0}, {"", 0},    {"0", 0},  {"1", 1},  {"2", 2},  {"02", 2}, {"16", 16}, {"17", 0},
        {"99", 0},    {"123", 0}, {"-1", 0}, {"+2", 0}, {"2x", 0}, {" 2", 0}, {"1.5", 0},
    };
    for (const auto& [text, want] : cases)
        EXPECT_EQ(ParseScale(text), want) << (text ? text : "(unset)");
}

} // namespace

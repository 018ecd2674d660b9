// Save areas: strips within their limits, pixel-exact restore, clipping,
// the file medium when the heap is short, and the movable text.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "ui_fixture.h"

class SaveAreaTest : public UiTest {};

TEST_F(SaveAreaTest, FullScreenOnTheHeapInStrips)
{
    PaintPattern();
    const std::vector<uint8_t> before = ScreenPixels();
    SaveArea area;
    ASSERT_TRUE(area.Save(0, 0, GetMaxX(), GetMaxY(), SaveMedium::Heap));
    const std::vector<unsigned> strips = area.StripSizes();
    EXPECT_GT(strips.size(), 1u);
    for (const unsigned size : strips)
        EXPECT_LE(size, kHeapStripBytes);
    ClearViewPort();
    area.Restore();
    EXPECT_TRUE(area.Empty());
    EXPECT_TRUE(ScreenPixels() == before);
}

TEST_F(SaveAreaTest, CornersInAnyOrderAndBeyondTheScreen)
{
    PaintPattern();
    const std::vector<uint8_t> before = ScreenPixels();
    SaveArea area;
    ASSERT_TRUE(area.Save(700, 500, 600, 440));
    SetFillStyle(SolidFill, 0);
    Bar(600, 440, GetMaxX(), GetMaxY());
    area.Restore();
    EXPECT_TRUE(ScreenPixels() == before);
}

TEST_F(SaveAreaTest, ShortHeapFallsBackToATemporaryFile)
{
    const std::filesystem::path dir = std::filesystem::absolute("ui_tmp");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    setenv("TMP", dir.c_str(), 1);
    saveAreaHeapLimit = 40000; // at most 40959 bytes free
    PaintPattern();
    const std::vector<uint8_t> before = ScreenPixels();
    {
        SaveArea area;
        ASSERT_TRUE(area.Save(0, 0, GetMaxX(), GetMaxY()));
        EXPECT_EQ(area.Medium(), SaveMedium::File);
        const std::filesystem::path name = area.FileName();
        EXPECT_EQ(name.parent_path(), dir);
        EXPECT_TRUE(std::regex_match(name.filename().string(), std::regex("[A-Z]{8}\\.###"))) << name;
        ClearViewPort();
        area.Restore();
        EXPECT_TRUE(ScreenPixels() == before);
    }
    // A popup on the file medium as well.
    const std::vector<uint8_t> under = PixelsBelowKeyLine();
    LoadInputScript("key Space\n");
    MessageBox("Hallo");
    EXPECT_TRUE(PixelsBelowKeyLine() == under);
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    unsetenv("TMP");
}

TEST_F(SaveAreaTest, MovableTextStaysOnTheScreen)
{
    PaintPattern();
    const std::vector<uint8_t> before = ScreenPixels();
    MovableText text;
    text.Create(100, 100, "Beschriftung", 0, 0, 15);
    EXPECT_FALSE(ScreenPixels() == before);
    // Dragged far to the right and up: held so that the whole text stays visible.
    text.MoveTo(10000, -50);
    EXPECT_EQ(text.X(), GetMaxX() - (12 * 8 + 2));
    EXPECT_EQ(text.Y(), 8 + 1);
    LoadInputScript("key c\nkey Left\nkey f\nkey f\nkey Down\nkey Enter\n");
    int x = 0, y = 0;
    text.Drag(0, 0, GetMaxX(), GetMaxY(), x, y);
    EXPECT_EQ(x, GetMaxX() - 98 - 8);
    EXPECT_EQ(y, 9 + 2);
    text.MoveTo(100, 100);
    text.Free();
    // Every move put the background back: the screen is the pattern with
    // the text drawn once at its last place.
    const std::vector<uint8_t> moved = ScreenPixels();
    PaintPattern();
    SetColor(15);
    SetTextStyle(DefaultFont, HorizDir, 1);
    SetTextJustify(LeftText, BottomText);
    OutTextXY(100, 100, "Beschriftung");
    EXPECT_TRUE(ScreenPixels() == moved);
}

TEST_F(SaveAreaTest, MovableTextFollowsTheMouseUntilTheLeftButton)
{
    UseMouse();
    PaintPattern();
    MovableText text;
    text.Create(100, 100, "Text", 1, 1, 15);
    // The mouse is confined to the rectangle; keys are not read meanwhile.
    LoadInputScript("point 200 150\npoint 600 400\nclick left\nkey Enter\n");
    int x = 0, y = 0;
    text.Drag(50, 50, 300, 300, x, y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 300);
    text.Free();
    EXPECT_EQ(ReadInput(), Key::Enter);
}

// A picture of the caller's (the legend) is dragged as a text is: held by
// its own extents on the screen, the background put back on every move,
// and drawn by the caller's function at each place.
TEST_F(SaveAreaTest, MovablePictureKeepsItsExtentsOnTheScreen)
{
    PaintPattern();
    auto box = [](int x, int y) {
        SetColor(14);
        Rectangle(x, y, x + 40, y + 20);
    };
    MovableText picture;
    picture.Create(100, 100, 1, 42, 1, 22, box);
    picture.MoveTo(10000, 10000);
    EXPECT_EQ(picture.X(), GetMaxX() - 42);
    EXPECT_EQ(picture.Y(), GetMaxY() - 22);
    LoadInputScript("key c\nkey Left\nkey Up\nkey Enter\n");
    int x = 0, y = 0;
    picture.Drag(0, 0, GetMaxX(), GetMaxY(), x, y);
    EXPECT_EQ(x, GetMaxX() - 42 - 8);
    EXPECT_EQ(y, GetMaxY() - 22 - 8);
    picture.Free();
    const std::vector<uint8_t> moved = ScreenPixels();
    PaintPattern();
    box(x, y);
    EXPECT_TRUE(ScreenPixels() == moved);
}

TEST_F(SaveAreaTest, NoMediumLeftEndsTheProgramWithError101)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    saveAreaHeapLimit = 40000;
    setenv("TMP", "ui_no_such_directory", 1);
    EXPECT_EXIT(
        {
            SaveArea area;
            area.Save(0, 0, 100, 100);
        },
        ::testing::ExitedWithCode(101), "");
    // The medium asked for alone fails without ending anything.
    SaveArea area;
    EXPECT_FALSE(area.Save(0, 0, 100, 100, SaveMedium::File));
    EXPECT_FALSE(area.Save(0, 0, 100, 100, SaveMedium::Ems));
    EXPECT_TRUE(area.Empty());
    unsetenv("TMP");
}

// ReadInput with the mouse translation, the screen saver and the blinking
// insertion mark, fed by the input script.
#include <gtest/gtest.h>

#include "core/logo.h"
#include "ui_fixture.h"

class InputTest : public UiTest {};

// Script events and the codes ReadInput delivers for them.
TEST_F(InputTest, MouseAndKeysBecomeKeyCodes)
{
    struct Case {
        const char* script;
        std::vector<KeyCode> codes;
    };
    const Case cases[] = {
        {"click left\nclick right\nclick middle\n", {513, 514, 515}},
        {"move 10 0\nmove 10 0\nmove 10 0\nkey a\n", {517, 'a'}}, // 30 > 25 on the third
        {"move -26 0\nmove 0 16\nmove 0 -16\n", {516, 519, 518}},
        {"move 25 0\nmove 0 15\nkey b\n", {'b'}},   // thresholds not crossed
        {"move 20 20\nmove 20 20\nkey c\n", {'c'}}, // equal magnitudes: nothing
        {"move 20 20\nmove 20 20\nmove 1 0\n", {517}},
        {"key F1\nkey Del\nkey Ctrl+Right\ncode 371\n", {315, 339, 372, 371}},
    };
    for (const Case& c : cases) {
        SetUp();
        UseMouse();
        LoadInputScript(c.script);
        for (const KeyCode expected : c.codes)
            EXPECT_EQ(ReadInput(), expected) << c.script;
    }
}

TEST_F(InputTest, MotionResetsOnlyItsOwnSum)
{
    UseMouse();
    // X reaches 30 and resets; Y keeps its 12 and crosses with 4 more.
    LoadInputScript("move 10 12\nmove 20 0\nmove 0 4\nkey x\n");
    EXPECT_EQ(ReadInput(), Key::MouseMoveRight);
    EXPECT_EQ(ReadInput(), Key::MouseMoveDown);
    EXPECT_EQ(ReadInput(), 'x');
}

TEST_F(InputTest, NoMouseMeansNoMouseCodes)
{
    LoadInputScript("key q\n");
    EXPECT_EQ(PollMouse(), Key::None);
    EXPECT_TRUE(InputPending());
    EXPECT_EQ(ReadInput(), 'q');
}

TEST_F(InputTest, ScreenSaverAfterIdleTicksAndOnCtrlF10)
{
    const char* scripts[] = {
        "ticks 3000\nkey a\nkey b\n", // idle: the saver starts, a ends it and is dropped
        "key Ctrl+F10\nkey a\nkey b\n",
        "ticks 2999\nkey b\n", // not yet idle long enough
    };
    for (const char* script : scripts) {
        SetUp();
        PaintPattern();
        const std::vector<uint8_t> before = ScreenPixels();
        LoadInputScript(script);
        EXPECT_EQ(ReadInput(), 'b') << script;
        EXPECT_TRUE(ScreenPixels() == before) << script;
    }
    // With the picture, drawn anew every 100 ticks.
    const char* withPicture[] = {
        "ticks 3000\nticks 100\nticks 250\nkey a\nkey b\n",
        "key Ctrl+F10\nticks 100\nclick left\nkey b\n",
    };
    for (const char* script : withPicture) {
        SetUp();
        UseMouse();
        SetSaverPicture(&SaverPicture());
        PaintPattern();
        const std::vector<uint8_t> before = ScreenPixels();
        LoadInputScript(script);
        EXPECT_EQ(ReadInput(), 'b') << script;
        EXPECT_TRUE(ScreenPixels() == before) << script;
    }
}

TEST_F(InputTest, InsertionMarkBlinksFiveTicksOnFiveOff)
{
    SetFillStyle(SolidFill, 0);
    Bar(0, 0, GetMaxX(), GetMaxY());
    MoveTo(100, 100);
    ShowInsertionMark();
    const std::pair<int, bool> steps[] = {{1, true}, {4, true},  {1, false}, {4, false},
                                          {1, true}, {10, true}, {5, false}};
    for (const auto& [ticks, shown] : steps) {
        LoadInputScript("ticks " + std::to_string(ticks) + "\nkey a\n");
        InputIdle();
        EXPECT_EQ(InsertionMarkShown(), shown) << "after " << ticks;
        // An underline of the width of "A" on the three rows up to the position.
        EXPECT_EQ(Pixel(100, 100), shown ? 15 : 0);
        EXPECT_EQ(Pixel(107, 98), shown ? 15 : 0);
        EXPECT_EQ(Pixel(108, 100), 0);
        EXPECT_EQ(Pixel(100, 97), 0);
    }
    PauseInsertionMark();
    LoadInputScript("ticks 20\nkey a\n");
    InputIdle();
    EXPECT_FALSE(InsertionMarkShown());
    HideInsertionMark();
    EXPECT_FALSE(InsertionMarkActive());
    EXPECT_EQ(Pixel(100, 100), 0);
}

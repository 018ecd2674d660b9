// The toolkit's small pieces: FormatReal, key case, number characters,
// file tests, the beep and the colour schemes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "core/colours.h"
#include "ui_fixture.h"

class BasicsTest : public UiTest {};

TEST_F(BasicsTest, FormatRealExamples)
{
    struct Case {
        float value;
        int width;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, 10, " 0.0"},
        {0.0f, 3, " 0.0"},
        {3.5f, 10, "3.50000000"},
        {-5.0f, 10, "-5.0000000"},
        {12345.6f, 10, " 1.23456e4"},
        {0.00025f, 10, " 2.5000e-4"},
        {0.5f, 11, "0.500000000"},
        {125000.0f, 11, " 1.250000e5"},
        {9999.5f, 11, "9999.500000"},
        {10000.0f, 11, " 1.000000e4"},
        {1e-20f, 11, " 1.0000e-20"},
        {1.0f / 0.0f, 11, " INF"},
        {9.999999e-5f, 10, " 1.0000e-4"},
        {2.0f, 1, "2"},
        // A negative number keeps the width; its last digit is rounded.
        {-0.0078125f, 11, "-7.81250e-3"},
        {-0.002f, 10, "-2.0000e-3"},
        {-3e38f, 10, "-3.0000e38"},
        {-0.00002f, 10, "-2.0000e-5"},
        {-123456.7f, 10, "-1.23457e5"},
        // Scaled in extended precision: the last digit of the single's value.
        {80043912.0f, 11, " 8.004391e7"},
        {9899234304.0f, 11, " 9.899234e9"},
        {-80043912.0f, 11, "-8.004391e7"},
        // No room for a decimal: the point stays, the digit is rounded, a
        // carry that shortens the exponent gains a decimal.
        {0.005f, 6, " 5.e-3"},
        {-0.005f, 6, "-5.e-3"},
        {0.0057f, 6, " 6.e-3"},
        {0.0097f, 6, " 1.e-2"},
        {9.7e-10f, 7, " 1.0e-9"},
        // Narrower still: only cut; the exponent alone when nothing is left.
        {0.0057f, 5, " 5e-3"},
        {1.5e-20f, 3, "e-20"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatReal(c.value, c.width), c.text) << c.value << " width " << c.width;
}

// Every scientific text has exactly the width the exponent leaves room for,
// whatever the sign: a longer one overruns its field.
TEST_F(BasicsTest, FormatRealKeepsTheWidth)
{
    const float values[] = {1e-30f,   3.3e-7f,   0.0099999f, 0.00999999f,  9.99999e-5f,
                            10000.0f, 99999.99f, 1.5e12f,    9.9999999e9f, 3e38f};
    for (const float v : values)
        for (const float signedValue : {v, -v})
            for (int width = 7; width <= 14; ++width) {
                const std::string text = FormatReal(signedValue, width);
                EXPECT_EQ(static_cast<int>(text.size()), width) << signedValue << " -> " << text;
                EXPECT_EQ(text[0], signedValue < 0 ? '-' : ' ') << text;
                EXPECT_EQ(text[2], '.') << text;
            }
}

TEST_F(BasicsTest, UpCaseKeyAndNumberCharacters)
{
    const std::pair<KeyCode, KeyCode> keys[] = {
        {'a', 'A'},
        {'z', 'Z'},
        {'A', 'A'},
        {'1', '1'},
        {129, 154},
        {132, 142},
        {148, 153},
        {225, 225},
        {130, 130},
        {Key::F1, Key::F1},
        {Key::MouseLeft, Key::MouseLeft},
        {'{', '{'},
        {'`', '`'},
    };
    for (const auto& [in, out] : keys)
        EXPECT_EQ(UpCaseKey(in), out) << in;
    for (const char c : std::string("+-.0123456789Ee"))
        EXPECT_TRUE(IsNumberChar(c)) << c;
    for (const char c : std::string(" ,xdD/"))
        EXPECT_FALSE(IsNumberChar(c)) << c;
}

TEST_F(BasicsTest, FileTestsAndBeep)
{
    const std::string dir = "ui_files";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    EXPECT_FALSE(FileExists(dir));
    EXPECT_FALSE(FileExists(dir + "/neu.txt"));
    EXPECT_TRUE(EnsureFileCreatable(dir + "/neu.txt"));
    EXPECT_TRUE(FileExists(dir + "/neu.txt"));
    EXPECT_EQ(std::filesystem::file_size(dir + "/neu.txt"), 0u);
    EXPECT_FALSE(EnsureFileCreatable(dir + "/fehlt/neu.txt"));
    Beep();
    EXPECT_EQ(NewTrace(), "beep\n");
}

TEST_F(BasicsTest, SchemesAndTheStartUpChoice)
{
    ApplyScheme(2);
    EXPECT_EQ(config.colours[ColPopupBackground], 8);
    ApplyScheme(3);
    EXPECT_EQ(config.colours[ColPopupBackground], 0);
    EXPECT_EQ(config.colours[ColPopupText], 15);
    ApplyScheme(5); // no such scheme: nothing changes
    EXPECT_EQ(config.colours[ColPopupText], 15);
    ApplyScheme(4);
    EXPECT_EQ(config.colours[ColBackground], 15);
    EXPECT_EQ(config.colours[ColText], 0);

    // A 16-colour display starts with the default scheme, unless GC: names one.
    ApplyScheme(2);
    screenSettings.colourScheme = 0;
    ColoursForDisplay();
    EXPECT_EQ(config.colours, ConfigBlock().colours);
    screenSettings.colourScheme = 4;
    ColoursForDisplay();
    EXPECT_EQ(config.colours[ColBackground], 15);
    screenSettings.colourScheme = 0;
}

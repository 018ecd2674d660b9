// The data reader: data lines, text and binary files, type detection, bad
// input and the next file name.
#include <cmath>
#include <cstring>

#include "data/readerror.h"
#include "data_fixture.h"

namespace {

using ReaderTest = DataTest;

// The listed values are compared only when data is true, and only as many as are listed, so "7"
// with needed 0 checks nothing but the return value.
struct LineCase {
    const char* line;
    int needed;
    bool data;
    std::vector<float> values;
};

TEST(ParseDataLine, TokenAndLineRules)
{
    // Blanks, a tab, commas and semicolons all part numbers here. A line is judged only until
    // needed numbers are found: "3 x 4" passes with 3 and 4 because the x is passed over, while "1
    // 5-3" fails because its second token is no number.
    const LineCase cases[] = {
        {"1 2", 2, true, {1, 2}},
        {"  -3.5e2  7", 2, true, {-350, 7}},
        {"1,5 2,5", 2, true, {1, 5}}, // a decimal comma splits
        {"+.5;3.;1E-2", 3, true, {0.5f, 3, 0.01f}},
        {"1 2 3 4", 2, true, {1, 2}}, // tokens after N are ignored
        {"1\t2", 2, true, {1, 2}},
        {"1 2 ", 3, false, {}}, // too few
        {"e5 7", 2, false, {}},
        {"E5 7", 2, false, {}},
        {"\t1 2", 2, false, {}}, // a leading tab is no blank
        {"# 1 2", 2, false, {}},
        {"", 1, false, {}},
        {"   ", 1, false, {}},
        {"1 2e", 2, false, {}},    // dangling exponent
        {"1 --2", 2, false, {}},   // second sign
        {"1 2.3.4", 2, false, {}}, // second point
        {"1 +-2", 2, false, {}},
        {"1 .", 2, false, {}},
        {"1 5-3", 2, false, {}},
        {"1 1e99999", 2, false, {}}, // beyond the 80-bit range
        {"3 x 4", 2, true, {3, 4}},
        {"7", 0, true, {}},
    };
    for (const LineCase& c : cases) {
        // A fresh zeroed array for each line keeps numbers of an earlier case from passing for
        // this one. Eight slots are enough, as no case asks for more than three.
        float values[8] = {};
        EXPECT_EQ(ParseDataLine(c.line, values, c.needed), c.data) << '"' << c.line << '"';
        // What a refused line leaves in the array is not part of the contract tested here.
        if (!c.data)
            continue;
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_FLOAT_EQ(values[i], c.values[i]) << '"' << c.line << '"' << i;
    }
}

TEST_F(ReaderTest, TextFileSkipsNonDataLinesWithAnyLineEnd)
{
    for (const char* end : {"\r\n", "\n", "\r"}) {
        // Each line end starts from an empty table, since the checks below expect exactly one
        // curve, in slot 1.
        ResetDataWorld();
        std::string text;
        for (const char* line : {"# comment", "1 2", "2 4.5", "end", "3 8"})
            text += std::string(line) + end;
        const ReadResult result = Load("lines", "txt", text);
        ASSERT_TRUE(result) << result.text;
        ASSERT_EQ(curveTable.curveCount, 1);
        const Curve& c = curveTable[1];
        EXPECT_EQ(Values(c.x), (std::vector<float>{1, 2, 3}));
        EXPECT_EQ(Values(c.y), (std::vector<float>{2, 4.5f, 8}));
        EXPECT_EQ(result.text, "OK.");
        EXPECT_EQ(curveTable.names[1], "lines.txt");
    }
}

TEST_F(ReaderTest, TextColumnsGoToCurvesInOrder)
{
    // The columns run X, X error, then Y and Y error for each curve. The first row thus splits
    // into 0.5 and 0.05 for the file, 1.0 and 0.1 for curve 1, 2.0 and 0.2 for curve 2.
    config.curvesPerFile = 2;
    readerOptions.withYErrors = true;
    readerOptions.withXErrors = true;
    ASSERT_TRUE(Load("two", "dat", "0.5 0.05 1.0 0.1 2.0 0.2\n1.5 0.06 3 0.3 4 0.4\n"));
    ASSERT_EQ(curveTable.curveCount, 2);
    const Curve& a = curveTable[1];
    const Curve& b = curveTable[2];
    EXPECT_EQ(Values(a.x), (std::vector<float>{0.5f, 1.5f}));
    EXPECT_EQ(Values(b.x), Values(a.x));
    EXPECT_EQ(Values(b.xError), (std::vector<float>{0.05f, 0.06f}));
    EXPECT_EQ(Values(a.y), (std::vector<float>{1, 3}));
    EXPECT_EQ(Values(a.yError), (std::vector<float>{0.1f, 0.3f}));
    EXPECT_EQ(Values(b.y), (std::vector<float>{2, 4}));
    EXPECT_EQ(Values(b.yError), (std::vector<float>{0.2f, 0.4f}));
    // Curves from one file share one entry in the name list, so both carry the same name number.
    EXPECT_EQ(a.nameNumber, b.nameNumber);
}

TEST_F(ReaderTest, TextWithoutXSortingAndLongLines)
{
    // Auto-sort orders the points; a line is looked at up to 65535
    // characters, so a number behind that is not on it; Ctrl-Z ends the file.
    std::string text = "3 30\n1 10\n2 20\n";
    // The 40 starts behind 1 + 65540 characters, past the part that is looked at. The line then
    // has one number instead of two and is dropped, which is why X = 4 is missing from the
    // expected values.
    text += "4";
    text.append(65540, ' ');
    // With only 1000 blanks between them both numbers lie within the limit, so this long line does
    // give the point 4.5, 45.
    text += "40\n4.5";
    text.append(1000, ' ');
    text += "45\n";
    // The literal is split because a hex escape takes in all hex digits that follow it: unsplit,
    // the 6 would become part of the escape. The row behind the Ctrl-Z must not show up as a
    // point.
    text += "5 50\n\x1A"
            "6 60\n";
    ASSERT_TRUE(Load("sort", "txt", text));
    EXPECT_EQ(Values(curveTable[1].x), (std::vector<float>{1, 2, 3, 4.5f, 5}));
    EXPECT_EQ(Values(curveTable[1].y), (std::vector<float>{10, 20, 30, 45, 50}));

    ResetDataWorld();
    // Without an X column the points are numbered from 0. Sorting is off and Y is unordered, so
    // the check also shows that the file's order is kept.
    readerOptions.withX = false;
    readerOptions.autoSort = false;
    config.autoDetect = false; // a file this short with a byte order mark looks binary
    ASSERT_TRUE(Load("nox", "txt",
                     "\xEF\xBB\xBF"
                     "5\n7\n6\n"));
    EXPECT_EQ(Values(curveTable[1].x), (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(Values(curveTable[1].y), (std::vector<float>{5, 7, 6}));
}

TEST_F(ReaderTest, ASecondFileComesInTheCurrentDisplayUnits)
{
    ASSERT_TRUE(Load("first", "txt", "1000 5\n2000 6\n"));
    // The scale is set after the first load and the table is not reset. Only the second file is
    // divided by it: 3000 / 1000 = 3.
    plot.x.scale = 1000.0f;
    plot.x.exponent = 3;
    ASSERT_TRUE(Load("second", "txt", "3000 7\n4000 8\n"));
    ASSERT_EQ(curveTable.curveCount, 2);
    EXPECT_EQ(Values(curveTable[2].x), (std::vector<float>{3, 4}));
    EXPECT_EQ(Values(curveTable[1].x), (std::vector<float>{1000, 2000})); // untouched
    EXPECT_EQ(curveTable.nameCount, 2);
}

// The bytes are a std::string because several cases hold NULs. Such literals need an explicit
// length, or they would end at the first NUL.
struct BadCase {
    const char* what;
    std::string bytes;
    int type; // forced file type, auto-detection off; -1: detect
    int code;
    std::string text;
};

TEST_F(ReaderTest, BadInputLeavesTheTableAsItWas)
{
    std::string many;
    for (int i = 0; i < 16384; ++i)
        many += "1 2\n";
    // "1e4000" fits the 80-bit range but not a single, so its line counts as data and the load
    // fails with code 9 and the line number. That differs from 1e99999 in the line test above,
    // which makes the line no data at all. The binary cases name the point instead of a line.
    const BadCase cases[] = {
        {"empty", "", 0, 1, "Weniger als zwei Werte!"},
        {"one line", "1 2\r\n", 0, 1, "Weniger als zwei Werte!"},
        {"junk", std::string("\x01\xff\x80\x00\x13\x99", 6), 0, 1, "Weniger als zwei Werte!"},
        {"NULs", std::string(5000, '\0'), 0, 1, "Weniger als zwei Werte!"},
        {"too many", many, 0, 2, "Zu Viele Werte"},
        {"long line", std::string(100000, '7'), 0, 1, "Weniger als zwei Werte!"},
        {"1e4000", "1 2\n2 1e4000\n3 4\n", 0, 9, "Ungültiger Zahlenwert in Zeile 2"},
        {"short double", "abc", 7, 1, "Weniger als zwei Werte!"},
        {"NaN single", std::string("\0\0\x80\x3f\0\0\xc0\x7f\0\0\0\x40\0\0\0\x40", 16), 6, 9,
         "Ungültiger Zahlenwert bei Punkt 1"},
        {"double beyond single",
         std::string("\0\0\0\0\0\0\xf0\x3f\0\0\0\0\0\0\xf0\x7f"
                     "\0\0\0\0\0\0\xf0\x3f\0\0\0\0\0\0\xf0\x3f",
                     32),
         7, 9, "Ungültiger Zahlenwert bei Punkt 1"},
        {"extended NaN", std::string(40, '\xff'), 8, 9, "Ungültiger Zahlenwert bei Punkt 1"},
    };
    for (const BadCase& c : cases) {
        ResetDataWorld();
        ASSERT_TRUE(Load("good", "txt", "1 1\n2 2\n"));
        // This is a copy, not a reference, so it still holds the good values if the failing load
        // were to touch the curve.
        const std::vector<float> before = curveTable[1].y;
        // The type is forced only after the good file is in, because that file is text and would
        // otherwise be read as the forced type too.
        config.autoDetect = c.type < 0;
        if (c.type >= 0)
            config.fileType = static_cast<uint8_t>(c.type);
        const ReadResult result = Load("bad", "dat", c.bytes);
        EXPECT_FALSE(result) << c.what;
        EXPECT_EQ(result.code, c.code) << c.what;
        EXPECT_EQ(result.text, Cp437(c.text)) << c.what;
        EXPECT_EQ(curveTable.curveCount, 1) << c.what;
        EXPECT_EQ(curveTable.nameCount, 1) << c.what;
        EXPECT_EQ(curveTable[1].y, before) << c.what;
    }
}

TEST_F(ReaderTest, MissingFilesAndOptionsWithoutValues)
{
    Select("nothere", "dat");
    const ReadResult missing = ReadDataFile(true);
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.code, 7);
    EXPECT_EQ(missing.text, "nothere.dat  existiert nicht!");
    // A directory exists under the name asked for, yet it is reported with the same code as a
    // missing file.
    std::filesystem::create_directories(ScratchDir() / "adir.dat");
    Select("adir", "dat");
    const ReadResult directory = ReadDataFile(true);
    EXPECT_FALSE(directory);
    EXPECT_EQ(directory.code, 7);

    // No curves and no X column leave a point without a single value. Text and binary reading both
    // have to refuse this with code 9, and before the file's name is entered.
    config.curvesPerFile = 0;
    readerOptions.withX = false;
    config.autoDetect = false;
    for (int type : {0, 4}) {
        config.fileType = static_cast<uint8_t>(type);
        const ReadResult result = Load("zero", "dat", "1\n2\n3\n4\n");
        EXPECT_FALSE(result) << type;
        EXPECT_EQ(result.code, 9) << type;
        EXPECT_EQ(curveTable.nameCount, 0);
    }
    // With an X column a count of 0 reads nothing but still names the file.
    readerOptions.withX = true;
    // The loop above left type 4 behind, so text has to be set again for this load.
    config.fileType = 0;
    EXPECT_TRUE(Load("zero", "dat", "1\n2\n3\n4\n"));
    EXPECT_EQ(curveTable.curveCount, 0);
    EXPECT_EQ(curveTable.nameCount, 1);
    // A negative count is an error even with an X column, unlike the count of 0 just before.
    config.curvesPerFile = -2;
    const ReadResult negative = Load("zero", "dat", "1\n2\n3\n4\n");
    EXPECT_FALSE(negative);
    EXPECT_EQ(negative.code, 9);
}

// Little-endian bytes of the eight binary formats.
std::string Bytes(int type, double v)
{
    std::string out;
    // Writes the low n bytes of u, lowest first. Shifting makes the result independent of the byte
    // order of the machine running the test.
    auto put = [&](uint64_t u, int n) {
        for (int i = 0; i < n; ++i)
            out += static_cast<char>((u >> (8 * i)) & 0xFF);
    };
    switch (type) {
    // The value must be zero or more and in range for types 1 and 2, since converting a negative
    // double to an unsigned integer is undefined. The signed types go through a signed integer
    // first for that reason.
    case 1: put(static_cast<uint8_t>(v), 1); break;
    case 2: put(static_cast<uint16_t>(v), 2); break;
    case 3: put(static_cast<uint16_t>(static_cast<int16_t>(v)), 2); break;
    case 4: put(static_cast<uint32_t>(static_cast<int32_t>(v)), 4); break;
    case 5: {
        // Zero needs its own branch: frexp gives m = 0, and m * 2 - 1 would be -1, which cannot be
        // converted to an unsigned fraction.
        if (v == 0) {
            put(0, 6);
            break;
        }
        int e = 0;
        const double m = std::frexp(std::fabs(v), &e); // m in [0.5, 1)
        // The leading one bit is not stored, so m * 2 - 1 keeps just the 39 bits behind it, and
        // the sign takes bit 39. For -2.5, m is 0.625 and e is 2: the exponent byte is 130, the
        // fraction 0.25, and the last byte 0x20 | 0x80 = 0xA0.
        const uint64_t fraction = static_cast<uint64_t>(std::ldexp(m * 2 - 1, 39));
        out += static_cast<char>(e + 128);
        put(fraction | (v < 0 ? uint64_t{1} << 39 : 0), 5);
        break;
    }
    case 6: {
        const float f = static_cast<float>(v);
        uint32_t u;
        std::memcpy(&u, &f, 4);
        put(u, 4);
        break;
    }
    case 7: {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        put(u, 8);
        break;
    }
    default: {
        int e = 0;
        const double m = std::frexp(std::fabs(v), &e);
        // Here the leading one is stored: m is at least 0.5, so scaling by 2^64 sets bit 63. For
        // 1, m is 0.5 and e is 1, giving the mantissa 2^63 and the exponent 16383.
        const uint64_t mantissa = v == 0 ? 0 : static_cast<uint64_t>(std::ldexp(m, 64));
        put(mantissa, 8);
        put(v == 0 ? 0 : static_cast<uint64_t>(e - 1 + 16383) | (v < 0 ? 0x8000 : 0), 2);
        break;
    }
    }
    return out;
}

TEST_F(ReaderTest, EveryBinaryTypeReadsPointByPoint)
{
    config.autoDetect = false;
    config.curvesPerFile = 2;
    readerOptions.withYErrors = true;
    readerOptions.autoSort = false;
    // Two points: X, then per curve Y and its error.
    const std::vector<double> signedValues = {-3, 100, 2, 40, 4, 7, 1, 8, 3, 9};
    const std::vector<double> unsignedValues = {3, 100, 2, 40, 4, 7, 1, 8, 3, 9};
    for (int type = 1; type <= 8; ++type) {
        ResetDataWorld();
        config.autoDetect = false;
        config.curvesPerFile = 2;
        readerOptions.withYErrors = true;
        readerOptions.autoSort = false;
        config.fileType = static_cast<uint8_t>(type);
        // Types 1 and 2 cannot hold the -3, so they get the same list with 3 in its place.
        const auto& values = type <= 2 ? unsignedValues : signedValues;
        std::string bytes;
        // A factor of 0.25 gives the floating types real fractions, such as -0.75, that are still
        // exact in binary, so the checks can compare for equality.
        for (double v : values)
            bytes += Bytes(type, type >= 5 ? v * 0.25 : v);
        // Dropping the first byte leaves one byte less than a whole value. For type 1 that is
        // nothing, so its file has no remainder.
        bytes += Bytes(type, 1).substr(1); // a partial value at the end is ignored
        const ReadResult result = Load("bin", "byt", bytes);
        ASSERT_TRUE(result) << type << " " << result.text;
        ASSERT_EQ(curveTable.curveCount, 2) << type;
        const float f = type >= 5 ? 0.25f : 1.0f;
        const Curve& a = curveTable[1];
        const Curve& b = curveTable[2];
        EXPECT_EQ(Values(a.x), (std::vector<float>{static_cast<float>(values[0]) * f, 7 * f})) << type;
        EXPECT_EQ(Values(a.y), (std::vector<float>{100 * f, 1 * f})) << type;
        EXPECT_EQ(Values(a.yError), (std::vector<float>{2 * f, 8 * f})) << type;
        EXPECT_EQ(Values(b.y), (std::vector<float>{40 * f, 3 * f})) << type;
        EXPECT_EQ(Values(b.yError), (std::vector<float>{4 * f, 9 * f})) << type;
        EXPECT_EQ(Values(b.x), Values(a.x)) << type;
    }
}

TEST(BinaryFormats, RealAndExtendedDecodeBitExactly)
{
    const uint8_t one[6] = {0x81, 0, 0, 0, 0, 0};
    const uint8_t minus2_5[6] = {0x82, 0, 0, 0, 0, 0xA0};
    // An exponent byte of 0 means zero, whatever the other five bytes hold.
    const uint8_t zero[6] = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(DecodeReal48(one), 1.0L);
    EXPECT_EQ(DecodeReal48(minus2_5), -2.5L);
    EXPECT_EQ(DecodeReal48(zero), 0.0L);
    const uint8_t xOne[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
    const uint8_t xMinusTenth[10] = {0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0xBF};
    // The top mantissa bit is clear although the exponent is not zero. Such a number is not
    // normalized and must decode to NaN, not to 0.5.
    const uint8_t xUnnormal[10] = {0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x3F};
    EXPECT_EQ(DecodeExtended(xOne), 1.0L);
    // Neighbouring doubles near 0.1 are about 1.4e-17 apart, so this tolerance accepts only the
    // double -0.1 itself.
    EXPECT_NEAR(static_cast<double>(DecodeExtended(xMinusTenth)), -0.1, 1e-18);
    EXPECT_TRUE(std::isnan(DecodeExtended(xUnnormal)));
}

TEST_F(ReaderTest, ASingleFileWithARemainderUsesWholePoints)
{
    config.autoDetect = false;
    config.fileType = 6;
    config.curvesPerFile = 2;
    std::string bytes;
    // A point is X and two Y values, 12 bytes. The 40 bytes hold three points and 4 bytes over, so
    // the last value, 9, is dropped and curve 2 gets 2, 5 and 8.
    for (int i = 0; i < 10; ++i)
        bytes += Bytes(6, i);
    ASSERT_TRUE(Load("forty", "sgl", bytes));
    EXPECT_EQ(curveTable[1].count, 3);
    EXPECT_EQ(Values(curveTable[2].y), (std::vector<float>{2, 5, 8}));
}

struct DetectCase {
    const char* what;
    std::string bytes;
    int current;
    int expected;
};

TEST_F(ReaderTest, TypeDetection)
{
    // 50 of 1000 characters are replaced here and 150 in the next string. The two cases enclose
    // the share at which a file turns binary without fixing it exactly.
    std::string fivePercent(1000, 'a');
    for (int i = 0; i < 50; ++i)
        fivePercent[static_cast<size_t>(i * 20)] = '\x01';
    std::string fifteen(1000, 'a');
    for (int i = 0; i < 150; ++i)
        fifteen[static_cast<size_t>(i * 6)] = '\x01';
    const std::string bin = "\x01\x02\x03";
    // Gives exactly n bytes, none of them text, so that the size and the current type decide the
    // result.
    auto binary = [&](size_t n) {
        std::string s;
        while (s.size() < n)
            s += bin;
        return s.substr(0, n);
    };
    // Sizes have to fit whole points of X and one Y, not just whole values. 60 bytes are 15
    // singles but 7.5 points, so single is given up for extended, 60 / 20 = 3. Likewise 36 bytes
    // fail as singles and fit real, 36 / 12 = 3. A current binary type that fits is kept, as type
    // 4 is for 1000 bytes.
    const DetectCase cases[] = {
        {"graphic after blank lines", "\r\n\r\n  Kurvo graphicfile\r\n", 0, 11},
        {"graphic behind text", "x Kurvo graphicfile\r\n", 0, 0},
        {"spectrum size", std::string(2093, 'a'), 0, 10},
        {"5% others is text", fivePercent, 3, 0},
        {"15% others is binary", fifteen, 0, 6}, // 1000 = 250 singles
        {"empty file is binary", "", 0, 6},
        {"current binary type fits", binary(1000), 4, 4},
        {"extended", binary(60), 0, 8},
        {"real", binary(36), 0, 5},
        {"integer", binary(28), 0, 3},
        {"byte", binary(7), 0, 1},
        {"current type does not fit", binary(60), 6, 8},
        // Tabs are separators of the text reader, so they count as text; a
        // byte order mark is skipped before counting.
        {"tab-separated columns", "0\t0\r\n1\t1\r\n2\t4\r\n", 6, 0},
        {"byte order mark",
         "\xEF\xBB\xBF"
         "1 2\n2 3\n",
         6, 0},
        {"byte order mark and tabs",
         "\xEF\xBB\xBF"
         "1\t2\n2\t3\n",
         6, 0},
        {"a mark alone is no text", "\xEF\xBB\xBF", 0, 1},
    };
    for (const DetectCase& c : cases) {
        // The configured type is both input and output: detection starts from it and stores its
        // result there, hence the two checks below.
        config.fileType = static_cast<uint8_t>(c.current);
        WriteFile("detect.dat", c.bytes);
        Select("detect", "dat");
        EXPECT_EQ(DetectFileType("detect.dat"), c.expected) << c.what;
        EXPECT_EQ(config.fileType, c.expected) << c.what;
    }
}

TEST(NextFileName, CountsTheFirstNumberUp)
{
    // Only the first group of digits counts, and the text behind it stays. Leading zeros keep
    // their width, while 9 and 99 grow by a digit. Names without digits and the eleven-digit
    // number come back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"MESS007", "MESS008"},
        {"A9B", "A10B"},
        {"X99", "X100"},
        {"NAME", "NAME"},
        {"R2D2", "R3D2"},
        {"", ""},
        {"F99999999999", "F99999999999"},
        {"0", "1"},
    };
    for (const auto& [in, out] : cases) {
        std::string name = in;
        NextFileName(name);
        EXPECT_EQ(name, out) << in;
    }
}

} // namespace

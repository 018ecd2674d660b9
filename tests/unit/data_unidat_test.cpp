// The instrument formats: UniDat blocks with their type codes, and spectra.
#include <cstring>

#include "data/unidat.h"
#include "data_fixture.h"

namespace {

using InstrumentTest = DataTest;

// The buffer takes the whole long double with its padding, which the cut to ten bytes drops again.
// Passing the length keeps zero bytes: the value 0 becomes ten of them.
std::string Extended(long double v)
{
    char bytes[16] = {};
    std::memcpy(bytes, &v, sizeof v); // the x87 format in its first ten bytes
    return std::string(bytes, 10);
}

// Low byte first, as the format stores its words: 300 = 0x012C becomes 2C 01.
std::string Word(unsigned v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

// Builds one block: 2 bytes of header length, 5 of magic, 2 for the number of values and 2 type
// codes, then four ten-byte numbers and the name's length byte, 52 in all before the name. Neither
// n nor length is checked against data, so a test can build a block that contradicts itself.
std::string Block(unsigned n, int xType, int yType, long double x0, long double dx, long double y0, long double dy,
                  const std::string& data, unsigned length = 60)
{
    std::string h = Word(length) + "\x04UniD" + Word(n) + static_cast<char>(xType) + static_cast<char>(yType) +
                    Extended(x0) + Extended(dx) + Extended(y0) + Extended(dy);
    // The block name fills the rest of a longer header.
    const unsigned name = length > 52 ? length - 52 : 0;
    // The name's length is a single byte, so 52 + 255 = 307 is the longest header it can describe;
    // at 308 the byte wraps to 0.
    h += std::string(1, static_cast<char>(name)) + std::string(name, 'B');
    // Shortens the header when length is below 52: at 50 the name's length byte and the last byte
    // of dy are missing.
    return h.substr(0, length) + data;
}

TEST_F(InstrumentTest, UniDatBlocksBecomeCurves)
{
    // Block 1: X computed from 100 + 0.5 i, Y as signed words.
    const std::string first = Block(4, 6, 3, 100, 0.5L, 0, 0, Word(5) + Word(0xFFFE) + Word(7) + Word(300));
    // Block 2: X bytes, Y words scaled by 0.01 and offset by -10.
    const std::string second = Block(2, 1, 5, 0, 0, -10, 0.01L, std::string("\x03\x04", 2) + Word(1500) + Word(1000));
    WriteFile("two.uni", first + second);
    int blocks = 0;
    EXPECT_EQ(CheckUniDat((ScratchDir() / "two.uni").string(), blocks), 0);
    EXPECT_EQ(blocks, 2);

    // Both options start opposite to what the load must leave, so the checks below show that the
    // reader sets them itself.
    readerOptions.withX = false;
    readerOptions.withYErrors = true;
    const ReadResult result = Load("two", "uni", first + second);
    ASSERT_TRUE(result) << result.text;
    EXPECT_EQ(config.fileType, 9);
    ASSERT_EQ(curveTable.curveCount, 2);
    EXPECT_EQ(curveTable.nameCount, 2);
    EXPECT_TRUE(readerOptions.withX);
    EXPECT_FALSE(readerOptions.withYErrors);
    EXPECT_EQ(Values(curveTable[1].x), (std::vector<float>{100, 100.5f, 101, 101.5f}));
    // 0xFFFE is read as a signed word, -2. The Y step of 0 does not turn the values into 0, so
    // type 3 ignores the scaling.
    EXPECT_EQ(Values(curveTable[1].y), (std::vector<float>{5, -2, 7, 300}));
    // A block stores its X values together, followed by its Y values: the two bytes 3 and 4 come
    // before both words.
    EXPECT_EQ(Values(curveTable[2].x), (std::vector<float>{3, 4}));
    // -10 + 0.01 * 1500 = 5, and the second word gives -10 + 0.01 * 1000 = 0.
    EXPECT_FLOAT_EQ(curveTable[2].y[1], 5.0f);
    EXPECT_FLOAT_EQ(curveTable[2].y[2], 0.0f);

    // "Kurvenanzahl:" 2 reads only the second block and is 1 afterwards.
    ResetDataWorld();
    config.curvesPerFile = 2;
    ASSERT_TRUE(Load("two", "uni", first + second));
    ASSERT_EQ(curveTable.curveCount, 1);
    EXPECT_EQ(Values(curveTable[1].x), (std::vector<float>{3, 4}));
    EXPECT_EQ(config.curvesPerFile, 1);
}

TEST_F(InstrumentTest, UniDatCurveCountChoosesTheBlocks)
{
    // The blocks differ in their number of points, 2 and 3, so the counts alone tell which blocks
    // were read.
    const std::string file =
        Block(2, 6, 3, 0, 1, 0, 0, Word(1) + Word(2)) + Block(3, 6, 3, 0, 1, 0, 0, Word(4) + Word(5) + Word(6));
    struct Case {
        int count;
        bool ok;
        std::vector<int> points; // of the curves read
        const char* error;
    };
    const Case cases[] = {
        {0, true, {2, 3}, "OK."}, // as a graphic file leaves it: every block
        {1, true, {2, 3}, "OK."},
        {2, true, {3}, "OK."},
        {3, false, {}, "Kein Block 3 im UNI-File!"},
        {-1, false, {}, "Ungültige Kurvenanzahl!"},
    };
    for (const Case& c : cases) {
        ResetDataWorld();
        config.curvesPerFile = static_cast<int16_t>(c.count);
        const ReadResult result = Load("blocks", "uni", file);
        EXPECT_EQ(static_cast<bool>(result), c.ok) << c.count;
        EXPECT_EQ(result.text, Cp437(c.error)) << c.count;
        // Must stop the test on a mismatch, because the loop below indexes the curves by the
        // expected count.
        ASSERT_EQ(curveTable.curveCount, c.points.size()) << c.count;
        for (size_t k = 0; k < c.points.size(); ++k)
            EXPECT_EQ(curveTable[static_cast<int>(k) + 1].count, c.points[k]) << c.count;
        // The count returns to 1 even after the refused 3; for -1 the value left behind is not
        // checked.
        if (c.count >= 0) {
            EXPECT_EQ(config.curvesPerFile, 1) << c.count;
        }
    }

    // A graphic file read first sets the count to 0; the UniDat file read
    // next still brings both its blocks.
    ResetDataWorld();
    const ReadResult plotFile = Load("plot", "krv", "Kurvo graphicfile\r\n! CURVE = ON\r\n1 1\r\n2 2\r\n");
    ASSERT_TRUE(plotFile) << plotFile.text;
    EXPECT_EQ(config.curvesPerFile, 0);
    const ReadResult blocks = Load("blocks", "uni", file);
    ASSERT_TRUE(blocks) << blocks.text;
    // One curve from the graphic file plus the two blocks.
    EXPECT_EQ(curveTable.curveCount, 3);
}

TEST_F(InstrumentTest, UniDatHeaderChecks)
{
    // Two X values of type 2 fill these four bytes, and Y of type 6 is computed and needs none. A
    // block announcing three values therefore runs past the end.
    const std::string data = Word(1) + Word(2);
    struct Case {
        const char* what;
        std::string bytes;
        int status;
    };
    const Case cases[] = {
        {"longest header", Block(2, 2, 6, 0, 1, 0, 1, data, 307), 0},
        {"header too long", Block(2, 2, 6, 0, 1, 0, 1, data, 308), -2},
        {"header without the fixed fields", Block(2, 2, 6, 0, 1, 0, 1, data, 50), -2},
        {"bad magic", "\x3c\x00\x04UniX" + std::string(60, '\0'), -2},
        {"type code 8", Block(2, 8, 6, 0, 1, 0, 1, data), -2},
        {"data past the end", Block(3, 2, 6, 0, 1, 0, 1, data), -2},
        {"short header", std::string("\x3c\x00\x04Un", 5), -2},
        {"empty", "", -2},
    };
    for (const Case& c : cases) {
        WriteFile("check.uni", c.bytes);
        int blocks = 0;
        EXPECT_EQ(CheckUniDat((ScratchDir() / "check.uni").string(), blocks), c.status) << c.what;
    }
    int blocks = 0;
    // A file that does not exist has its own status, apart from the -2 for bad content.
    EXPECT_EQ(CheckUniDat((ScratchDir() / "none.uni").string(), blocks), -6);

    // Headers that say UniDat make the detection choose it, so that a
    // defective block is refused instead of read as a flat binary file.
    for (const Case& c : cases) {
        // Leaves three cases: the header without its fixed fields, type code 8 and data past the
        // end. The size test must come first, since compare throws when its start lies beyond the
        // string. The unsigned casts keep a length byte above 0x7F from turning negative.
        if (c.status == 0 || c.bytes.size() < 7 || c.bytes.compare(2, 5, "\x04UniD") != 0 ||
            (static_cast<unsigned char>(c.bytes[0]) | static_cast<unsigned char>(c.bytes[1]) << 8) > 307)
            continue;
        ResetDataWorld();
        config.autoDetect = true;
        // Starting from 0 means that the 9 expected below can come only from the detection.
        config.fileType = 0;
        const ReadResult result = Load("defect", "uni", c.bytes);
        EXPECT_FALSE(result) << c.what;
        EXPECT_EQ(config.fileType, 9) << c.what;
        EXPECT_EQ(result.text, "Kein UNI-File!") << c.what;
        EXPECT_EQ(curveTable.curveCount, 0) << c.what;
    }
    ResetDataWorld();
    config.autoDetect = true;
    // The content decides, not the extension: plain text under a .uni name is read as type 0.
    ASSERT_TRUE(Load("text", "uni", "1 2\n3 4\n"));
    EXPECT_EQ(config.fileType, 0);

    ResetDataWorld();
    config.autoDetect = false;
    config.fileType = 9;
    const ReadResult noBlocks = Load("bad", "uni", "no blocks here");
    EXPECT_FALSE(noBlocks);
    EXPECT_EQ(noBlocks.code, 6);
    EXPECT_EQ(noBlocks.text, "Kein UNI-File!");
    // A block of one value stops the load; the blocks before it stay.
    const std::string good = Block(2, 2, 6, 0, 1, 0, 1, data);
    // The good block after the defective one shows that reading really stops: the count stays 1
    // instead of reaching 2. It also relies on the refused load before having added nothing.
    const ReadResult oneValue = Load("one", "uni", good + Block(1, 2, 2, 0, 1, 0, 1, Word(1) + Word(2)) + good);
    EXPECT_FALSE(oneValue);
    EXPECT_EQ(oneValue.code, 1);
    EXPECT_EQ(curveTable.curveCount, 1);
}

// Builds a record of 2093 bytes: 512 floats (2048), 12 zeros, the calibration flag, start and step
// of X (20) and 12 zeros. Start and step are written in both cases, so the flag alone makes the
// difference.
std::string Spectrum(bool calibrated)
{
    std::string s;
    for (int i = 0; i < 512; ++i) {
        // Squares make a shifted index visible: point 3 has i = 2 and must read 4. Up to 511 * 511
        // they are exact in a float.
        const float v = static_cast<float>(i * i);
        s.append(reinterpret_cast<const char*>(&v), 4);
    }
    s += std::string(12, '\0');
    s += calibrated ? '\x01' : '\0';
    s += Extended(400) + Extended(0.5L) + std::string(12, '\0');
    return s;
}

TEST_F(InstrumentTest, SpectraWithAndWithoutCalibration)
{
    const ReadResult result = Load("spek", "nnn", Spectrum(false));
    ASSERT_TRUE(result) << result.text;
    EXPECT_EQ(config.fileType, 10);
    ASSERT_EQ(curveTable[1].count, 512);
    // Without calibration X is the channel index from 0, so the last of 512 points lies at 511.
    EXPECT_EQ(curveTable[1].x[512], 511.0f);
    EXPECT_EQ(curveTable[1].y[3], 4.0f);
    EXPECT_FALSE(readerOptions.withX);

    ResetDataWorld();
    ASSERT_TRUE(Load("spek", "nnn", Spectrum(true)));
    EXPECT_EQ(curveTable[1].x[1], 400.0f);
    // 400 + 0.5 * 511 = 655.5, which a float holds exactly.
    EXPECT_EQ(curveTable[1].x[512], 655.5f);
    EXPECT_TRUE(readerOptions.withX);

    config.autoDetect = false;
    config.fileType = 10;
    EXPECT_FALSE(Load("short", "nnn", "1 2\n3 4\n"));
    // The refused short file leaves the calibrated spectrum in the table, and the next load adds
    // its curve behind it.
    EXPECT_EQ(curveTable.curveCount, 1);
    // Bytes behind the record do not matter when the type is chosen.
    ASSERT_TRUE(Load("long", "nnn", Spectrum(true) + "Anhang"));
    ASSERT_EQ(curveTable.curveCount, 2);
    EXPECT_EQ(curveTable[2].y[3], 4.0f);
}

} // namespace

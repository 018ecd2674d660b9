// The printer device: geometry, the thick lines, clearing colour, the row
// window, texts, the PCL and PCX conversions, and the PCX picture reader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "devices/printer.h"
#include "devices_fixture.h"
#include "model/config.h"
#include "platform/graph.h"
#include "platform/pcx.h"

namespace {

// The helpers read the raw bitmap file back as one string, without a header and with the top row
// first. Neither checks its bounds, so a test must stay inside the page it opened and pass the row
// length that belongs to that page.
class PrinterTest : public DevicesTest {
protected:
    // The bitmap file as rows of bits.
    static bool Bit(const std::string& bitmap, int rowBytes, int x, int y)
    {
        // The leftmost dot of a byte is its highest bit: x = 10 is in byte 1 of the row under the
        // mask 0x20.
        return (static_cast<uint8_t>(bitmap[static_cast<size_t>(y) * rowBytes + x / 8]) & (0x80 >> (x % 8))) != 0;
    }
    // The set pixels inside the rectangle, as "x,y" texts.
    static std::vector<std::string> SetPixels(const std::string& bitmap, int rowBytes, int x1, int y1, int x2, int y2)
    {
        // Both corners are included. The dots come out row by row from left to right, and an
        // expected list must have the same order because the vectors are compared element by
        // element.
        std::vector<std::string> out;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (Bit(bitmap, rowBytes, x, y))
                    out.push_back(std::to_string(x) + "," + std::to_string(y));
        return out;
    }
};

// Draws the same picture with a given window size.
std::string DrawTestPicture(const std::string& name, const std::string& fonts, int windowRows, int* pages)
{
    // Only the window size differs between two calls, so any difference in the bytes comes from
    // the paging. The checks are EXPECT because gtest's ASSERT cannot be used in a function that
    // returns a value.
    PrinterDevice d;
    d.Open(name, 300, 400, fonts, windowRows);
    EXPECT_EQ(d.Result(), DeviceResult::Ok);
    // The three lines run down, down again over the full height and then back up, so a window
    // smaller than the page has to move both ways.
    d.Line(10, 5, 290, 395);
    d.Line(150, 0, 150, 399);
    d.Line(0, 390, 299, 10);
    d.SetTextStyle(1, 1, 36);
    d.OutTextXY(100, 300, "Höhe");
    d.PutPixel(3, 398, 1);
    EXPECT_TRUE(d.Close());
    if (pages)
        *pages = d.PageCount();
    return ReadFileBytes(name);
}

} // namespace

TEST_F(PrinterTest, GeometryAndThickLines)
{
    // A row takes width / 8 + 1 bytes, rounded down before the addition: 1417 gives 177 + 1, and
    // an exact multiple such as 8 still gets the extra byte.
    EXPECT_EQ(PrinterRowBytes(1417), 178);
    EXPECT_EQ(PrinterRowBytes(1416), 178);
    EXPECT_EQ(PrinterRowBytes(8), 2);
    PrinterDevice d;
    // Millimetres become dots at 300 dpi and are rounded to the nearest: 1417.3 gives 1417 and
    // 944.9 gives 945.
    d.Open(Path("b.prn"), static_cast<float>(120 / 25.4 * 300), static_cast<float>(80 / 25.4 * 300), FontDir());
    ASSERT_EQ(d.Result(), DeviceResult::Ok);
    EXPECT_EQ(d.Width(), 1417);
    EXPECT_EQ(d.Height(), 945);
    EXPECT_FLOAT_EQ(d.GetMaxX(), 1416.0f);
    // A line is two dots thick, the second dot lying to the left and above. This one covers
    // columns 9 to 20 in rows 4 and 5, the upright one below it columns 99 and 100 in rows 99 to
    // 103.
    d.Line(10, 5, 20, 5);
    d.Line(100, 100, 100, 103);
    // Colour 0 clears: a white line through a black one.
    d.Line(200, 50, 210, 50);
    // The colour holds for all later lines, so the black line has to be drawn before this. The
    // white line is two dots thick as well: it clears columns 204 and 205 and leaves 203 and 206
    // black.
    d.SetColor(0);
    d.Line(205, 40, 205, 60);
    ASSERT_TRUE(d.Close());
    const std::string bitmap = ReadFileBytes(Path("b.prn"));
    ASSERT_EQ(bitmap.size(), 178u * 945u);
    std::vector<std::string> expected;
    for (int y = 4; y <= 5; ++y)
        for (int x = 9; x <= 20; ++x)
            expected.push_back(std::to_string(x) + "," + std::to_string(y));
    EXPECT_EQ(SetPixels(bitmap, 178, 0, 0, 30, 10), expected);
    EXPECT_EQ(SetPixels(bitmap, 178, 95, 95, 105, 110),
              (std::vector<std::string>{"99,99", "100,99", "99,100", "100,100", "99,101", "100,101", "99,102",
                                        "100,102", "99,103", "100,103"}));
    EXPECT_TRUE(Bit(bitmap, 178, 203, 50));
    EXPECT_FALSE(Bit(bitmap, 178, 204, 50));
    EXPECT_FALSE(Bit(bitmap, 178, 205, 50));
    EXPECT_TRUE(Bit(bitmap, 178, 206, 50));
}

TEST_F(PrinterTest, DiagonalLinesHaveTheirThickness)
{
    PrinterDevice d;
    d.Open(Path("d.prn"), 64, 64, FontDir());
    d.Line(10, 10, 40, 20); // flat: two dots across in every column
    d.Line(50, 10, 55, 50); // steep: two dots across in every row
    ASSERT_TRUE(d.Close());
    const std::string bitmap = ReadFileBytes(Path("d.prn"));
    // Two dots is the least thickness; a third is allowed where the line steps into the next row.
    for (int x = 10; x <= 40; ++x) {
        int n = 0;
        for (int y = 0; y < 64; ++y)
            n += Bit(bitmap, 8, x, y) && y < 30;
        EXPECT_GE(n, 2) << "column " << x;
        EXPECT_LE(n, 3) << "column " << x;
    }
    for (int y = 10; y <= 50; ++y) {
        int n = 0;
        // Starting at column 45 keeps the flat line, which ends at 40, out of the count.
        for (int x = 45; x < 64; ++x)
            n += Bit(bitmap, 8, x, y);
        EXPECT_GE(n, 2) << "row " << y;
        EXPECT_LE(n, 3) << "row " << y;
    }
}

TEST_F(PrinterTest, TheRowWindowPagesWithoutChangingThePicture)
{
    int wholePages = 0, smallPages = 0;
    // A window of 1025 rows holds all 400 rows, so no page change is counted. With 16 rows the
    // page falls into 25 strips, and the lines must force more than ten changes.
    const std::string whole = DrawTestPicture(Path("whole.prn"), FontDir(), 1025, &wholePages);
    const std::string paged = DrawTestPicture(Path("paged.prn"), FontDir(), 16, &smallPages);
    EXPECT_EQ(wholePages, 0);
    EXPECT_GT(smallPages, 10);
    ASSERT_EQ(whole.size(), 38u * 400u);
    // Comparing inside EXPECT_TRUE keeps 15200 bytes of binary data out of a failure message.
    EXPECT_TRUE(whole == paged);
    // The text drew something in its area.
    int inked = 0;
    for (int y = 150; y < 310; ++y)
        for (int x = 60; x < 100; ++x)
            inked += Bit(whole, 38, x, y);
    EXPECT_GT(inked, 50);
}

TEST_F(PrinterTest, PclStreamDecodesToTheBitmapForBothHpTypes)
{
    const std::string bitmap = DrawTestPicture(Path("l.prn"), FontDir(), 64, nullptr);
    // ConvertBitmap replaces the file by its converted form, so the second printer type needs its
    // own copy of the bitmap.
    WriteFileBytes(Path("d.prn"), bitmap);
    ASSERT_EQ(ConvertBitmap(Path("l.prn"), 38, 0), 0);
    ASSERT_EQ(ConvertBitmap(Path("d.prn"), 38, 1), 0);
    const std::string laser = ReadFileBytes(Path("l.prn"));
    EXPECT_TRUE(laser == ReadFileBytes(Path("d.prn")));
    EXPECT_FALSE(std::filesystem::exists(Path("bmptoprn.tmp")));
    // Decode: start string, rows of ESC *b38W + bytes, end string.
    const std::string start = "\x1b"
                              "E\x1b*t300R\x1b*r1A",
                      end = "\x1b*rB\x1b"
                            "E";
    // The string literals are split before "E" because it is a hex digit and would otherwise
    // become part of the \x1b escape.
    ASSERT_EQ(laser.substr(0, start.size()), start);
    ASSERT_EQ(laser.substr(laser.size() - end.size()), end);
    std::string decoded;
    size_t at = start.size();
    const std::string prefix = "\x1b*b38W";
    while (at + prefix.size() <= laser.size() - end.size()) {
        ASSERT_EQ(laser.substr(at, prefix.size()), prefix) << "at " << at;
        decoded += laser.substr(at + prefix.size(), 38);
        at += prefix.size() + 38;
    }
    // Each row takes 6 + 38 bytes. A cut or surplus row would leave the position before or behind
    // the end string, which the loop alone would not report.
    EXPECT_EQ(at, laser.size() - end.size());
    EXPECT_TRUE(decoded == bitmap);
}

TEST_F(PrinterTest, PcxHeaderCodingAndOutsideReaders)
{
    // A 120 x 80 mm page: xmax 1423, ymax 944.
    const std::vector<uint8_t> h = PcxHeader(178, 945);
    ASSERT_EQ(h.size(), 128u);
    EXPECT_EQ(h[0], 10);
    EXPECT_EQ(h[1], 3);
    EXPECT_EQ(h[2], 1);
    EXPECT_EQ(h[3], 1);
    EXPECT_EQ(h[8] | (h[9] << 8), 1423);
    EXPECT_EQ(h[10] | (h[11] << 8), 944);
    EXPECT_EQ(h[12] | (h[13] << 8), 300);
    EXPECT_EQ(h[65], 1);
    EXPECT_EQ(h[66] | (h[67] << 8), 178);
    // Entry 0 black, entry 1 white, entry 2 as the 16-colour map has it.
    EXPECT_EQ(std::vector<int>(h.begin() + 16, h.begin() + 25),
              (std::vector<int>{0, 0, 0, 252, 252, 252, 36, 252, 36}));

    struct Case {
        std::vector<uint8_t> row;
        std::string code;
    };
    // A byte from 0xc0 up would read as a run count, so a single 200 is written as c1 c8. The last
    // byte of a row gets a count even when it is small, as c1 04 shows. A run holds at most 63
    // bytes, so 70 are split into 63 and 7.
    const Case cases[] = {
        {{1, 2, 3, 4}, std::string("\x01\x02\x03\xc1\x04", 5)},
        {{7, 7, 7, 200}, std::string("\xc3\x07\xc1\xc8", 4)},
        {{200, 5}, std::string("\xc1\xc8\xc1\x05", 4)},
        {std::vector<uint8_t>(70, 0xff), std::string("\xff\xff\xc7\xff", 4)},
    };
    for (const Case& c : cases) {
        std::string code;
        PcxEncodeRow(c.row.data(), static_cast<int>(c.row.size()), code);
        EXPECT_EQ(code, c.code);
    }

    const std::string bitmap = DrawTestPicture(Path("p.pcx"), FontDir(), 1025, nullptr);
    ASSERT_EQ(ConvertBitmap(Path("p.pcx"), 38, 2), 0);
    const std::string pcx = ReadFileBytes(Path("p.pcx"));
    int w = 0, hgt = 0;
    EXPECT_EQ(PcxPictureSize(std::vector<uint8_t>(pcx.begin(), pcx.end()), w, hgt), 0);
    // The size comes back as the highest coordinates, not as counts: 38 bytes make 304 dots, hence
    // 303, and 400 rows give 399.
    EXPECT_EQ(w, 303);
    EXPECT_EQ(hgt, 399);
    if (HaveTool("pcxtoppm") && HaveTool("pnmtopng")) {
        const std::string command = "pcxtoppm " + Path("p.pcx") + " > " + Path("p.ppm") + " 2>" + Path("p.log") +
                                    " && pnmtopng " + Path("p.ppm") + " > " + Path("p.png") + " 2>>" + Path("p.log");
        ASSERT_EQ(std::system(command.c_str()), 0) << ReadFileBytes(Path("p.log"));
        // P6 width height 255: black where the bitmap has a set bit, white elsewhere.
        const std::string ppm = ReadFileBytes(Path("p.ppm"));
        // The pixels are found from the end of the file, which avoids parsing the text header of
        // the PPM.
        const size_t data = ppm.size() - 304u * 400u * 3u;
        int mismatches = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 300; ++x) {
                // Rows are 304 pixels apart, but only the 300 of the page are compared. One colour
                // channel is enough for black and white.
                const bool black = static_cast<uint8_t>(ppm[data + (static_cast<size_t>(y) * 304 + x) * 3]) < 128;
                // A set bit must come out black although palette entry 1 is white.
                mismatches += black != Bit(bitmap, 38, x, y);
            }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST_F(PrinterTest, BadBitmapsFailTheConversion)
{
    // 37 bytes are not a whole row of 38. An empty or missing file fails too, but a row length of
    // 0 returns success before the missing file matters.
    WriteFileBytes(Path("odd.prn"), std::string(37, '\0'));
    EXPECT_EQ(ConvertBitmap(Path("odd.prn"), 38, 0), 1);
    WriteFileBytes(Path("empty.prn"), "");
    EXPECT_EQ(ConvertBitmap(Path("empty.prn"), 38, 2), 1);
    EXPECT_EQ(ConvertBitmap(Path("missing.prn"), 38, 0), 1);
    EXPECT_EQ(ConvertBitmap(Path("missing.prn"), 0, 0), 0); // nothing to convert
    EXPECT_FALSE(std::filesystem::exists(Path("bmptoprn.tmp")));
}

TEST_F(PrinterTest, RunWithTheDialogSettings)
{
    BuildScene();
    config.printerWidth = 60;
    config.printerHeight = 40;
    int rowBytes = 0;
    // It starts as true, so the check below also proves that the call sets it.
    bool writeFailed = true;
    ASSERT_EQ(RenderPrinterBitmap(Path("run.prn"), rowBytes, writeFailed), DeviceResult::Ok);
    EXPECT_FALSE(writeFailed);
    // 60 mm are 708.7 dots, rounded to 709, and 40 mm are 472.4, rounded to 472; with 89 bytes a
    // row the file has 42008 bytes.
    EXPECT_EQ(rowBytes, PrinterRowBytes(709));
    EXPECT_EQ(ReadFileBytes(Path("run.prn")).size(), static_cast<size_t>(rowBytes) * 472u);
    ASSERT_EQ(ConvertBitmap(Path("run.prn"), rowBytes, 2), 0);
    // This only leaves a picture to look at; the result of the command is not checked.
    if (HaveTool("pcxtoppm") && HaveTool("pnmtopng"))
        std::system(("pcxtoppm " + Path("run.prn") + " | pnmtopng > " + Path("run.png") + " 2>/dev/null").c_str());
}

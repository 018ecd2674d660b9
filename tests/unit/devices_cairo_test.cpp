// The picture device: page and pixel sizes, the same bytes for the same
// plot, failures that keep the old file, and the real readers (poppler,
// ghostscript, librsvg, netpbm) whose renderings must match the EPS's.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "devices/cairo.h"
#include "devices/postscript.h"
#include "devices_fixture.h"
#include "model/config.h"

namespace {

const char* Extension(CairoFormat format)
{
    return format == CairoFormat::Pdf ? "pdf" : format == CairoFormat::Svg ? "svg" : "png";
}

// The picture of the current plot with the PostScript dialog's settings.
int Write(const std::string& name, CairoFormat format, int dpi, int& writeError)
{
    return WriteCairoPicture(name, format, config.psWidth, config.psHeight, config.psFont, config.psTextSize, dpi,
                             writeError);
}

uint32_t BigEndian32(const std::string& bytes, size_t at)
{
    if (bytes.size() < at + 4) return 0;
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// A grey picture read from a binary PGM (P5, maxval 255).
struct Grey {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Reads the next header number of a PGM, skipping blanks and comments.
bool PgmNumber(const std::string& bytes, size_t& at, int& value)
{
    while (at < bytes.size() && (std::isspace(static_cast<unsigned char>(bytes[at])) || bytes[at] == '#')) {
        if (bytes[at] == '#')
            while (at < bytes.size() && bytes[at] != '\n') ++at;
        else
            ++at;
    }
    if (at >= bytes.size() || !std::isdigit(static_cast<unsigned char>(bytes[at]))) return false;
    value = 0;
    while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at])) && value < 100000)
        value = value * 10 + (bytes[at++] - '0');
    return true;
}

bool ReadPgm(const std::string& name, Grey& grey)
{
    const std::string bytes = ReadFileBytes(name);
    size_t at = 2;
    int maxValue = 0;
    if (bytes.compare(0, 2, "P5") != 0 || !PgmNumber(bytes, at, grey.width) || !PgmNumber(bytes, at, grey.height) ||
        !PgmNumber(bytes, at, maxValue) || maxValue != 255)
        return false;
    ++at;
    const size_t size = static_cast<size_t>(grey.width) * grey.height;
    if (bytes.size() < at + size) return false;
    grey.pixels.assign(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + size));
    return true;
}

// How far two renderings of one plot differ: the ink pixels (darker than
// mid-grey) of either that have no pixel within one step in the other whose
// grey is within the anti-aliasing tolerance. Renderers place a line's edge
// up to a pixel apart and shade it differently, nothing more.
struct Difference {
    long ink = 0;
    long unmatched = 0;
    // The sums of 255 - grey: how much black each holds.
    double blackA = 0.0, blackB = 0.0;
};

double Black(const Grey& g)
{
    double sum = 0.0;
    for (uint8_t v : g.pixels) sum += 255 - v;
    return sum;
}

Difference Compare(const Grey& a, const Grey& b, int tolerance)
{
    Difference d;
    auto oneWay = [&](const Grey& p, const Grey& q) {
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const int v = p.At(x, y);
                if (v >= 128) continue;
                ++d.ink;
                bool matched = false;
                for (int dy = -1; dy <= 1 && !matched; ++dy)
                    for (int dx = -1; dx <= 1 && !matched; ++dx) {
                        const int qx = x + dx, qy = y + dy;
                        if (qx < 0 || qy < 0 || qx >= q.width || qy >= q.height) continue;
                        matched = std::abs(q.At(qx, qy) - v) <= tolerance;
                    }
                if (!matched) ++d.unmatched;
            }
    };
    oneWay(a, b);
    oneWay(b, a);
    d.blackA = Black(a);
    d.blackB = Black(b);
    return d;
}

bool RunTool(const std::string& command, const std::string& log)
{
    return std::system(("(" + command + ") >" + log + " 2>&1").c_str()) == 0;
}

class CairoTest : public DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        cairoPictureClock = [] { return std::time_t{1700000000}; };
    }
    void TearDown() override { cairoPictureClock = [] { return std::time(nullptr); }; }
};

} // namespace

TEST_F(CairoTest, PageAndPixelSizesFollowTheSettingsAndTheSamePlotGivesTheSameBytes)
{
    BuildScene();
    for (CairoFormat format : {CairoFormat::Pdf, CairoFormat::Svg, CairoFormat::Png}) {
        const std::string a = Path(std::string("a.") + Extension(format));
        const std::string b = Path(std::string("b.") + Extension(format));
        int writeError = -1;
        ASSERT_EQ(Write(a, format, kDefaultPngDpi, writeError), 0) << a;
        EXPECT_EQ(writeError, 0);
        ASSERT_EQ(Write(b, format, kDefaultPngDpi, writeError), 0) << b;
        EXPECT_TRUE(ReadFileBytes(a) == ReadFileBytes(b)) << a << " and " << b << " differ";
    }
    // The page is the EPS bounding box: 120 x 80 mm are 340 x 227 points.
    EXPECT_EQ(ReadFileBytes(Path("a.pdf")).compare(0, 5, "%PDF-"), 0);
    const std::string svg = ReadFileBytes(Path("a.svg"));
    EXPECT_NE(svg.find("width=\"340pt\" height=\"227pt\""), std::string::npos) << svg.substr(0, 300);

    // A PNG has the page's size at its resolution (points / 72 * dpi).
    struct Case {
        float width, height;
        int dpi;
        uint32_t pixelWidth, pixelHeight;
    };
    const Case cases[] = {{120, 80, 300, 1417, 946}, {120, 80, 144, 680, 454}, {60, 200, 72, 170, 567}};
    for (const Case& c : cases) {
        config.psWidth = static_cast<int16_t>(c.width);
        config.psHeight = static_cast<int16_t>(c.height);
        int writeError = -1;
        ASSERT_EQ(Write(Path("s.png"), CairoFormat::Png, c.dpi, writeError), 0);
        const std::string png = ReadFileBytes(Path("s.png"));
        ASSERT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
        EXPECT_EQ(png.compare(12, 4, "IHDR"), 0);
        EXPECT_EQ(BigEndian32(png, 16), c.pixelWidth) << c.width << " mm at " << c.dpi << " dpi";
        EXPECT_EQ(BigEndian32(png, 20), c.pixelHeight) << c.height << " mm at " << c.dpi << " dpi";
    }
}

// A picture that cannot be made or written reports it, and a file already
// under the name stays as it was.
TEST_F(CairoTest, FailuresAreReportedAndKeepTheOldFile)
{
    BuildScene();
    const std::string old = Path("old.png");
    WriteFileBytes(old, "the previous picture");
    struct Case {
        const char* what;
        float width, height;
        int dpi;
        bool fonts;
        int result;
    };
    const Case cases[] = {
        {"resolution too low", 120, 80, kMinPngDpi - 1, true, 11},
        {"resolution too high", 120, 80, kMaxPngDpi + 1, true, 11},
        {"more than cairo's pixels", 4000, 80, kMaxPngDpi, true, 11},
        {"no page", 0, 80, 300, true, 11},
        {"font 1 missing", 120, 80, 300, false, 8},
    };
    for (const Case& c : cases) {
        screenSettings.driverPath = Cp437(c.fonts ? std::string(KURVO_BUILD_DIR) : Path("nofonts"));
        int writeError = -1;
        EXPECT_EQ(WriteCairoPicture(old, CairoFormat::Png, c.width, c.height, 1, 12, c.dpi, writeError), c.result)
            << c.what;
        EXPECT_EQ(writeError, 0) << c.what;
        EXPECT_EQ(ReadFileBytes(old), "the previous picture") << c.what;
    }
    // A full disk is the write error of a disk, for every format.
    screenSettings.driverPath = Cp437(KURVO_BUILD_DIR);
    for (CairoFormat format : {CairoFormat::Pdf, CairoFormat::Svg, CairoFormat::Png}) {
        int writeError = 0;
        EXPECT_EQ(Write("/dev/full", format, kDefaultPngDpi, writeError), 0) << Extension(format);
        EXPECT_EQ(writeError, 101) << Extension(format);
    }
    // A missing directory: nothing is created, the error names it.
    int writeError = 0;
    EXPECT_EQ(Write(Path("no/such/dir/x.pdf"), CairoFormat::Pdf, kDefaultPngDpi, writeError), 0);
    EXPECT_EQ(writeError, 3);
}

// The readers accept each picture, and each rendering is the EPS's: the
// EPS and the PDF rasterised by ghostscript, the PDF also by poppler, the
// SVG by librsvg, the PNG as it is, all at 432 dpi (whole pixels for the
// 340 x 227 point page, and lines two pixels wide, so that a wrong width or
// dot shows) and compared pixel by pixel.
TEST_F(CairoTest, RealReadersAcceptThePicturesAndTheirRenderingsMatchTheEps)
{
    for (const char* tool : {"gs", "pdfinfo", "pdftoppm", "rsvg-convert", "pngtopnm", "ppmtopgm"})
        if (!HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    for (const char* example : {"", "peak.txt"}) {
        const std::string stem = *example ? "peak" : "scene";
        if (*example == '\0') BuildScene();
        else ASSERT_TRUE(LoadExample(example));
        config.psEncapsulated = true;
        const std::string eps = Path(stem + ".eps");
        const RunOutcome outcome = PostScriptOutputRun(OutputTarget{eps, stem + ".eps", eps});
        ASSERT_EQ(outcome.result, DeviceResult::Ok);
        ASSERT_FALSE(outcome.writeFailed);
        int writeError = -1;
        for (CairoFormat format : {CairoFormat::Pdf, CairoFormat::Svg, CairoFormat::Png}) {
            ASSERT_EQ(Write(Path(stem + "." + Extension(format)), format, 432, writeError), 0);
            ASSERT_EQ(writeError, 0);
        }
        const std::string log = Path(stem + ".log");
        const std::string gs = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r432 -dTextAlphaBits=4 "
                               "-dGraphicsAlphaBits=4 ";
        ASSERT_TRUE(RunTool(gs + "-dEPSCrop -sOutputFile=" + eps + ".pgm " + eps, log)) << ReadFileBytes(log);

        const std::string pdf = Path(stem + ".pdf");
        ASSERT_TRUE(RunTool("pdfinfo " + pdf, log)) << ReadFileBytes(log);
        EXPECT_NE(ReadFileBytes(log).find(" 340 x 227 pts"), std::string::npos) << ReadFileBytes(log);
        EXPECT_NE(ReadFileBytes(log).find(" Kurvo\n"), std::string::npos) << ReadFileBytes(log);
        ASSERT_TRUE(RunTool(gs + "-sOutputFile=" + pdf + ".gs.pgm " + pdf, log)) << ReadFileBytes(log);
        EXPECT_TRUE(ReadFileBytes(log).empty()) << ReadFileBytes(log);
        ASSERT_TRUE(RunTool("pdftoppm -r 432 -gray -singlefile " + pdf + " " + pdf + ".poppler", log))
            << ReadFileBytes(log);
        const std::string svg = Path(stem + ".svg");
        ASSERT_TRUE(RunTool("rsvg-convert --dpi-x 432 --dpi-y 432 -b white -f png -o " + svg + ".png " + svg, log))
            << ReadFileBytes(log);
        ASSERT_TRUE(RunTool("pngtopnm " + svg + ".png | ppmtopgm >" + svg + ".pgm", log)) << ReadFileBytes(log);
        const std::string png = Path(stem + ".png");
        ASSERT_TRUE(RunTool("pngtopnm " + png + " | ppmtopgm >" + png + ".pgm", log)) << ReadFileBytes(log);

        Grey reference;
        ASSERT_TRUE(ReadPgm(eps + ".pgm", reference));
        ASSERT_EQ(reference.width, 2040);
        ASSERT_EQ(reference.height, 1362);
        // Poppler shades the edges of thin lines lighter than the others do,
        // hence its wider grey tolerance.
        struct Rendering {
            std::string name;
            int tolerance;
        };
        const Rendering renderings[] = {
            {pdf + ".gs.pgm", 110}, {svg + ".pgm", 110}, {png + ".pgm", 110}, {pdf + ".poppler.pgm", 170}};
        for (const auto& [name, tolerance] : renderings) {
            Grey grey;
            ASSERT_TRUE(ReadPgm(name, grey)) << name;
            ASSERT_EQ(grey.width, reference.width) << name;
            ASSERT_EQ(grey.height, reference.height) << name;
            const Difference d = Compare(reference, grey, tolerance);
            // A plot has ink, (nearly) all of it is in both, and the lines
            // are as heavy: ghostscript widens a line to whole pixels, so
            // cairo's and poppler's exact widths hold about a tenth less.
            EXPECT_GT(d.ink, 20000) << name;
            EXPECT_LE(d.unmatched, d.ink / 500) << name << ": " << d.unmatched << " of " << d.ink
                                                << " ink pixels unmatched";
            const double black = d.blackB / d.blackA;
            EXPECT_TRUE(black > 0.8 && black < 1.2) << name << ": " << black << " times the EPS's black";
        }
    }
}

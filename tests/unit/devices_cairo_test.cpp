// The picture device: page and pixel sizes, the same bytes for the same
// plot, merged dense lines, the PDF's structure and numbers, the PNG's
// anti-aliased lines, failures that keep the old file, and the real
// readers (poppler, ghostscript, librsvg, netpbm), whose renderings must
// match the EPS's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "devices/cairo.h"
#include "devices/postscript.h"
#include "devices/strokeraster.h"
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
    const RunOutcome outcome =
        WriteCairoPicture(name, format, config.psWidth, config.psHeight, config.psFont, config.psTextSize, dpi);
    writeError = outcome.writeError;
    EXPECT_EQ(outcome.writeFailed, writeError != 0) << name;
    return static_cast<int>(outcome.result);
}

uint32_t BigEndian32(const std::string& bytes, size_t at)
{
    if (bytes.size() < at + 4)
        return 0;
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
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
            while (at < bytes.size() && bytes[at] != '\n')
                ++at;
        else
            ++at;
    }
    if (at >= bytes.size() || !std::isdigit(static_cast<unsigned char>(bytes[at])))
        return false;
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
    if (bytes.size() < at + size)
        return false;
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
    for (uint8_t v : g.pixels)
        sum += 255 - v;
    return sum;
}

Difference Compare(const Grey& a, const Grey& b, int tolerance)
{
    Difference d;
    auto oneWay = [&](const Grey& p, const Grey& q) {
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const int v = p.At(x, y);
                if (v >= 128)
                    continue;
                ++d.ink;
                bool matched = false;
                for (int dy = -1; dy <= 1 && !matched; ++dy)
                    for (int dx = -1; dx <= 1 && !matched; ++dx) {
                        const int qx = x + dx, qy = y + dy;
                        if (qx < 0 || qy < 0 || qx >= q.width || qy >= q.height)
                            continue;
                        matched = std::abs(q.At(qx, qy) - v) <= tolerance;
                    }
                if (!matched)
                    ++d.unmatched;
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
    void TearDown() override
    {
        cairoPictureClock = [] { return std::time(nullptr); };
    }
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

namespace {

// The polylines of an SVG's paths ("M x y L x y ..."), in device units.
std::vector<std::vector<std::pair<double, double>>> SvgPolylines(const std::string& svg)
{
    std::vector<std::vector<std::pair<double, double>>> lines;
    for (size_t at = svg.find(" d=\""); at != std::string::npos; at = svg.find(" d=\"", at)) {
        at += 4;
        const size_t end = svg.find('"', at);
        std::istringstream in(svg.substr(at, end - at));
        std::string token;
        while (in >> token) {
            double x = 0.0, y = 0.0;
            if (token == "M")
                lines.emplace_back();
            if ((token == "M" || token == "L") && in >> x >> y)
                lines.back().emplace_back(x, y);
        }
    }
    return lines;
}

double DistanceToSegment(double px, double py, std::pair<double, double> a, std::pair<double, double> b)
{
    const double dx = b.first - a.first, dy = b.second - a.second;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((px - a.first) * dx + (py - a.second) * dy) / length2 : 0.0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return std::hypot(px - a.first - t * dx, py - a.second - t * dy);
}

} // namespace

// The PostScript dialog's "Farbe:" holds for the picture: off, every
// stroke of the SVG is black; on, the three curves add their colours.
TEST_F(CairoTest, ColourSettingGivesTheCurvesTheirColours)
{
    BuildScene();
    auto strokeColours = [this](const std::string& name) {
        int writeError = -1;
        EXPECT_EQ(Write(Path(name), CairoFormat::Svg, kDefaultPngDpi, writeError), 0);
        const std::string svg = ReadFileBytes(Path(name));
        std::set<std::string> colours;
        for (size_t at = svg.find("stroke:rgb("); at != std::string::npos; at = svg.find("stroke:rgb(", at + 1))
            colours.insert(svg.substr(at, svg.find(')', at) - at));
        return colours;
    };
    EXPECT_EQ(strokeColours("mono.svg").size(), 1u);
    config.psColour = true;
    // Black (frame, texts, curve 2's white), ochre (yellow) and green.
    EXPECT_EQ(strokeColours("colour.svg").size(), 3u);
}

// A line of many points reaches the picture as few as its shape needs: every
// point the composer gave lies within two micrometres of what is drawn,
// corners, reversals and small teeth included, and a dense arc shrinks.
TEST_F(CairoTest, DenseLinesAreMergedWithoutLeavingTheirPoints)
{
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i <= 5000; ++i) {
        const double angle = i * 3.0 / 5000;
        points.emplace_back(static_cast<float>(60 + 20 * std::cos(angle)),
                            static_cast<float>(40 + 20 * std::sin(angle)));
    }
    const std::pair<float, float> shapes[] = {{10, 10},      {30, 10}, {20, 10},      // a reversal on one line
                                              {20, 10.001f}, {21, 10}, {22, 10.001f}, // teeth below the tolerance
                                              {23, 10.01f},  {24, 10}, {24, 30},
                                              {24, 30}}; // a tooth above it, a corner, a repeated point
    points.insert(points.end(), std::begin(shapes), std::end(shapes));

    CairoDevice device;
    device.Open(CairoFormat::Svg, 120, 80, kDefaultPngDpi, FontDir());
    ASSERT_EQ(device.Result(), DeviceResult::Ok);
    for (size_t i = 1; i < points.size(); ++i)
        device.Line(points[i - 1].first, points[i - 1].second, points[i].first, points[i].second);
    ASSERT_EQ(device.Close(Path("merged.svg")), 0);
    const auto lines = SvgPolylines(ReadFileBytes(Path("merged.svg")));
    ASSERT_EQ(lines.size(), 1u);
    const auto& drawn = lines[0];
    // The file keeps coordinates to the micrometre: half of one either way,
    // a point at most 0.71 micrometres from where it was.
    constexpr double kGrid = 0.0005 * 1.4143;
    EXPECT_LT(drawn.size(), 5000u / 20) << "the arc was not merged";
    EXPECT_NEAR(drawn.front().first, points.front().first, kGrid);
    EXPECT_NEAR(drawn.back().second, points.back().second, kGrid);
    for (const auto& [x, y] : points) {
        double nearest = 1e9;
        for (size_t i = 1; i < drawn.size(); ++i)
            nearest = std::min(nearest, DistanceToSegment(x, y, drawn[i - 1], drawn[i]));
        EXPECT_LE(nearest, 0.002 + kGrid) << "(" << x << ", " << y << ") left the line";
    }
    // The tooth above the tolerance and the reversal's far end are drawn.
    auto has = [&](double x, double y) {
        for (const auto& p : drawn)
            if (std::fabs(p.first - x) <= kGrid && std::fabs(p.second - y) <= kGrid)
                return true;
        return false;
    };
    EXPECT_TRUE(has(30, 10));
    EXPECT_TRUE(has(23, 10.01f));
}

// A reader finds each PDF object where the cross-reference table says and
// the content stream as long as its length says; numbers are millimetres
// to the micrometre, rounded, without trailing zeros or a sign on zero,
// and a point that is no number cannot break the file.
TEST_F(CairoTest, PdfObjectsAreWhereTheTableSaysAndNumbersAreMicrometres)
{
    CairoDevice device;
    device.Open(CairoFormat::Pdf, 120, 80, kDefaultPngDpi, FontDir());
    ASSERT_EQ(device.Result(), DeviceResult::Ok);
    // The page's y counts upwards from maxY (79 mm): y = 79 - v.
    const std::pair<float, const char*> cases[] = {
        {79.0f - 12.5f, "12.5"},     {79.0f - 0.0004f, "0"}, {79.0004f, "0"},
        {79.0f + 2.5f, "-2.5"},      {79.0f - 7.0f, "7"},    {79.0f - 0.0456f, "0.046"},
        {79.0f - 1234.5f, "1234.5"},
    };
    for (const auto& [y, text] : cases) {
        device.Line(2.0f, 79.0f, 3.0f, y);
        device.Line(3.0f, y, 2.0f, 79.0f);
    }
    device.Line(2.0f, 79.0f, std::nanf(""), 5.0f);
    ASSERT_EQ(device.Close(Path("n.pdf")), 0);
    const std::string pdf = ReadFileBytes(Path("n.pdf"));
    for (const auto& [y, text] : cases)
        EXPECT_NE(pdf.find(std::string("3 ") + text + " l\n"), std::string::npos) << y << " as " << text;
    EXPECT_EQ(pdf.find("-0 "), std::string::npos);
    EXPECT_EQ(pdf.find("nan"), std::string::npos);

    // The cross-reference table: object n at its offset, and startxref at the table.
    const size_t table = pdf.rfind("\nxref\n") + 1;
    const size_t start = pdf.rfind("startxref\n");
    ASSERT_NE(start, std::string::npos);
    EXPECT_EQ(std::stoul(pdf.substr(start + 10)), table);
    std::istringstream entries(pdf.substr(table + 5));
    int first = -1, count = 0;
    entries >> first >> count;
    ASSERT_EQ(first, 0);
    ASSERT_GE(count, 5);
    for (int n = 0; n < count; ++n) {
        std::string offset, generation, kind;
        entries >> offset >> generation >> kind;
        ASSERT_EQ(offset.size(), 10u);
        if (n == 0) {
            EXPECT_EQ(kind, "f");
            continue;
        }
        EXPECT_EQ(kind, "n");
        const std::string object = std::to_string(n) + " 0 obj\n";
        EXPECT_EQ(pdf.compare(std::stoul(offset), object.size(), object), 0)
            << "object " << n << " is not at " << offset;
    }
    // The stream's length, an object of its own after it.
    const size_t stream = pdf.find("stream\n") + 7;
    const size_t end = pdf.find("endstream", stream);
    const size_t lengthObject = pdf.find("5 0 obj\n", end);
    ASSERT_NE(lengthObject, std::string::npos);
    EXPECT_EQ(std::stoul(pdf.substr(lengthObject + 8)), end - stream);
}

namespace {

// A width x height picture of white pixels drawn into by a StrokeRaster
// whose device units are pixels.
struct Raster {
    Raster(int w, int h, double lineWidth) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0xffffff)
    {
        raster.Start(pixels.data(), w, h, w, 1.0, 0.0, lineWidth);
    }
    int Grey(int x, int y) const { return static_cast<int>(pixels[static_cast<size_t>(y) * width + x] & 255); }
    // The ink (255 - grey) of column x, in pixels of full black.
    double ColumnInk(int x) const
    {
        double ink = 0.0;
        for (int y = 0; y < height; ++y)
            ink += 255 - Grey(x, y);
        return ink / 255.0;
    }
    int width, height;
    std::vector<uint32_t> pixels;
    StrokeRaster raster;
};

} // namespace

// The PNG's lines hold as much ink as their width, wherever they fall
// between pixels, with grey edges; a line thinner than a pixel is a light
// grey, not a black pixel; a line of no length is a round dot.
TEST_F(CairoTest, RasterLinesHoldTheirWidthInInkWithGreyEdges)
{
    struct Case {
        double width, y;
    };
    const Case cases[] = {{1.42, 10.0}, {1.42, 10.25}, {1.42, 10.5}, {3.0, 10.37}, {0.3, 10.1}, {0.3, 10.5}};
    for (const Case& c : cases) {
        Raster r(40, 20, c.width);
        r.raster.MoveTo(5.0, c.y);
        r.raster.LineTo(35.0, c.y);
        r.raster.Finish();
        EXPECT_NEAR(r.ColumnInk(20), c.width, 0.02) << c.width << " at " << c.y;
        int darkest = 255;
        bool grey = false;
        for (int y = 0; y < 20; ++y) {
            darkest = std::min(darkest, r.Grey(20, y));
            grey = grey || (r.Grey(20, y) > 30 && r.Grey(20, y) < 225);
        }
        EXPECT_TRUE(grey || c.y == 10.5) << c.width << " at " << c.y << ": no anti-aliased edge";
        if (c.width < 1.0) {
            EXPECT_GT(darkest, 150) << c.width << " at " << c.y;
        }
    }
    Raster dot(20, 20, 4.0);
    dot.raster.MoveTo(10.0, 10.0);
    dot.raster.LineTo(10.0, 10.0);
    dot.raster.Finish();
    for (int d = 0; d < 4; ++d) {
        EXPECT_EQ(dot.Grey(10 + d, 10), dot.Grey(9 - d, 10)) << d;
        EXPECT_EQ(dot.Grey(10 + d, 10), dot.Grey(10, 9 - d)) << d;
    }
    EXPECT_EQ(dot.Grey(10, 10), 0);
    EXPECT_EQ(dot.Grey(13, 13), 255);
}

// Noisy curves retrace their pixels many times: lines of one colour are
// one shape, so retracing darkens no edge, and a line of another colour
// lies over them. Lines far off the picture or with no number in a point
// are cut to the picture or left out.
TEST_F(CairoTest, RasterRetracedLinesDoNotDarkenAndColoursLieOverEachOther)
{
    Raster once(40, 20, 1.42), thrice(40, 20, 1.42);
    once.raster.MoveTo(5.0, 10.3);
    once.raster.LineTo(35.0, 10.3);
    once.raster.Finish();
    thrice.raster.MoveTo(5.0, 10.3);
    for (int i = 0; i < 3; ++i) {
        thrice.raster.LineTo(35.0, 10.3);
        thrice.raster.LineTo(5.0, 10.3);
    }
    thrice.raster.Finish();
    EXPECT_TRUE(once.pixels == thrice.pixels);

    Raster colours(40, 40, 2.0);
    colours.raster.SetColour(1.0, 0.0, 0.0);
    colours.raster.MoveTo(20.0, 0.0);
    colours.raster.LineTo(20.0, 40.0);
    colours.raster.SetColour(0.0, 0.0, 1.0);
    colours.raster.MoveTo(0.0, 20.0);
    colours.raster.LineTo(40.0, 20.0);
    // Far beyond the picture, through it, and a point that is no number.
    colours.raster.MoveTo(-1e30, 30.5);
    colours.raster.LineTo(1e30, 30.5);
    colours.raster.LineTo(std::nan(""), 5.0);
    colours.raster.LineTo(5.0, 5.0);
    colours.raster.Finish();
    EXPECT_EQ(colours.pixels[20 * 40 + 20], 0x0000ffu);
    EXPECT_EQ(colours.pixels[10 * 40 + 20], 0xff0000u);
    EXPECT_EQ(colours.pixels[30 * 40 + 2], 0x0000ffu);
    EXPECT_EQ(colours.pixels[5 * 40 + 5], 0xffffffu);
    EXPECT_EQ(colours.pixels[2 * 40 + 2], 0xffffffu);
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
        const RunOutcome outcome = WriteCairoPicture(old, CairoFormat::Png, c.width, c.height, 1, 12, c.dpi);
        EXPECT_EQ(static_cast<int>(outcome.result), c.result) << c.what;
        EXPECT_EQ(outcome.writeError, 0) << c.what;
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
        if (!HaveTool(tool))
            GTEST_SKIP() << tool << " is not installed";
    for (const char* example : {"", "peak.txt"}) {
        const std::string stem = *example ? "peak" : "scene";
        if (*example == '\0')
            BuildScene();
        else
            ASSERT_TRUE(LoadExample(example));
        config.psEncapsulated = true;
        const std::string eps = Path(stem + ".eps");
        bool writeFailed = false;
        ASSERT_EQ(RunOutputTo(PostScriptOutputRun, eps, writeFailed, stem + ".eps"), DeviceResult::Ok);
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
            // the PNG's and poppler's exact widths hold about a tenth less.
            EXPECT_GT(d.ink, 20000) << name;
            EXPECT_LE(d.unmatched, d.ink / 500)
                << name << ": " << d.unmatched << " of " << d.ink << " ink pixels unmatched";
            const double black = d.blackB / d.blackA;
            EXPECT_TRUE(black > 0.8 && black < 1.2) << name << ": " << black << " times the EPS's black";
        }
    }
}

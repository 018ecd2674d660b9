// The HP-GL plotter device: the one-line stream, pens, speed, PU/PD
// grouping, points, the end, and hp2xx as the reader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "devices/hpgl.h"
#include "devices_fixture.h"
#include "model/config.h"

namespace {

class PlotterTest : public DevicesTest {
protected:
    std::string Run(float speed, int pen, void (*draw)(PlotterDevice&))
    {
        PlotterDevice device;
        device.Open(Path("out.plt"), 250, 170, 0, 0, speed, pen, FontDir());
        EXPECT_EQ(device.Result(), DeviceResult::Ok);
        draw(device);
        EXPECT_TRUE(device.Close());
        return ReadFileBytes(Path("out.plt"));
    }
};

const std::string kStart = "IN;DF;PS4;IP 0,0,10000,6800;SC 0,250,0,170;VS 40.000;";

} // namespace

TEST_F(PlotterTest, StreamGroupingPointsAndEnd)
{
    const std::string out = Run(40, 0, [](PlotterDevice& d) {
        d.SetColor(14);
        d.Line(0, 0, 10, 20);    // from no current point: begins with its PU
        d.Line(10, 20, 30, 169); // shares the end point: PD only
        d.SetColor(14);          // same pen: nothing
        d.SetColor(15);
        d.PutPixel(5, 5, 3);
        d.Line(5, 5, 6, 6);
    });
    // A point is a cross of two 0.25 mm strokes, not a pen-down without a stroke.
    EXPECT_EQ(out, kStart + "SP3;PU0.000,169.000;PD10.000,149.000;PD30.000,0.000;SP4;"
                            "PU4.875,164.000;PD5.125,164.000;PU5.000,164.125;PD5.000,163.875;"
                            "PU5.000,164.000;PD6.000,163.000;PU0,0;SP0;");
    EXPECT_EQ(out.find('\n'), std::string::npos);
}

TEST_F(PlotterTest, PensAndSpeed)
{
    struct Case {
        float speed;
        int pen;
        std::string expected;
    };
    const Case cases[] = {
        // A fixed pen is selected once, whatever the colours.
        {40, 3, kStart + "SP3;PU0,0;SP0;"},
        // 7 behaves like 0: the pens follow the colours.
        {40, 7, kStart + "SP3;SP4;SP1;PU0,0;SP0;"},
        {-200, 0, "IN;DF;PS4;IP 0,0,10000,6800;SC 0,250,0,170;VS 127.000;SP3;SP4;SP1;PU0,0;SP0;"},
    };
    for (const Case& c : cases) {
        PlotterDevice device;
        device.Open(Path("p.plt"), 250, 170, 0, 0, c.speed, c.pen, FontDir());
        device.SetColor(14);
        device.SetColor(15);
        device.SetColor(12);
        EXPECT_EQ(device.GetColor(), c.pen == 3 ? 3 : 1);
        ASSERT_TRUE(device.Close());
        EXPECT_EQ(ReadFileBytes(Path("p.plt")), c.expected) << "pen " << c.pen << " speed " << c.speed;
    }
    // Default curve colours give pens 3, 4, 5, 1, 2, 6, 2.
    PlotterDevice device;
    device.Open(Path("c.plt"), 250, 170, 0, 0, 40, 0, FontDir());
    for (int k = 9; k < 16; ++k)
        device.SetColor(config.colours[k]);
    ASSERT_TRUE(device.Close());
    EXPECT_EQ(ReadFileBytes(Path("c.plt")), kStart + "SP3;SP4;SP5;SP1;SP2;SP6;SP2;PU0,0;SP0;");
}

TEST_F(PlotterTest, OpenFailuresAndWriteErrors)
{
    PlotterDevice noFont;
    noFont.Open(Path("x.plt"), 250, 170, 0, 0, 40, 0, Path("nofonts"));
    EXPECT_EQ(noFont.Result(), DeviceResult::FontNotFound);
    EXPECT_FALSE(std::filesystem::exists(Path("x.plt"))); // the font is loaded before the file is made
    PlotterDevice noFile;
    noFile.Open(Path("no/dir/x.plt"), 250, 170, 0, 0, 40, 0, FontDir());
    EXPECT_EQ(noFile.Result(), DeviceResult::CannotCreate);
    PlotterDevice full;
    full.Open("/dev/full", 250, 170, 0, 0, 40, 0, FontDir());
    for (int i = 0; i < 20000; ++i)
        full.Line(0, 0, 1, static_cast<float>(i));
    EXPECT_FALSE(full.Close());
}

TEST_F(PlotterTest, SceneMatchesGoldenAndHp2xxReadsExamples)
{
    BuildScene();
    bool writeFailed = true;
    ASSERT_EQ(RunOutputTo(PlotterOutputRun, Path("scene.plt"), writeFailed), DeviceResult::Ok);
    EXPECT_FALSE(writeFailed);
    ExpectMatchesGolden(Path("scene.plt"), "devices_scene.plt");
    if (!HaveTool("hp2xx"))
        GTEST_SKIP() << "hp2xx is not installed";
    for (const char* example : {"", "errors.txt", "decades.txt", "multi.txt", "peak.txt"}) {
        std::string stem = "scene";
        if (*example != '\0') {
            if (!LoadExample(example, true, true) && !LoadExample(example))
                continue;
            stem = example;
            ASSERT_EQ(RunOutputTo(PlotterOutputRun, Path(stem + ".plt"), writeFailed), DeviceResult::Ok);
        }
        const std::string command =
            "cd " + dir_ + " && hp2xx -N -q -m png -f " + stem + ".png " + stem + ".plt >" + stem + ".log 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << ReadFileBytes(Path(stem + ".log"));
        EXPECT_FALSE(ReadFileBytes(Path(stem + ".png")).empty()) << stem;
    }
}

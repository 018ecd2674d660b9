// Graphics on the HEADLESS driver for the screen and cursor tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/graph.h"
#include "plot/screen.h"
#include "plot_fixture.h"
#include "ui/input.h"

// The graphics variable of this program: its file name in upper case + "GRAPH".
inline std::string GraphVariable() { return "PLOT_TESTSGRAPH"; }

inline std::vector<uint8_t> ScreenPixels()
{
    const size_t n = static_cast<size_t>(GetMaxX() + 1) * static_cast<size_t>(GetMaxY() + 1);
    const uint8_t* p = FrameBuffer();
    return std::vector<uint8_t>(p, p + n);
}

class HeadlessScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetPlotWorld();
        SetHeadlessMouse(false);
        MouseReset();
        LoadInputScript("");
        setenv(GraphVariable().c_str(), "GD:HEADLESS", 1);
        if (!GraphicsActive()) {
            ASSERT_TRUE(StartGraphics());
        }
        FullScreen();
    }
};

// The UI tests' ground: graphics on the HEADLESS driver, a fresh
// configuration and key line, the input script of each case, the trace.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/colours.h"
#include "model/config.h"
#include "model/reset.h"
#include "platform/bios.h"
#include "platform/graph.h"
#include "plot/screen.h"
#include "ui/dialog.h"
#include "ui/input.h"
#include "ui/savearea.h"
#include "ui/style.h"

// The trace file of the test program (set before the first Trace).
inline const char* TraceFileName() { return "ui_tests_trace.txt"; }

struct ScriptUsedUp : std::runtime_error {
    ScriptUsedUp() : std::runtime_error("the input script was used up") {}
};

inline std::vector<uint8_t> ScreenPixels()
{
    const size_t n = static_cast<size_t>(GetMaxX() + 1) * static_cast<size_t>(GetMaxY() + 1);
    const uint8_t* p = FrameBuffer();
    return std::vector<uint8_t>(p, p + n);
}

// The screen without the key line, which every popup redraws with its hint.
inline std::vector<uint8_t> PixelsBelowKeyLine()
{
    const size_t skip = static_cast<size_t>(UiLineHeight() + 1) * static_cast<size_t>(GetMaxX() + 1);
    std::vector<uint8_t> all = ScreenPixels();
    return std::vector<uint8_t>(all.begin() + static_cast<long>(skip), all.end());
}

inline int Pixel(int x, int y)
{
    return FrameBuffer()[static_cast<size_t>(y) * static_cast<size_t>(GetMaxX() + 1) + static_cast<size_t>(x)];
}

// A screen where every pixel differs from its neighbours, so that a
// misplaced strip or a lost row shows.
inline void PaintPattern()
{
    for (int y = 0; y <= GetMaxY(); ++y)
        for (int x = 0; x <= GetMaxX(); ++x)
            PutPixel(x, y, (x * 7 + y * 3 + (x * y) % 5) % 16);
}

class UiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("KURVO_TRACE", TraceFileName(), 1);
        setenv("UI_TESTSGRAPH", "GD:HEADLESS", 1);
        SetExitHandler([](int) { throw ScriptUsedUp(); });
    }

    void SetUp() override
    {
        ResetProgramState();
        ResetUiState();
        ResetKeyLines();
        ResetInputState();
        ResetSaveAreaHeapLimit();
        SetHeadlessMouse(false);
        LoadInputScript("");
        if (!GraphicsActive()) {
            ASSERT_TRUE(StartGraphics());
        }
        FullScreen();
        traceStart_ = TraceText().size();
    }

    void UseMouse()
    {
        SetHeadlessMouse(true);
        MouseReset();
    }

    static std::string TraceText()
    {
        std::ifstream in(TraceFileName(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The trace lines written since the test began.
    std::string NewTrace() const { return TraceText().substr(traceStart_); }

private:
    size_t traceStart_ = 0;
};

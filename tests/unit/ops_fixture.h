// Ground of the curve-operation tests: a fresh table, plot and
// configuration, curves made through AllocateCurves, graphics on the
// HEADLESS driver with an input script and the trace for the commands.
#pragma once

#include <cerrno>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/curves.h"
#include "model/config.h"
#include "model/reset.h"
#include "platform/bios.h"
#include "platform/graph.h"
#include "plot/cursor.h"
#include "plot/screen.h"
#include "plot/settings.h"

struct OpsScriptUsedUp : std::runtime_error {
    OpsScriptUsedUp() : std::runtime_error("the input script was used up") {}
};

// Appends a curve through the table's own allocation (errors optional).
inline int MakeCurve(const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& xError = {},
                     const std::vector<float>& yError = {})
{
    const int n = static_cast<int>(x.size());
    if (!AllocateCurves(1, n, !xError.empty(), !yError.empty())) {
        ADD_FAILURE() << "AllocateCurves refused " << n << " points";
        return 0;
    }
    const int k = curveTable.curveCount;
    Curve& c = curveTable[k];
    for (int i = 1; i <= n; ++i) {
        c.x[i] = x[i - 1];
        c.y[i] = y[i - 1];
        if (c.hasXError)
            c.xError[i] = xError[i - 1];
        if (c.hasYError)
            c.yError[i] = yError[i - 1];
    }
    return k;
}

inline std::vector<float> Values(const std::vector<float>& array, int n)
{
    return std::vector<float>(array.begin() + 1, array.begin() + 1 + n);
}
inline std::vector<float> Xs(int k) { return Values(curveTable[k].x, curveTable[k].count); }
inline std::vector<float> Ys(int k) { return Values(curveTable[k].y, curveTable[k].count); }

// Display units with exponents other than 0: stored values are the real
// ones divided by these scales.
inline void UseScales(int xExponent, int yExponent)
{
    plot.x.exponent = xExponent;
    plot.y.exponent = yExponent;
    plot.x.scale = static_cast<float>(Pow10(xExponent));
    plot.y.scale = static_cast<float>(Pow10(yExponent));
}

class OpsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramState();
        ResetCursorList();
    }
};

// Commands with their dialogs: graphics on, a script per case, the trace.
class OpsCommandTest : public OpsTest {
protected:
    // One trace per test program: ops_tests and core_run_tests run side by side.
    static const char* TraceName()
    {
        static const std::string name = std::string(program_invocation_short_name) + "_trace.txt";
        return name.c_str();
    }

    static void SetUpTestSuite()
    {
        setenv("KURVO_TRACE", TraceName(), 1);
        SetExitHandler([](int) { throw OpsScriptUsedUp(); });
    }

    void SetUp() override
    {
        OpsTest::SetUp();
        SetHeadlessMouse(false);
        LoadInputScript("");
        if (!GraphicsActive()) {
            // The graphics variable is named after the test program.
            for (const char* name : {"OPS_TESTSGRAPH", "CORE_RUN_TESTSGRAPH"})
                setenv(name, "GD:HEADLESS", 1);
            ASSERT_TRUE(StartGraphics());
        }
        FullScreen();
        traceStart_ = TraceText().size();
    }

    static std::string TraceText()
    {
        std::ifstream in(TraceName(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string NewTrace() const { return TraceText().substr(traceStart_); }

private:
    size_t traceStart_ = 0;
};

// Redraw of one and of 128 curves of 16383 points on the HEADLESS screen,
// and UpdateAxes over the full table.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "data/curves.h"
#include "model/config.h"
#include "platform/graph.h"
#include "plot/screen.h"
#include "plot/settings.h"

namespace {

// A Gauss peak per curve, X ascending, as a measured spectrum looks.
void FillTable(int curves)
{
    ResetCurveTable();
    ResetPlotSettings();
    curveTable.nameCount = 1;
    curveTable.names[1] = "BENCH.TXT";
    for (int k = 1; k <= curves; ++k) {
        Curve& c = curveTable[k];
        c = Curve{};
        c.count = kMaxPoints;
        c.x.assign(kMaxPoints + 1, 0.0f);
        c.y.assign(kMaxPoints + 1, 0.0f);
        for (int i = 1; i <= kMaxPoints; ++i) {
            const double x = (i - 1) * 10.0 / (kMaxPoints - 1);
            c.x[i] = static_cast<float>(x);
            c.y[i] = static_cast<float>((10.0 + k) * std::exp(-0.5 * std::pow((x - 5.0) / 0.5, 2)) +
                                        0.02 * std::sin(i * 0.7 + k));
        }
        c.first = 1;
        c.last = kMaxPoints;
        c.nameNumber = 1;
    }
    curveTable.curveCount = static_cast<uint8_t>(curves);
    AutoscaleX();
    AutoscaleY();
    UpdateAxes();
}

void StartHeadless()
{
    if (GraphicsActive())
        return;
    setenv("PLOT_BENCHGRAPH", "GD:HEADLESS", 1);
    if (!StartGraphics())
        std::exit(1);
}

void RedrawCurves(benchmark::State& state)
{
    StartHeadless();
    FillTable(static_cast<int>(state.range(0)));
    for (auto _ : state)
        Redraw();
}
BENCHMARK(RedrawCurves)->Arg(1)->Arg(128)->Unit(benchmark::kMillisecond);

void UpdateAxesFullTable(benchmark::State& state)
{
    FillTable(128);
    for (auto _ : state) {
        // A narrow and a wide range in turn: every call moves the exponent
        // by 3 and rescales all 2 million X values, then rewindows.
        plot.x.min = 0.0f;
        plot.x.max = 0.5f;
        UpdateAxes();
        plot.x.min = 0.0f;
        plot.x.max = 10000.0f;
        UpdateAxes();
    }
}
BENCHMARK(UpdateAxesFullTable)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

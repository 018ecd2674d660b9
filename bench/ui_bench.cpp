// The save and the restore under a 280 x 252 menu box (the main menu) on
// the heap and in a temporary file, on the HEADLESS screen.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/graph.h"
#include "plot/screen.h"
#include "ui/savearea.h"

namespace {

void EnsureGraphics()
{
    // Both benchmarks come through here, and a screen that is already running keeps its pattern.
    if (GraphicsActive())
        return;
    // The variables have to be set before StartGraphics; the last argument lets them replace
    // values from the user's environment.
    setenv("UI_BENCHGRAPH", "GD:HEADLESS", 1);
    setenv("KURVOGRAPH", "GD:HEADLESS", 1);
    StartGraphics();
    // The exclusive-or pattern varies the colour from pixel to pixel, for example 5 ^ 3 = 6 at (5,
    // 3), so the saved box is not one flat area.
    for (int y = 0; y <= GetMaxY(); ++y)
        for (int x = 0; x <= GetMaxX(); ++x)
            PutPixel(x, y, (x ^ y) & 15);
}

void SaveMenuBox(benchmark::State& state)
{
    EnsureGraphics();
    const SaveMedium medium = static_cast<SaveMedium>(state.range(0));
    for (auto _ : state) {
        SaveArea area;
        area.Save(215, 15, 495, 267, medium);
        benchmark::DoNotOptimize(area.Medium());
        // Dropping the saved image is kept off the clock, so the save alone is measured.
        state.PauseTiming();
        area.Discard();
        state.ResumeTiming();
    }
}

void RestoreMenuBox(benchmark::State& state)
{
    EnsureGraphics();
    const SaveMedium medium = static_cast<SaveMedium>(state.range(0));
    for (auto _ : state) {
        // The reverse of SaveMenuBox: the save is preparation here. The destructor of area runs
        // after the clock is on again and is counted.
        state.PauseTiming();
        SaveArea area;
        area.Save(215, 15, 495, 267, medium);
        state.ResumeTiming();
        area.Restore();
    }
}

} // namespace

BENCHMARK(SaveMenuBox)
    ->Arg(static_cast<int>(SaveMedium::Heap))
    ->Arg(static_cast<int>(SaveMedium::File))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(RestoreMenuBox)
    ->Arg(static_cast<int>(SaveMedium::Heap))
    ->Arg(static_cast<int>(SaveMedium::File))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

// Output of the fullest plot the program holds: 128 curves of 16383 points
// as EPS, PDF, SVG, 300-dpi PNG, HP-GL and printer bitmap.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "data/curves.h"
#include "devices/cairo.h"
#include "devices/hpgl.h"
#include "devices/postscript.h"
#include "devices/printer.h"
#include "model/config.h"
#include "platform/cp437.h"
#include "plot/screen.h"
#include "plot/settings.h"

namespace {

void FullTable()
{
    static bool built = false;
    if (built)
        return;
    built = true;
    ResetCurveTable();
    ResetPlotSettings();
    ResetConfig();
    screenSettings.driverPath = Cp437(KURVO_BUILD_DIR);
    curveTable.nameCount = 1;
    curveTable.names[1] = "BENCH.DAT";
    for (int k = 1; k <= 128; ++k) {
        Curve& c = curveTable[k];
        c = Curve{};
        c.count = 16383;
        c.x.assign(16384, 0.0f);
        c.y.assign(16384, 0.0f);
        for (int i = 1; i <= 16383; ++i) {
            c.x[i] = static_cast<float>(i);
            c.y[i] = static_cast<float>(std::sin(i * 0.001 + k) * 100.0 + k);
        }
        c.first = 1;
        c.last = 16383;
        c.nameNumber = 1;
    }
    curveTable.curveCount = 128;
    AutoscaleX();
    AutoscaleY();
    UpdateAxes();
}

void BM_Eps(benchmark::State& state)
{
    FullTable();
    config.psEncapsulated = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PostScriptOutputRun(OutputTarget{"bench.eps", "bench.eps", "bench.eps"}));
    }
    std::error_code error;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size("bench.eps", error));
    std::remove("bench.eps");
}
BENCHMARK(BM_Eps)->Unit(benchmark::kMillisecond);

// The pictures with the PostScript dialog's size and font, measured in the
// same run as the EPS above.
void BM_Picture(benchmark::State& state, CairoFormat format, const char* name)
{
    FullTable();
    for (auto _ : state) {
        benchmark::DoNotOptimize(WriteCairoPicture(name, format, config.psWidth, config.psHeight, config.psFont,
                                                   config.psTextSize, kDefaultPngDpi));
    }
    std::error_code error;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(name, error));
    std::remove(name);
}
BENCHMARK_CAPTURE(BM_Picture, Pdf, CairoFormat::Pdf, "bench.pdf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Picture, Svg, CairoFormat::Svg, "bench.svg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Picture, Png300, CairoFormat::Png, "bench.png")->Unit(benchmark::kMillisecond);

void BM_Hpgl(benchmark::State& state)
{
    FullTable();
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlotterOutputRun(OutputTarget{"bench.plt", "bench.plt", "bench.plt"}));
    }
    std::remove("bench.plt");
}
BENCHMARK(BM_Hpgl)->Unit(benchmark::kMillisecond);

void BM_Printer(benchmark::State& state)
{
    FullTable();
    for (auto _ : state) {
        bool failed = false;
        int rowBytes = 0;
        benchmark::DoNotOptimize(RenderPrinterBitmap("bench.prn", rowBytes, failed));
    }
    std::remove("bench.prn");
}
BENCHMARK(BM_Printer)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

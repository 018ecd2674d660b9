// Output of the fullest plot the program holds: 128 curves of 16383 points
// as EPS, PDF, SVG, 300-dpi PNG, HP-GL and printer bitmap; the vector and
// picture outputs also of noisy measurements (the benchmark data's D3).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>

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

// Smooth: sine waves, whose dense points lie on nearly straight lines.
// Noisy: 128 Gauss peaks with measurement noise, as bench/data makes D3,
// whose every point turns the line.
enum class Table { Smooth, Noisy };

void FullTable(Table table = Table::Smooth)
{
    static int built = -1;
    if (built == static_cast<int>(table))
        return;
    built = static_cast<int>(table);
    ResetCurveTable();
    ResetPlotSettings();
    ResetConfig();
    screenSettings.driverPath = Cp437(KURVO_BUILD_DIR);
    curveTable.nameCount = 1;
    curveTable.names[1] = "BENCH.DAT";
    std::mt19937 random(16383 * 131 + 128);
    std::normal_distribution<double> noise(0.0, 0.02);
    for (int k = 1; k <= 128; ++k) {
        Curve& c = curveTable[k];
        c = Curve{};
        c.count = 16383;
        c.x.assign(16384, 0.0f);
        c.y.assign(16384, 0.0f);
        const double area = 10.0 + k, sigma = 0.5 + 0.01 * k, centre = 5.0 + 0.01 * k;
        for (int i = 1; i <= 16383; ++i) {
            if (table == Table::Smooth) {
                c.x[i] = static_cast<float>(i);
                c.y[i] = static_cast<float>(std::sin(i * 0.001 + k) * 100.0 + k);
            } else {
                const double x = (i - 1) * 10.0 / 16382.0, z = (x - centre) / sigma;
                c.x[i] = static_cast<float>(x);
                c.y[i] = static_cast<float>(
                    area / (std::sqrt(2.0 * 3.141592653589793) * sigma) * std::exp(-0.5 * z * z) + noise(random));
            }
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

void BM_Eps(benchmark::State& state, Table table)
{
    FullTable(table);
    config.psEncapsulated = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PostScriptOutputRun(OutputTarget{"bench.eps", "bench.eps", "bench.eps"}));
    }
    std::error_code error;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size("bench.eps", error));
    std::remove("bench.eps");
}
BENCHMARK_CAPTURE(BM_Eps, Smooth, Table::Smooth)->Unit(benchmark::kMillisecond);

// The pictures with the PostScript dialog's size and font, measured in the
// same run as the EPS before them; the goal is within twice the EPS's time
// for the PDF and the SVG, under a second for the 300-dpi PNG.
void BM_Picture(benchmark::State& state, CairoFormat format, const char* name, Table table)
{
    FullTable(table);
    for (auto _ : state) {
        benchmark::DoNotOptimize(WriteCairoPicture(name, format, config.psWidth, config.psHeight, config.psFont,
                                                   config.psTextSize, kDefaultPngDpi));
    }
    std::error_code error;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(name, error));
    std::remove(name);
}
BENCHMARK_CAPTURE(BM_Picture, Pdf, CairoFormat::Pdf, "bench.pdf", Table::Smooth)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Picture, Svg, CairoFormat::Svg, "bench.svg", Table::Smooth)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Picture, Png300, CairoFormat::Png, "bench.png", Table::Smooth)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Eps, Noisy, Table::Noisy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Picture, PdfNoisy, CairoFormat::Pdf, "bench.pdf", Table::Noisy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Picture, SvgNoisy, CairoFormat::Svg, "bench.svg", Table::Noisy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Picture, Png300Noisy, CairoFormat::Png, "bench.png", Table::Noisy)->Unit(benchmark::kMillisecond);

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

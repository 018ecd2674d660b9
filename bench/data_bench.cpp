// Loading data files: the text reader (both passes) on one, 16 and 128
// curves of 16383 rows, and the binary reader on the largest table.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "data/curves.h"
#include "data/reader.h"
#include "model/config.h"
#include "plot/settings.h"

namespace {

// The folder is made by a static initialiser at the first call, so the generators and Load share
// one path. The process id in its name keeps two runs at the same time apart.
std::filesystem::path Folder()
{
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("kurvo_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

// Gauss peaks with noise in the layout of the benchmark data (bench/data).
std::string MakeText(int curves)
{
    std::string name = "d";
    name += std::to_string(curves);
    name += ".txt";
    const auto path = Folder() / name;
    // The benchmark library may call a benchmark function several times while it settles the
    // iteration count. A file made by an earlier call is reused, so the slow writing happens once
    // per curve count.
    if (std::filesystem::exists(path))
        return name;
    std::FILE* out = std::fopen(path.c_str(), "w");
    // Seeding with the curve count gives a table the same noise in each run.
    std::mt19937 random(static_cast<unsigned>(curves));
    std::normal_distribution<double> noise(0.0, 0.02);
    std::fprintf(out, "# Kurvo benchmark data: %d curves, 16383 rows\n", curves);
    for (int i = 0; i < 16383; ++i) {
        // Dividing by 16382, not 16383, makes the last row land on the end of the range: i = 16382
        // gives x = 10.
        const double x = i * 10.0 / 16382;
        std::fprintf(out, "%.6g", x);
        for (int k = 0; k < curves; ++k) {
            // Peak k has area 10 + k, width 0.5 + 0.01 k and centre 5 + 0.01 k; the first is about
            // 7.98 high.
            const double s = 0.5 + 0.01 * k;
            const double y =
                (10.0 + k) / (std::sqrt(2 * M_PI) * s) * std::exp(-0.5 * std::pow((x - 5.0 - 0.01 * k) / s, 2)) +
                noise(random);
            std::fprintf(out, " %.5g", y);
        }
        std::fputc('\n', out);
    }
    std::fclose(out);
    return name;
}

std::string MakeSingles(int curves)
{
    std::string name = "d";
    name += std::to_string(curves);
    name += ".sgl";
    const auto path = Folder() / name;
    if (std::filesystem::exists(path))
        return name;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    for (int i = 0; i < 16383; ++i)
        for (int k = 0; k <= curves; ++k) {
            // A row is X followed by one value per curve, without a header: 129 floats for 128
            // curves, so 16383 * 129 * 4 = 8453628 bytes in all.
            const float v = k == 0 ? static_cast<float>(i) * 0.01f : static_cast<float>(std::sin(i * 0.001 + k));
            std::fwrite(&v, 4, 1, out);
        }
    std::fclose(out);
    return name;
}

void Load(benchmark::State& state, const std::string& name, int curves, int type)
{
    // The reader is given a base name and an extension without a folder, so the folder has to be
    // the current one.
    std::filesystem::current_path(Folder());
    const auto bytes = std::filesystem::file_size(Folder() / name);
    for (auto _ : state) {
        // The resets stand inside the timed loop, so each load starts from an empty table and
        // their cost is part of the result.
        ResetCurveTable();
        ResetPlotSettings();
        ResetConfig();
        ResetReaderOptions();
        config.curvesPerFile = static_cast<int16_t>(curves);
        config.fileType = static_cast<uint8_t>(type);
        config.autoDetect = false;
        // "d128.txt" becomes the base name "d128" and the extension "txt", without the dot.
        const size_t dot = name.find('.');
        baseName = name.substr(0, dot);
        config.extension = name.substr(dot + 1);
        if (const ReadResult result = ReadDataFile(true); !result || curveTable.curveCount != curves) {
            state.SkipWithError(result.text.c_str());
            break;
        }
        // Curves count from 1, so this index is the last curve loaded.
        benchmark::DoNotOptimize(curveTable[curves].y.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void TextLoad(benchmark::State& state)
{
    const int curves = static_cast<int>(state.range(0));
    Load(state, MakeText(curves), curves, 0);
}

void BinaryLoad(benchmark::State& state)
{
    const int curves = static_cast<int>(state.range(0));
    Load(state, MakeSingles(curves), curves, 6);
}

BENCHMARK(TextLoad)->Arg(1)->Arg(16)->Arg(128)->Unit(benchmark::kMillisecond);
BENCHMARK(BinaryLoad)->Arg(128)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();

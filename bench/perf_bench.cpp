// The hot paths on the very files of bench/data (D1 one peak, D2 16 curves,
// D3 the maximum table, D4 a 1000-point peak): text load of both passes,
// the redraw of what was loaded, the Gauss fit of the peaks and of the
// means of D1 alone, and the binary load at 1, 16 and 128 curves to show
// how it grows.
//
// The data folder is KURVO_BENCH_DATA, else /tmp/bench-data; it is made
// with bench/data when the files are missing.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/curves.h"
#include "data/reader.h"
#include "fit/nonlinear.h"
#include "model/config.h"
#include "platform/bios.h"
#include "platform/graph.h"
#include "plot/screen.h"
#include "plot/settings.h"

namespace {

std::filesystem::path DataFolder()
{
    static const std::filesystem::path dir = [] {
        const char* given = std::getenv("KURVO_BENCH_DATA");
        std::filesystem::path d = given && *given ? given : "/tmp/bench-data";
        if (!std::filesystem::exists(d / "d3.txt")) {
            const std::string command = "python3 '" KURVO_SOURCE_DIR "/bench/data' '" + d.string() + "' >/dev/null";
            if (std::system(command.c_str()) != 0)
                std::fprintf(stderr, "bench/data could not make %s\n", d.c_str());
        }
        return std::filesystem::absolute(d);
    }();
    return dir;
}

// Binary single-precision tables (X and the curves per point) in a folder
// of this run, removed when the program ends.
struct Scratch {
    std::filesystem::path dir;
    Scratch()
        : dir(std::filesystem::temp_directory_path() / std::string("kurvo_perf_").append(std::to_string(::getpid())))
    {
        std::filesystem::create_directories(dir);
    }
    ~Scratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

std::filesystem::path ScratchFolder()
{
    static const Scratch scratch;
    return scratch.dir;
}

std::string MakeSingles(int curves)
{
    const std::string name = std::string("s").append(std::to_string(curves)).append(".sgl");
    const auto path = ScratchFolder() / name;
    if (std::filesystem::exists(path))
        return name;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    for (int i = 0; i < kMaxPoints; ++i)
        for (int k = 0; k <= curves; ++k) {
            const float v = k == 0 ? static_cast<float>(i) * 0.01f : static_cast<float>(std::sin(i * 0.001 + k));
            std::fwrite(&v, 4, 1, out);
        }
    std::fclose(out);
    return name;
}

// Reads folder/name as `curves` curves of the file type into an empty
// table, as the load command does after its dialog; false with the
// reader's message in error.
bool LoadFile(const std::filesystem::path& folder, const std::string& name, int curves, int type,
              std::string* error = nullptr)
{
    std::filesystem::current_path(folder);
    ResetCurveTable();
    ResetPlotSettings();
    ResetConfig();
    ResetReaderOptions();
    config.curvesPerFile = static_cast<int16_t>(curves);
    config.fileType = static_cast<uint8_t>(type);
    config.autoDetect = false;
    const size_t dot = name.find('.');
    baseName = name.substr(0, dot);
    config.extension = name.substr(dot + 1);
    const ReadResult result = ReadDataFile(true);
    if (error != nullptr)
        *error = result.text;
    return result && curveTable.curveCount == curves;
}

void Loading(benchmark::State& state, const std::filesystem::path& folder, const std::string& name, int curves,
             int type)
{
    if (!std::filesystem::exists(folder / name)) {
        state.SkipWithError("no data file");
        return;
    }
    for (auto _ : state) {
        std::string error;
        if (!LoadFile(folder, name, curves, type, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(curveTable[curves].y.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(folder / name)));
}

// Arguments: the data set number and its curve count.
void LoadText(benchmark::State& state)
{
    const std::string name = std::string("d").append(std::to_string(state.range(0))).append(".txt");
    Loading(state, DataFolder(), name, static_cast<int>(state.range(1)), 0);
}
BENCHMARK(LoadText)->Args({1, 1})->Args({2, 16})->Args({3, 128})->Unit(benchmark::kMillisecond);

void LoadBinary(benchmark::State& state)
{
    const int curves = static_cast<int>(state.range(0));
    Loading(state, ScratchFolder(), MakeSingles(curves), curves, static_cast<int>(FileType::Single));
}
BENCHMARK(LoadBinary)->Arg(1)->Arg(16)->Arg(128)->Unit(benchmark::kMillisecond);

void StartHeadless()
{
    if (GraphicsActive())
        return;
    setenv("PERF_BENCHGRAPH", "GD:HEADLESS", 1); // the program name + GRAPH
    if (!StartGraphics())
        std::exit(1);
}

// The full redraw (the composer into the framebuffer) of D1, D2 and D3
// as the program shows them after loading.
void RedrawLoaded(benchmark::State& state)
{
    StartHeadless();
    const std::string name = std::string("d").append(std::to_string(state.range(0))).append(".txt");
    if (!LoadFile(DataFolder(), name, static_cast<int>(state.range(1)), 0)) {
        state.SkipWithError("no data file");
        return;
    }
    AutoscaleX();
    AutoscaleY();
    UpdateAxes();
    for (auto _ : state)
        Redraw();
    state.SetItemsProcessed(state.iterations() * state.range(1) * kMaxPoints);
}
BENCHMARK(RedrawLoaded)->Args({1, 1})->Args({2, 16})->Args({3, 128})->Unit(benchmark::kMillisecond);

// The Gauss fit of the whole of D1 (16383 points, iterated on 512 means)
// and of D4 (1000 points), from the program's own start estimate.
void GaussFitLoaded(benchmark::State& state)
{
    const std::string name = std::string("d").append(std::to_string(state.range(0))).append(".txt");
    if (!LoadFile(DataFolder(), name, 1, 0)) {
        state.SkipWithError("no data file");
        return;
    }
    LoadInputScript("");
    const Curve& c = curveTable[1];
    for (auto _ : state) {
        FitParameters p{};
        float chi = 0.0f;
        if (!FitCurve(static_cast<int>(FitModelKind::Gauss), c.x.data(), c.y.data(), 1, c.count, p, chi)) {
            state.SkipWithError("fit failed");
            break;
        }
        benchmark::DoNotOptimize(chi);
    }
}
BENCHMARK(GaussFitLoaded)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

// The Gauss fit of the 511 means the fit of D1 iterates on, taken as the
// data itself: the iteration alone, beside a reference fit of the same points.
void GaussFitMeansOfD1(benchmark::State& state)
{
    if (!LoadFile(DataFolder(), "d1.txt", 1, 0)) {
        state.SkipWithError("no data file");
        return;
    }
    LoadInputScript("");
    const Curve& c = curveTable[1];
    ReducedData means;
    ReducePoints(c.x.data(), c.y.data(), 1, c.count, means);
    for (auto _ : state) {
        FitParameters p{};
        float chi = 0.0f;
        if (!FitCurve(static_cast<int>(FitModelKind::Gauss), means.x.data(), means.y.data(), 1, means.count, p, chi)) {
            state.SkipWithError("fit failed");
            break;
        }
        benchmark::DoNotOptimize(chi);
    }
    state.counters["points"] = means.count;
}
BENCHMARK(GaussFitMeansOfD1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

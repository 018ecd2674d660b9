// Speed of the framebuffer primitives: the short segments of a curve
// redraw, clearing bars, and the images of a popup's save area.
#include "platform/graph.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

void StartHeadless()
{
    int driver = InstallUserDriver("HEADLESS"), mode = 0;
    InitGraph(driver, mode, "");
}

// 128 curves of 16383 points across a 620-pixel window, as Redraw draws them.
void CurveSegments(benchmark::State& state)
{
    StartHeadless();
    SetViewPort(0, 30, 620, 440, true);
    constexpr int kPoints = 16383;
    std::vector<int> ys(static_cast<size_t>(kPoints) * 128);
    for (int c = 0; c < 128; ++c)
        for (int i = 0; i < kPoints; ++i)
            ys[static_cast<size_t>(c) * kPoints + i] = 200 + static_cast<int>(150 * std::sin(i * 0.01 + c));
    for (auto _ : state) {
        for (int c = 0; c < 128; ++c) {
            SetColor(c % 15 + 1);
            const int* y = &ys[static_cast<size_t>(c) * kPoints];
            for (int i = 1; i < kPoints; ++i)
                Line((i - 1) * 620 / kPoints, y[i - 1], i * 620 / kPoints, y[i]);
        }
        benchmark::DoNotOptimize(FrameBuffer());
    }
}
BENCHMARK(CurveSegments)->Unit(benchmark::kMillisecond);

void FullScreenBar(benchmark::State& state)
{
    StartHeadless();
    int colour = 0;
    for (auto _ : state) {
        SetFillStyle(SolidFill, ++colour & 15);
        Bar(0, 0, GetMaxX(), GetMaxY());
        benchmark::DoNotOptimize(FrameBuffer());
    }
}
BENCHMARK(FullScreenBar)->Unit(benchmark::kMicrosecond);

// The 19-item main menu box: 280 x 252 pixels.
void MenuImage(benchmark::State& state)
{
    StartHeadless();
    std::vector<unsigned char> image(ImageSize(215, 15, 494, 266));
    for (auto _ : state) {
        GetImage(215, 15, 494, 266, image.data());
        PutImage(215, 15, image.data(), CopyPut);
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(MenuImage)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

// The spline and the low-pass filter over full-length curves of 16383 points.
#include <benchmark/benchmark.h>

#include <cmath>

#include "data/curves.h"
#include "model/config.h"
#include "ops/arithmetic.h"
#include "plot/settings.h"

namespace {

// One noisy, ascending source curve of n points as curve 1.
void SourceCurve(int n)
{
    ResetCurveTable();
    ResetPlotSettings();
    ResetConfig();
    if (!AllocateCurves(1, n, false, false))
        return;
    Curve& c = curveTable[1];
    for (int i = 1; i <= n; ++i) {
        c.x[i] = static_cast<float>(i * 0.01 + 0.003 * std::sin(i * 0.37));
        c.y[i] = static_cast<float>(std::sin(i * 0.002) + 0.1 * std::sin(i * 1.3));
    }
}

// Runs one operation per iteration and drops its curve again.
void RunOperation(benchmark::State& state, CurveOperation op, int sourcePoints, const OperationSettings& settings)
{
    SourceCurve(sourcePoints);
    for (auto _ : state) {
        const OperationResult r = RunCurveOperation(op, settings);
        if (r != OperationResult::Done) {
            state.SkipWithError("the operation refused");
            break;
        }
        benchmark::DoNotOptimize(curveTable[2].y.data());
        curveTable.curveCount = 1;
        curveTable.nameCount = 1;
    }
    state.SetItemsProcessed(state.iterations() * sourcePoints);
}

void SplineFullLength(benchmark::State& state)
{
    OperationSettings s;
    s.splinePoints = 1; // 16383 source points give 16383 result points
    RunOperation(state, CurveOperation::Spline, kMaxPoints, s);
}

void SplineTenPerInterval(benchmark::State& state)
{
    OperationSettings s;
    s.splinePoints = 10; // 1639 source points give 16381 result points
    RunOperation(state, CurveOperation::Spline, 1639, s);
}

void FilterFullLength(benchmark::State& state)
{
    OperationSettings s;
    s.ratio = 8;
    s.halfWidth = static_cast<int>(state.range(0));
    RunOperation(state, CurveOperation::Filter, kMaxPoints, s);
}

} // namespace

BENCHMARK(SplineFullLength)->Unit(benchmark::kMicrosecond);
BENCHMARK(SplineTenPerInterval)->Unit(benchmark::kMicrosecond);
BENCHMARK(FilterFullLength)->Arg(20)->Arg(50)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

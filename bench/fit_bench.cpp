// Speed of every fit model on a curve of 512 and of 16383 points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "fit/nonlinear.h"
#include "formula/formula.h"
#include "platform/bios.h"

namespace {

// 1-based noisy data for a model, over 0..20.
struct Data {
    std::vector<float> x, y;
};

// Element 0 is padding, so the arrays hold n + 1 values. The step divides by n - 1, so n must be
// at least 2.
Data MakeData(int model, int n)
{
    Data d;
    d.x.assign(n + 1, 0.0f);
    d.y.assign(n + 1, 0.0f);
    uint32_t state = 1;
    for (int i = 1; i <= n; ++i) {
        const double x = 20.0 * (i - 1) / (n - 1);
        // Unsigned overflow wraps modulo 2^32, and the start value is fixed, so each call gives
        // the same noise.
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits become a fraction from 0 to below 1, which makes the noise run from
        // -0.01 to just under 0.01.
        const double noise = 0.02 * ((state >> 8) / double(1 << 24) - 0.5);
        double y = 0.0;
        const double u = (x - 9.0) / 2.0;
        switch (model) {
        case 0:
        case 1:
        // A Gauss peak of area 10, centre 9 and sigma 2, about 1.99 high.
        case 2: y = 10.0 / (std::sqrt(2 * M_PI) * 2.0) * std::exp(-0.5 * u * u); break;
        case 3:
        case 4:
        // A Lorentz peak of area 10, centre 9 and full width 3, about 2.12 high.
        case 5: y = 10.0 * 3.0 / (2 * M_PI) / (9.0 / 4 + (x - 9.0) * (x - 9.0)); break;
        case 7: y = x > 2.0 ? 5.0 * (std::exp(-0.3 * (x - 2.0)) - std::exp(-2.0 * (x - 2.0))) : 0.0; break;
        case 9: y = 5.0 * std::exp(-0.4 * x) + 1.0; break;
        default: y = 1.0 + 0.5 * x - 0.02 * x * x; break;
        }
        // Models 1 and 4 are the same peaks on a constant; 2 and 5 stand on a sloping line.
        if (model == 1 || model == 4)
            y += 0.5;
        if (model == 2 || model == 5)
            y += 0.5 + 0.05 * x;
        d.x[i] = static_cast<float>(x);
        d.y[i] = static_cast<float>(y + noise);
    }
    return d;
}

void Fit(benchmark::State& state)
{
    const int model = static_cast<int>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    const Data d = MakeData(model, n);
    LoadInputScript("");
    if (model == 9) {
        CompileFormula("A*EXP(-B*X)+C");
        fitModels[9].fitted = {true, true, true, false, false};
    }
    for (auto _ : state) {
        if (model == 9) {
            const long double start[5] = {4, 0.5, 0, 0, 0};
            // The value is dropped. The call is repeated so that each fit follows an evaluation
            // with A = 4, B = 0.5 and C = 0, and its time is counted.
            EvaluateFormula(0.0f, start);
        }
        FitParameters p{};
        float chi = 0.0f;
        if (!FitCurve(model, d.x.data(), d.y.data(), 1, n, p, chi))
            state.SkipWithError("fit failed");
        benchmark::DoNotOptimize(chi);
    }
}
BENCHMARK(Fit)->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {512, 16383}})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

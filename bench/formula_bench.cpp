// Speed of the formula compiler and evaluator, beside a hand-written loop
// of the same formula in extended precision.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "formula/formula.h"

namespace {

// A to E in order. The hand-written decay reads its factors from here too, so both loops compute
// 2.5 * exp(-0.3 x) + 1.
const long double kParameters[5] = {2.5L, 0.3L, 1.0L, 0.0L, 0.0L};

void CompileGauss(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(CompileFormula("A/(SQRT(2*3.14159)*B)*EXP(-((X-C)/B)^2/2)+D"));
}
BENCHMARK(CompileGauss);

void EvaluatePolynomial(benchmark::State& state)
{
    // Compiled before the loop, so the timing covers the evaluation alone.
    CompileFormula("3*X^2+2*X+1");
    float x = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(EvaluateFormula(x, kParameters));
        // A changing argument keeps the compiler from computing the result once and reusing it.
        x += 0.001f;
    }
}
BENCHMARK(EvaluatePolynomial);

void HandPolynomial(benchmark::State& state)
{
    float x = 0.0f;
    for (auto _ : state) {
        // Widening before the multiplication makes the whole expression run in long double;
        // multiplying floats first could round the square.
        const long double xl = x;
        benchmark::DoNotOptimize(3.0L * (xl * xl) + 2.0L * xl + 1.0L);
        x += 0.001f;
    }
}
BENCHMARK(HandPolynomial);

void EvaluateDecay(benchmark::State& state)
{
    CompileFormula("A*EXP(-B*X)+C");
    float x = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(EvaluateFormula(x, kParameters));
        x += 0.001f;
    }
}
BENCHMARK(EvaluateDecay);

void HandDecay(benchmark::State& state)
{
    float x = 0.0f;
    // Volatile forces a fresh load of the factors in each pass, so they cannot be folded into the
    // code as constants.
    volatile long double a = kParameters[0], b = kParameters[1], c = kParameters[2];
    for (auto _ : state) {
        benchmark::DoNotOptimize(a * std::exp(-b * static_cast<long double>(x)) + c);
        x += 0.001f;
    }
}
BENCHMARK(HandDecay);

} // namespace

BENCHMARK_MAIN();

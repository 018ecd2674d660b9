// The reference of the formula evaluator: muparser (double precision, from
// Debian's libmuparser-dev) on the same two formulas as formula_bench.
#include <benchmark/benchmark.h>

#include <muParser.h>

namespace {

void MuparserPolynomial(benchmark::State& state)
{
    mu::Parser parser;
    double x = 0.0;
    parser.DefineVar("X", &x);
    parser.SetExpr("3*X^2+2*X+1");
    parser.Eval();
    for (auto _ : state) {
        benchmark::DoNotOptimize(parser.Eval());
        x += 0.001;
    }
}
BENCHMARK(MuparserPolynomial);

void MuparserDecay(benchmark::State& state)
{
    mu::Parser parser;
    double x = 0.0, a = 2.5, b = 0.3, c = 1.0;
    parser.DefineVar("X", &x);
    parser.DefineVar("A", &a);
    parser.DefineVar("B", &b);
    parser.DefineVar("C", &c);
    parser.SetExpr("A*exp(-B*X)+C");
    parser.Eval();
    for (auto _ : state) {
        benchmark::DoNotOptimize(parser.Eval());
        x += 0.001;
    }
}
BENCHMARK(MuparserDecay);

} // namespace

BENCHMARK_MAIN();

// Fuzz target: a formula text compiled, then evaluated and differentiated.
#include <string>

#include "fuzz_world.h"

// Feeds the input to the formula compiler as text and, if it is accepted, runs the value and
// derivative functions at seven fixed x. The results are dropped, so only a crash or sanitizer
// report counts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzStartOnce(false);
    ResetFormula();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!CompileFormula(text))
        return 0;
    const long double parameters[5] = {1.5L, -2.0L, 0.25L, 3.0L, 1e3L};
    const bool selected[5] = {true, true, true, true, true};
    // Zero, both signs and extreme sizes, so that divisions by x and powers of it hit their edges.
    static const float xs[] = {0.0f, 1.0f, -1.0f, 0.5f, 1e30f, -1e-30f, 7.0f};
    for (float x : xs) {
        EvaluateFormula(x, parameters);
        FormulaValue(x, parameters);
        long double derivatives[5] = {};
        FormulaDerivatives(x, parameters, selected, derivatives);
    }
    return 0;
}

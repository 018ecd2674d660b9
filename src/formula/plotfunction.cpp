// Drawing the user formula into a curve over the X range.
#include "formula/plotfunction.h"

#include "data/curves.h"
#include "formula/formula.h"
#include "model/config.h"
#include "model/errors.h"
#include "model/fpu.h"
#include "model/plotsettings.h"
#include "platform/cp437.h"
#include "plot/screen.h"
#include "ui/dialog.h"

namespace {

// The i-th of n points evenly from xMin to xMax inclusive.
float FunctionX(int i, int n)
{
    const long double xMin = plot.x.min, xMax = plot.x.max;
    return static_cast<float>((xMax - xMin) * (i - 1) / (n - 1) + xMin);
}

} // namespace

void PlotFunction()
{
    if (functionState.curveNumber > curveTable.curveCount)
        functionState.curveNumber = 0;
    const bool isNew = functionState.curveNumber < 1;
    if (!CompileFormula(config.formula.Str())) {
        MessageBox(Cp437("Syntax-Fehler!"));
        return;
    }
    if (isNew) {
        if (!AllocateCurves(1, config.fitCurvePoints, false, false))
            return;
        functionState.curveNumber = curveTable.curveCount;
    }
    Curve& c = curveTable[functionState.curveNumber];
    const int n = c.count;
    long double parameters[5];
    for (int k = 0; k < 5; ++k)
        parameters[k] = config.parameters[k];

    // First run only looks for floating-point errors, so that a failing
    // formula leaves an existing curve as it was.
    FpuInstallHandler();
    for (int i = 1; i <= n; ++i)
        FormulaValue(FunctionX(i, n), parameters);
    if (const int error = CollectedFpuError(); error != 0) {
        MessageBox(ErrorText(error));
        if (isNew) {
            DiscardLastFile();
            functionState.curveNumber = 0;
        }
        FpuRemoveHandler();
        return;
    }
    FpuRemoveHandler();
    for (int i = 1; i <= n; ++i) {
        c.x[i] = FunctionX(i, n);
        c.y[i] = FormulaValue(c.x[i], parameters);
    }
    c.shown = true;
    c.first = 1;
    c.last = static_cast<int16_t>(n);
    if (c.nameNumber >= 1 && c.nameNumber <= kMaxCurves)
        curveTable.names[c.nameNumber] = "Funktion";
    Redraw();
}

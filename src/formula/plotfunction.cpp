// The function dialog and drawing a formula into a curve over the X range.
#include "formula/plotfunction.h"

#include <array>

#include "model/config.h"
#include "data/curves.h"
#include "model/errors.h"
#include "model/fpu.h"
#include "fit/fitcommand.h"
#include "formula/formula.h"
#include "platform/cp437.h"
#include "plot/screen.h"
#include "plot/settings.h"
#include "ui/dialog.h"

namespace {

std::array<DialogItem, 14> FunctionItems()
{
    return {{
        {Cp437("Funktion zeichnen"), 10, 180, ItemKind::ProcClose, nullptr, PlotFunction},
        {Cp437("Funktion y(x) = "), 9, 181, ItemKind::Text, &config.formula, nullptr},
        {Cp437("Parameter a ="), 11, 182, ItemKind::Real, &config.parameters[0], nullptr},
        {Cp437("Parameter b ="), 11, 183, ItemKind::Real, &config.parameters[1], nullptr},
        {Cp437("Parameter c ="), 11, 184, ItemKind::Real, &config.parameters[2], nullptr},
        {Cp437("Parameter d ="), 11, 185, ItemKind::Real, &config.parameters[3], nullptr},
        {Cp437("Parameter e ="), 11, 186, ItemKind::Real, &config.parameters[4], nullptr},
        {Cp437("Kurven-Nr. (0=Neu):"), 1, 187, ItemKind::Integer, &functionState.curveNumber, nullptr},
        {Cp437("Parameter fitten"), 11, 188, ItemKind::ProcReopen, nullptr, RunFormulaFit},
        {Cp437("Parameter A fitten:"), 11, 189, ItemKind::Toggle, &config.fitParameter[0], nullptr},
        {Cp437("Parameter B fitten:"), 11, 190, ItemKind::Toggle, &config.fitParameter[1], nullptr},
        {Cp437("Parameter C fitten:"), 11, 191, ItemKind::Toggle, &config.fitParameter[2], nullptr},
        {Cp437("Parameter D fitten:"), 11, 192, ItemKind::Toggle, &config.fitParameter[3], nullptr},
        {Cp437("Parameter E fitten:"), 11, 193, ItemKind::Toggle, &config.fitParameter[4], nullptr},
    }};
}

// The i-th of n points evenly from xMin to xMax inclusive.
float FunctionX(int i, int n)
{
    const long double xMin = plot.xMin, xMax = plot.xMax;
    return static_cast<float>((xMax - xMin) * (i - 1) / (n - 1) + xMin);
}

} // namespace

void FunctionCommand()
{
    std::array<DialogItem, 14> items = FunctionItems();
    uint8_t selection = 0;
    RunDialogCentred(items.data(), static_cast<int>(items.size()), selection);
}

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
    if (CheckFpuErrors()) {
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

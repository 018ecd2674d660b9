// The function dialog (key Z): the formula, its parameters, the target
// curve, drawing the function and fitting its parameters to a curve.
#include <array>

#include "fit/fitcommand.h"
#include "formula/plotfunction.h"
#include "model/config.h"
#include "model/functionstate.h"
#include "ui/menu.h"

namespace {

constexpr std::array<Row<>, 14> kFunctionRows{{
    {"Funktion zeichnen", 10, 180, {}, Then::RunClose, PlotFunction},
    {"Funktion y(x) = ", 9, 181, &config.formula},
    {"Parameter a =", 11, 182, &config.parameters[0]},
    {"Parameter b =", 11, 183, &config.parameters[1]},
    {"Parameter c =", 11, 184, &config.parameters[2]},
    {"Parameter d =", 11, 185, &config.parameters[3]},
    {"Parameter e =", 11, 186, &config.parameters[4]},
    {"Kurven-Nr. (0=Neu):", 1, 187, &functionState.curveNumber},
    {"Parameter fitten", 11, 188, {}, Then::RunReopen, RunFormulaFit},
    {"Parameter A fitten:", 11, 189, &config.fitParameter[0]},
    {"Parameter B fitten:", 11, 190, &config.fitParameter[1]},
    {"Parameter C fitten:", 11, 191, &config.fitParameter[2]},
    {"Parameter D fitten:", 11, 192, &config.fitParameter[3]},
    {"Parameter E fitten:", 11, 193, &config.fitParameter[4]},
}};

} // namespace

void FunctionCommand() { RunMenu(kFunctionRows, Place{}, Start::Fixed, 0); }

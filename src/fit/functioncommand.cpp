// The function dialog (key Z): the formula, its parameters, the target
// curve, drawing the function and fitting its parameters to a curve.
#include <array>

#include "fit/fitcommand.h"
#include "formula/plotfunction.h"
#include "model/config.h"
#include "model/functionstate.h"
#include "platform/cp437.h"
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

} // namespace

void FunctionCommand()
{
    std::array<DialogItem, 14> items = FunctionItems();
    uint8_t selection = 0;
    RunDialogCentred(items.data(), static_cast<int>(items.size()), selection);
}

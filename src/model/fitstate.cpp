// The fit state and the model table of the run, and their start states.
#include "model/fitstate.h"

namespace {

std::array<FitModel, kModelCount> StartModels()
{
    const std::array<bool, 5> three{true, true, true, false, false};
    const std::array<bool, 5> four{true, true, true, true, false};
    const std::array<bool, 5> five{true, true, true, true, true};
    // Row order must match FitModelKind, whose numbers index this table. Polynom starts with count
    // 3, which is degree 2 plus one, though all five flags are set. Funktion starts with every
    // flag false until the formula fit copies its switches in.
    return {{
        {"Gauss", 3, {"Int", "Sig", "x0 ", "", ""}, three},
        {"Gauss+U", 4, {"Int", "Sig", "x0 ", "Uy0", ""}, four},
        {"Gauss_G", 5, {"Int", "Sig", "x0 ", "Uy0", "Ust"}, five},
        {"Lorentz", 3, {"Int", "HWB", "x0 ", "", ""}, three},
        {"Lorentz+U", 4, {"Int", "HWB", "x0 ", "Uy0", ""}, four},
        {"Lorentz_G", 5, {"Int", "HWB", "x0 ", "Uy0", "Ust"}, five},
        {"Linear", 5, {"St ", "y0 ", "\x7FSt", "\x7Fy0", "Reg"}, five},
        {"Zeitverlauf", 4, {"Amp", "c1 ", "c2 ", "t0 ", ""}, four},
        {"Polynom", 3, {"", "", "", "", ""}, five},
        {"Funktion", 5, {"a", "b", "c", "d", "e"}, {}},
    }};
}

} // namespace

FitState fitState;
std::array<FitModel, kModelCount> fitModels = StartModels();

void ResetFitState()
{
    fitState = FitState{};
    ResetFitModels();
}

// Only the flag drops: parameters, chi and uncertainty keep their old values, so a reader must
// test resultsValid first.
void ClearFitResults() { fitState.resultsValid = false; }

void ResetFitModels() { fitModels = StartModels(); }

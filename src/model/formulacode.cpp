// The one compiled formula of the run and its start state.
#include "model/formulacode.h"

Formula formula;

void ResetFormulaCode() { formula = Formula{}; }

// Resetting every record of the program state in one place.
#include "model/reset.h"

#include "model/config.h"
#include "model/cursorstate.h"
#include "model/curves.h"
#include "model/fitstate.h"
#include "model/formulacode.h"
#include "model/fpu.h"
#include "model/functionstate.h"
#include "model/plotsettings.h"
#include "model/readeroptions.h"
#include "model/screensettings.h"
#include "model/searchresults.h"

// Each record is put back by its own reset function, so a new record needs its call added here.
// The floating-point capture comes last, which also clears exception flags raised by the resets
// before it.
void ResetProgramState()
{
    ResetConfig();
    ResetCurveTable();
    ResetPlotSettings();
    ResetScreenSettings();
    ResetCursorState();
    ResetReaderOptions();
    ResetFitState();
    ResetFunctionState();
    ResetFormulaCode();
    ResetSearchResults();
    ResetFpuCapture();
}

// The one plot settings record of the run and its start state.
#include "model/plotsettings.h"

PlotSettings plot;

void ResetPlotSettings() { plot = PlotSettings{}; }

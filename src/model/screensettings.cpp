// The one screen settings record of the run and its defaults.
#include "model/screensettings.h"

ScreenSettings screenSettings;

void ResetScreenSettings() { screenSettings = ScreenSettings{}; }

// The screen's graphics settings: driver, mode, font, colour scheme, path.
#pragma once

#include <string>

#include "model/pstring.h"

struct ScreenSettings {
    int driver = 0; // handed to InitGraph (0 detect)
    int mode = 0;
    int colourScheme = 0;    // 0 none, 1..4 chosen by GC: (start-up applies it)
    PString<255> driverPath; // directory of the program unless GP: says otherwise (Linux paths run longer than 79)
    int font = 0;            // screen font: 0 built-in, 1..10 stroke fonts
    int size = 1;            // its magnification
    std::string driverName;  // the user driver named by GD: (or "VESA16")
};

// The graphics settings of the screen, taken from the environment (never
// saved). Written by StartGraphics, which starts from the defaults, and
// ParseGraphOptions; read by the screen, the UI (its popups use this font)
// and start-up. font is 0..10, size 0..10. ResetScreenSettings gives the
// defaults.
extern ScreenSettings screenSettings;

void ResetScreenSettings();

// The sixteen screen colours of the configuration: the four built-in
// schemes, the start-up choice by display depth and the colour dialog.
#pragma once

#include "model/config.h"
#include "ui/style.h"

constexpr int kSchemeCount = 4;

// Writes the sixteen settings of scheme 1..4; other numbers do nothing.
void ApplyScheme(int scheme);
// After graphics have started: the scheme for the display's colour depth,
// then the scheme the graphics option GC: names, if any.
void ColoursForDisplay();
inline void SetColoursForDisplay() { ColoursForDisplay(); }
// Colours 16..255 of a 256-colour display get random light values.
void RandomPalette();
// "Farben ändern...": the colour dialog, reopened after every change.
void ColourDialog();

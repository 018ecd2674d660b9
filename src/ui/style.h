// The look of the toolkit: the colours, font and size it draws with, set by
// the program.
#pragma once

#include <cstdint>

#include "model/config.h"

// Where the toolkit finds its colours (sixteen entries in ColourIndex order,
// palette numbers in the low byte), its font (0 built-in, 1..10 stroke
// fonts) and its magnification. Pointers, so that whatever writes the
// settings (the colour dialog, a scheme, the configuration file, the
// graphics options, a test) is seen at once. Written by the program (the
// default points at config.colours and screenSettings); ResetUiState gives
// the default back.
struct UiStyle {
    const int16_t* colours;
    const int* font;
    const int* size;
};

extern UiStyle uiStyle;

void ResetUiState();

// The colour of one setting as a palette index.
int UiColour(ColourIndex which);

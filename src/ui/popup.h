// Drawing helpers shared by the popups of the toolkit: the UI font, the
// popup colours, box frames and the highlight.
#pragma once

#include <string>

// UI font, left/bottom alignment, normal write mode.
void UseUiFont();
int PopupCharWidth();
// Fills the box in popup background and outlines it in the frame colour.
void DrawPopupBox(int x1, int y1, int x2, int y2);
// The highlight of a row whose baseline area ends at yb (yb = y1 + (k+1)lh + 1).
void DrawRowHighlight(int x1, int x2, int yb, int colour);
// The box position for a size in percent of the free screen space.
void PlaceBox(int xPercent, int yPercent, long w, long h, int& x1, int& y1, int& x2, int& y2);
// Ends the program because a popup could not save the screen under it.
[[noreturn]] void SaveAreaFailure();

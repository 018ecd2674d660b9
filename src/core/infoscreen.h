// The info screen ("?") with processor, memory, graphics mode and overlay
// state, and the title screen with the built-in logo.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// "?" and main menu item 19: the eight info lines; Enter on line 8 shows
// the logo.
void InfoScreen();
// The logo in its box until a key is pressed (start-up without curves).
void TitleScreen();
// Shows any monochrome PCX picture centred in a framed box and waits for one input.
void ShowTitle(const std::vector<uint8_t>& picture);

// The eight info lines (code page 437, each at most 40 characters).
std::vector<std::string> InfoLines();
std::string OverlayStatusText(int status);
// The largest block the heap would give now, in bytes.
long LargestFreeBlock();
// The title box for a picture of w x h on a screen of maxX x maxY.
void TitleBox(int w, int h, int maxX, int maxY, int& x0, int& y0, int& left, int& top, int& right, int& bottom);

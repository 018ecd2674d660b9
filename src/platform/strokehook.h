// How the stroke font renderer plugs into the graphics library: fonts 1..10
// on the screen are loaded, measured and drawn by it, so the screen and the
// output devices share one renderer.
#pragma once

#include <cstdint>
#include <string>

struct StrokeTextRenderer {
    // Loads font 1..10 from the driver path; false when the file is missing
    // or unusable (the library then keeps the previous font).
    bool (*load)(int font, const std::string& driverPath);
    // Advance width and capital height in screen pixels at the library's
    // magnification size (0 = the renderer's own user scaling).
    int (*width)(int font, int size, const std::string& text);
    int (*height)(int font, int size, const std::string& text);
    // Draws justified at (x, y), relative to the viewport, in the current
    // colour, with Line() so that clipping and the write mode apply.
    void (*draw)(int font, int size, int direction, int horizontal, int vertical, int x, int y,
                 const std::string& text);
};

// Registers the renderer (nullptr: none; stroke font requests then fail with
// grFontNotFound and font 0 stays in use).
void SetStrokeTextRenderer(const StrokeTextRenderer* renderer);

// The eight rows of a built-in font glyph, top row first, leftmost pixel in
// the top bit.
const uint8_t* BitmapGlyph(unsigned char code);

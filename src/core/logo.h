// The program's built-in pictures: the title logo (320 x 171) and the
// screen saver's picture (176 x 54), both monochrome PCX images drawn in
// code at first use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A 1-bit picture, one byte per pixel while it is drawn (0 or 1).
struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;

    Bitmap(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}
    void Set(int x, int y)
    {
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[static_cast<size_t>(y) * width + x] = 1;
    }
    bool At(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && pixels[static_cast<size_t>(y) * width + x] != 0;
    }
};

// The bitmap as a version 3, run-length encoded, one-plane 1-bit PCX file
// with the set pixels as black (0 bits) on white.
std::vector<uint8_t> EncodePcx(const Bitmap& bitmap);

const std::vector<uint8_t>& TitlePicture();
const std::vector<uint8_t>& SaverPicture();

// The bitmaps behind them (tests look at their content).
Bitmap DrawTitleBitmap();
Bitmap DrawSaverBitmap();

// The graphics library's one state record, shared by the drawing, text and
// window sources of the platform layer (not used outside src/platform/).
#pragma once

#include "platform/driver.h"
#include "platform/graph.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The framebuffer and drawing settings of the graphics session. Written only
// by the graph.h operations; pixels holds width x height palette indices
// (0..15), row by row; the clip rectangle is the viewport when it clips and
// the whole screen otherwise, always inside the screen. width == 0 means not
// yet initialised (the first use sets up a 640 x 480 default screen, so
// tests may draw without InitGraph).
struct GraphState {
    bool active = false;
    DriverKind kind = DriverKind::None;
    int driverNumber = 0;
    int mode = 0;
    std::string driverName;
    std::string modeName;
    std::string driverPath;
    std::string missingDriver; // user driver name without a driver file
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    uint8_t palette[256][3] = {};
    bool dirty = false;

    ViewPortType view;
    int clipX1 = 0, clipY1 = 0, clipX2 = 0, clipY2 = 0;
    int colour = 15, bkColour = 0;
    int writeMode = CopyPut;
    int fillPattern = SolidFill, fillColour = 15;
    int curX = 0, curY = 0;
    int font = DefaultFont, direction = HorizDir, size = 1;
    int hJustify = LeftText, vJustify = TopText;
};
extern GraphState graph;

// Back to a fresh 640 x 480 screen with the default palette, no session.
void ResetGraphState();
void SetGraphResult(int code);
// Screen-coordinate helpers that clip to the current clip rectangle.
void FillScreenRect(int x1, int y1, int x2, int y2, uint8_t value);
void DrawScreenLine(int x1, int y1, int x2, int y2, int colour, bool xorMode);

// The screen's stroke font forgotten (ResetGraphState does this too).
void ResetScreenStrokeFont();
// The eight rows of a built-in font glyph, top row first, leftmost pixel in
// the top bit.
const uint8_t* BitmapGlyph(unsigned char code);

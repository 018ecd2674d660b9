// The PNG's lines: round-capped, round-joined strokes of one width drawn
// anti-aliased into an RGB picture, for the plot's millions of short
// segments at a small cost each.
#pragma once

#include <cstdint>
#include <vector>

class StrokeRaster {
public:
    // Draws into width x height pixels of 0x00RRGGBB (rows stride pixels
    // apart), which the caller keeps. A device point (x, y) is the pixel
    // position (x * scale, offsetY + y * scale); lines are lineWidth
    // device units wide. Throws std::bad_alloc when no room is left.
    void Start(uint32_t* pixels, int width, int height, int stride, double scale, double offsetY, double lineWidth);

    // The same path operations as the PDF and SVG text.
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    // A full circle around (x, y), joined to the current point by a line to
    // its start (x + radius, y), as PostScript's arc; it ends there.
    void Circle(double x, double y, double radius);
    // Lines of one colour make one shape: where they cross or touch, their
    // edges do not darken each other. A new colour first lays the shape so
    // far onto the picture.
    void SetColour(double r, double g, double b);
    // Lays every line drawn so far onto the picture.
    void Finish();

private:
    void Segment(double ax, double ay, double bx, double by);
    void Pieces(double ax, double ay, double bx, double by);
    void Piece(double ax, double ay, double bx, double by);
    void Ring(double cx, double cy, double radius);
    void Mark(int x0, int y0, int x1, int y1);
    void Lay();

    uint32_t* pixels_ = nullptr;
    int width_ = 0, height_ = 0, stride_ = 0;
    double scale_ = 1.0, offsetY_ = 0.0;
    // Half the line's width in pixels, and how far from its middle a pixel
    // still gets some ink.
    double half_ = 0.5, reach_ = 1.0;
    double x_ = 0.0, y_ = 0.0; // the current point in pixels
    bool hasPoint_ = false;
    uint8_t red_ = 0, green_ = 0, blue_ = 0;
    // How much of each pixel the current colour's shape covers, 0..255,
    // and the rectangle of pixels it touched so far (empty: x0 > x1).
    std::vector<uint8_t> cover_;
    int dirtyX0_ = 0, dirtyY0_ = 0, dirtyX1_ = -1, dirtyY1_ = -1;
};

// PlotDevice: the fifteen drawing primitives every output device gives the
// plot composer, in single-float device units with y downwards.
#pragma once

#include <string>

// The plot rectangle and text metrics of the last Compose on a device.
struct PlotFrame {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    float W = 0.0f;     // TextWidth("M")
    float H = 0.0f;     // TextHeight("()")
};

class PlotDevice {
public:
    virtual ~PlotDevice() = default;

    virtual float GetMaxX() = 0;
    virtual float GetMaxY() = 0;
    virtual void SetColor(int colour) { colour_ = colour; }
    virtual int GetColor() { return colour_; }
    // size is device-specific: screen magnification, printer dots,
    // PostScript/HP-GL character height in device units.
    virtual void SetTextStyle(int font, int direction, float size) = 0;
    virtual void SetTextJustify(int horizontal, int vertical)
    {
        hJustify_ = horizontal;
        vJustify_ = vertical;
    }
    virtual float TextWidth(const std::string& text) = 0;
    virtual float TextHeight(const std::string& text) = 0;
    virtual void OutTextXY(float x, float y, const std::string& text) = 0;
    virtual void Line(float x1, float y1, float x2, float y2) = 0;
    // The generic rectangle: four lines, clockwise from the top-left corner.
    virtual void Rectangle(float x1, float y1, float x2, float y2)
    {
        Line(x1, y1, x2, y1);
        Line(x2, y1, x2, y2);
        Line(x2, y2, x1, y2);
        Line(x1, y2, x1, y1);
    }
    virtual void PutPixel(float x, float y, int colour) = 0;
    virtual void SetFillStyle(int pattern, int colour)
    {
        fillPattern_ = pattern;
        fillColour_ = colour;
    }
    // Output devices start blank: clearing text strips is nothing for them.
    virtual void Bar(float, float, float, float) {}
    virtual void SetWriteMode(int) {}

    // Written by Compose on each run.
    PlotFrame frame;

protected:
    int colour_ = 0;
    int hJustify_ = 0;
    int vJustify_ = 0;
    int fillPattern_ = 1;
    int fillColour_ = 0;
};

// The nine curve symbols in symbol units (integers, x to the right and y
// downwards); the graphic file names them, the CAD script draws them too.
struct SymbolSegment {
    int x1, y1, x2, y2;
};
struct SymbolShape {
    int count;
    SymbolSegment segments[4];
};
extern const SymbolShape kSymbolShapes[9];

// The composer: the whole plot onto a device whose font and size the caller chooses.
void Compose(PlotDevice& device, int font, float size);
void DrawCurve(PlotDevice& device, int k);
// The titles of Compose alone: the axis titles and the caption, each on a
// cleared strip, with the device's current frame (the screen's title redraw).
void ComposeTitles(PlotDevice& device, int font, float size);
float MapX(const PlotFrame& frame, float v);
float MapY(const PlotFrame& frame, float v);

// PlotDevice: the drawing primitives every output device gives the
// plot composer, in single-float device units with y downwards.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "model/curves.h"
#include "model/plotsettings.h"

// The plot rectangle and text metrics Compose lays out on a device, in its
// units; every later drawing into the same plot (a curve, the titles, the
// cursor) maps values with it.
struct PlotFrame {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    float W = 0.0f; // TextWidth("M")
    float H = 0.0f; // TextHeight("()")
};

enum class ExponentForm { Plain, Raised, TeX };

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
    // How the device sets an axis's power of ten ("X10^3"): as the screen
    // shows it, with the exponent smaller and raised, or as TeX math.
    virtual ExponentForm ExponentStyle() { return ExponentForm::Plain; }
    // The smallest text size (in SetTextStyle's units) a text that does not
    // fit its place may be set in before it is cut.
    virtual float SmallestTextSize() { return 1.0f; }
    // True when texts are source of the device's own language (TeX), which
    // the composer may set smaller but never cut.
    virtual bool TextIsMarkup() { return false; }
    // True when the device sets every text horizontally (the LaTeX picture):
    // a vertical text whose box would reach past the left edge stands
    // instead on the line above its anchor, from the left edge.
    virtual bool TurnsVerticalTexts() { return false; }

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

// A curve's line pattern (LinePattern) cut into dashes along a polyline,
// on and off in turn, their lengths in hundredths of the frame's height so
// that a pattern looks the same on every device and at every size. Each
// segment goes on with the pattern where the last one left it (across the
// corners); Restart begins it afresh after a gap in the line. The caller
// clips the segments; the composer and the CAD script walk the same dashes.
class LineDashes {
public:
    LineDashes(uint8_t pattern, float frameHeight);
    // True for a solid line: every segment is one dash.
    bool Solid() const { return count_ == 0; }
    void Restart();
    // Each dash of the segment handed to draw as x1, y1, x2, y2.
    void Segment(float x1, float y1, float x2, float y2, const std::function<void(float, float, float, float)>& draw);

private:
    int count_ = 0;
    std::array<float, 4> lengths_{};
    float unit_ = 0.0f;
    int index_ = 0;
    float left_ = 0.0f;
};

// What a plot shows: the axes and texts, the curves and the 16 palette
// numbers. The composer reads nothing else, so a test or a device can hand
// it any scene; the program's own is CurrentScene().
struct Scene {
    const PlotSettings& plot;
    const CurveTable& curves;
    const std::array<int16_t, 16>& colours;
};

// The records of the run: plot, curveTable and config.colours.
Scene CurrentScene();

// The composer: the whole scene onto a device whose font and size the
// caller chooses. Returns the frame it laid out, for drawing into the same
// plot later.
PlotFrame Compose(PlotDevice& device, const Scene& scene, int font, float size);
// Curve k of the scene into a frame laid out before (a curve drawn alone
// after loading or fitting paints what Compose paints for it).
void DrawCurve(PlotDevice& device, const Scene& scene, const PlotFrame& frame, int k);
// The axis titles and the caption alone, each on a cleared strip, in a
// frame laid out before (the screen's title redraw).
void ComposeTitles(PlotDevice& device, const Scene& scene, const PlotFrame& frame, int font, float size);

// The key of the shown curves on a device: its top-left corner and size;
// not shown when the plot has no legend or shows no curve.
struct LegendBox {
    float left = 0.0f, top = 0.0f, width = 0.0f, height = 0.0f;
    bool shown = false;
};
// Where Compose puts the key in a frame laid out before: in its corner, or
// where it was dragged to, moved onto the page as far as it fits.
LegendBox PlaceLegend(PlotDevice& device, const Scene& scene, const PlotFrame& frame, int font, float size);
// The key of the scene's shown curves drawn with its top-left corner at x, y,
// whatever place the plot names (the screen while the key is dragged).
LegendBox DrawLegendAt(PlotDevice& device, const Scene& scene, const PlotFrame& frame, int font, float size, float x,
                       float y);

// Whether a tick value lies on the axis: the ticks may run a little past a
// limit (so that rounding keeps the one at the limit), and on a short axis
// that is a visible way beyond the frame, where no tick is drawn.
bool OnAxis(const AxisSettings& a, float v);
// A value of an axis as a device x or y in the frame.
float MapX(const PlotFrame& frame, const AxisSettings& x, float v);
float MapY(const PlotFrame& frame, const AxisSettings& y, float v);
// The same with the axes of the run's plot settings (the screen and its cursor).
inline float MapX(const PlotFrame& frame, float v) { return MapX(frame, plot.x, v); }
inline float MapY(const PlotFrame& frame, float v) { return MapY(frame, plot.y, v); }

// The screen as a plot device (screendevice.cpp), graphics start-up from the
// KURVOGRAPH options (graphics.cpp), the window between key line and status
// line, the full redraw (redraw.cpp).
#pragma once

#include <string>

#include "model/screensettings.h"
#include "plot/device.h"

// The screen device: float coordinates rounded to pixels of the current
// window; GetMaxX/GetMaxY give the window's size, not the library's.
class ScreenDevice : public PlotDevice {
public:
    float GetMaxX() override { return width; }
    float GetMaxY() override { return height; }
    void SetColor(int colour) override;
    int GetColor() override;
    void SetTextStyle(int font, int direction, float size) override;
    void SetTextJustify(int horizontal, int vertical) override;
    float TextWidth(const std::string& text) override;
    float TextHeight(const std::string& text) override;
    void OutTextXY(float x, float y, const std::string& text) override;
    void Line(float x1, float y1, float x2, float y2) override;
    void Rectangle(float x1, float y1, float x2, float y2) override;
    void PutPixel(float x, float y, int colour) override;
    void SetFillStyle(int pattern, int colour) override;
    void Bar(float x1, float y1, float x2, float y2) override;
    void SetWriteMode(int mode) override;

    // The current window in screen pixels and its size.
    float windowLeft = 0.0f, windowTop = 0.0f;
    float width = 640.0f, height = 480.0f;
    float windowRight = 640.0f, windowBottom = 480.0f;
    // The frame of the last Redraw twice: relative to the plot window it was
    // composed in (the title redraw draws into that window again), and in
    // full-screen coordinates (the cursor, picking and free texts draw on the
    // whole screen).
    PlotFrame windowFrame;
    PlotFrame screenFrame;

private:
    int writeMode_ = 0;
    // The end of the last line drawn in copy mode: a dot-long line on it
    // would only paint that pixel again (dense curves have many of them).
    int lastX_ = -1, lastY_ = -1, lastColour_ = -1;
    bool lastValid_ = false;
};

ScreenDevice& Screen();

// A device coordinate as a screen pixel: half away from zero, held within
// +-30000; false for NaN, which has no pixel.
bool ScreenPixel(float v, int& out);

// Reads the graphics options of an environment value into screenSettings
// (letters and driver names without regard to case, a GP: path as given).
void ParseGraphOptions(const std::string& value);
// Starts graphics with the environment options. On failure the text screen
// shows "Grafik-Fehler: <message> (in <path>)" and false comes back: the
// caller ends the program with exit code 0.
bool StartGraphics();
void StopGraphics();

void SetWindow(float x1, float y1, float x2, float y2);
void FullScreen();
// The whole screen: status line, key line, cleared plot area, the plot in
// its window with its exponent labels, cursor readout.
void Redraw();
// Only the axis titles, the caption and the exponent labels, in place.
void RedrawTitles();
// The window the last Redraw composed the plot in, in screen pixels (the
// page a dragged legend has to stay on).
void LastPlotWindow(float& x1, float& y1, float& x2, float& y2);
// The plot frame of the last Redraw in full-screen coordinates.
const PlotFrame& ScreenPlotFrame();
// Curve k onto the screen as the last Redraw laid it out (after loading
// or fitting a curve, which is drawn alone).
void DrawCurve(ScreenDevice& screen, int k);
// The status line text: current directory and the data file extension.
std::string StatusLineText();
// The main key line text.
std::string MainKeyLineText();

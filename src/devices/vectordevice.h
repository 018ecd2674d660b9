// The common part of the two vector devices (PostScript, HP-GL): millimetre
// units, the stroke font, the current point and the move/draw grouping.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "devices/device.h"
#include "devices/outputfile.h"
#include "platform/strokefont.h"
#include "plot/device.h"

class VectorDevice : public PlotDevice {
public:
    float GetMaxX() override { return maxX_; }
    float GetMaxY() override { return maxY_; }
    void SetTextStyle(int font, int direction, float size) override;
    void SetTextJustify(int horizontal, int vertical) override;
    float TextWidth(const std::string& text) override { return StrokeTextWidth(font_, text); }
    float TextHeight(const std::string& text) override { return StrokeTextHeight(font_, text); }
    void OutTextXY(float x, float y, const std::string& text) override;
    void Line(float x1, float y1, float x2, float y2) override;
    // (x1,y1)-(x1,y2), (x1,y2)-(x2,y2), (x2,y2)-(x2,y1), (x2,y1)-(x1,y1).
    void Rectangle(float x1, float y1, float x2, float y2) override;

    // 0, or the device's result code (9, 12, 8, 13).
    DeviceResult Result() const { return result_; }
    // True when a write to the output file failed.
    bool WriteFailed() const { return out_.Failed(); }
    const StrokeFont& Font() const { return font_; }

protected:
    // A jump: the current point becomes (x, y) and the device writes its move.
    void MoveTo(float x, float y);
    void LineTo(float x, float y) { Line(cx_, cy_, x, y); }
    virtual void WriteMove(float x, float y) = 0;
    virtual void WriteDraw(float x, float y) = 0;
    // Page set-up shared by both: extent, no current point yet, no font.
    void StartPage(float width, float height, const std::string& fontPath);

    OutputFile out_;
    StrokeFont font_;
    std::string fontDirectory_;
    DeviceResult result_ = DeviceResult::Ok;
    float maxX_ = 0.0f, maxY_ = 0.0f;
    // No current point before the first move, so that the first segment
    // always begins with its move even when it starts at (0, 0).
    bool hasPoint_ = false;
    float cx_ = 0.0f, cy_ = 0.0f;
};

// A palette number as a colour on white paper, 0..1 each: the dark colours
// as the screen shows them, the light ones darker, so that yellow and white
// curves stay readable; white prints black.
struct PrintRgb {
    double r = 0.0, g = 0.0, b = 0.0;
};
PrintRgb PrintColour(int palette);
// The colours of a scene printed in colour: the curves keep theirs, the
// frame and every text are black (palette 0).
std::array<int16_t, 16> PrintColours(const std::array<int16_t, 16>& screen);

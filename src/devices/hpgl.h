// The HP-GL plotter device: the plot as one line of plotter commands in
// millimetre user units, pens chosen by colour, texts as strokes.
#pragma once

#include <string>

#include "devices/vectordevice.h"

// The size of a point of a curve drawn as points, in mm.
constexpr float kPointMark = 0.25f;

class PlotterDevice : public VectorDevice {
public:
    void Open(const std::string& diskName, float width, float height, float xOffset, float yOffset, float penSpeed,
              int fixedPen, const std::string& fontPath);
    // Ends the stream; false when a write failed.
    bool Close();

    void SetColor(int colour) override;
    int GetColor() override { return pen_ < 0 ? 0 : pen_; }
    void PutPixel(float x, float y, int colour) override;

protected:
    void WriteMove(float x, float y) override;
    void WriteDraw(float x, float y) override;

private:
    void PutPoint(float x, float y);
    int pen_ = 0;      // 0 until the first pen is selected
    int fixedPen_ = 0; // 1..6 draws everything with this pen
};

// The plotter output run of the output command (dialog "Plotten").
RunOutcome PlotterOutputRun(const OutputTarget& target);

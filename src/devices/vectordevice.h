// The common part of the vector devices (PostScript, HP-GL, the picture):
// millimetre units, the stroke font, the current point, the move/draw
// grouping and the pen of a colour page.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "devices/device.h"
#include "devices/outputfile.h"
#include "platform/strokefont.h"
#include "plot/device.h"

// A palette number as a colour on white paper, 0..1 each: the dark colours
// as the screen shows them, the light ones darker, so that yellow and white
// curves stay readable; white prints black.
struct PrintRgb {
    double r = 0.0, g = 0.0, b = 0.0;
};
PrintRgb PrintColour(int palette);

class VectorDevice : public PlotDevice {
public:
    float GetMaxX() override { return maxX_; }
    float GetMaxY() override { return maxY_; }
    int GetColor() override { return colour_ < 0 ? 0 : colour_; }
    // A colour page writes each curve in its colour on paper (PrintColour);
    // otherwise everything is black and SetColor writes nothing.
    void UseColour(bool on) { colourPage_ = on; }
    void SetTextStyle(int font, int direction, float size) override;
    void SetTextJustify(int horizontal, int vertical) override;
    float TextWidth(const std::string& text) override { return StrokeTextWidth(font_, text); }
    float TextHeight(const std::string& text) override { return StrokeTextHeight(font_, text); }
    void OutTextXY(float x, float y, const std::string& text) override;
    void Line(float x1, float y1, float x2, float y2) override;
    // (x1,y1)-(x1,y2), (x1,y2)-(x2,y2), (x2,y2)-(x2,y1), (x2,y1)-(x1,y1).
    void Rectangle(float x1, float y1, float x2, float y2) override;
    ExponentForm ExponentStyle() override { return ExponentForm::Raised; }
    // Millimetres of capital height.
    float SmallestTextSize() override { return 1.0f; }

    // 0, or the device's result code (9, 12, 8, 13).
    DeviceResult Result() const { return result_; }
    // True when a write to the output file failed.
    bool WriteFailed() const { return out_.Failed(); }
    const StrokeFont& Font() const { return font_; }
    // The number of the last chosen font that could not be loaded (texts
    // went on in font 1 at the chosen size), 0 when every one loaded.
    int MissingFont() const { return missingFont_; }
    // Its loader result: 8 missing file, 13 invalid file.
    int MissingFontCode() const { return missingCode_; }

protected:
    // A jump: the current point becomes (x, y); the device writes its move
    // only when a line follows from there (FlushMove), so no move is left
    // that no stroke follows.
    void MoveTo(float x, float y);
    void FlushMove();
    // The path so far has ended (a colour change strokes it): the next line
    // or point writes its move even from the point the path ended at.
    void EndPath()
    {
        hasPoint_ = false;
        hasWritten_ = false;
        movePending_ = false;
    }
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
    // The current point moved since the last written move or draw.
    bool movePending_ = false;
    float writtenX_ = 0.0f, writtenY_ = 0.0f;
    bool hasWritten_ = false;
    int missingFont_ = 0, missingCode_ = 0;
    // A colour page (PostScript, the picture) draws each curve in its colour
    // on paper (PrintColour); otherwise everything is black.
    bool colourPage_ = false;
    int written_ = 0; // the palette number the page draws in (black at first)
    // SetColor of a colour page: keeps the colour, and gives the paper
    // colour the pen must change to, or none when the page is black, not
    // drawing, or already draws in that colour.
    std::optional<PrintRgb> PenChange(int colour, bool drawing);
};

// The colours of a scene printed in colour: the curves keep theirs, the
// frame and every text are black (palette 0).
std::array<int16_t, 16> PrintColours(const std::array<int16_t, 16>& screen);

// The run of an opened vector device (PostScript, HP-GL): the current plot
// composed onto it at font and size, then closed; the outcome names an
// open failure, a font that went on as font 1, and a failed write.
// The scene may be another than the run's own (a colour page's colours).
template <class Device>
RunOutcome ComposeAndClose(Device& device, const Scene& scene, int font, float size)
{
    RunOutcome outcome;
    outcome.result = device.Result();
    if (outcome.result != DeviceResult::Ok)
        return outcome;
    Compose(device, scene, font, size);
    outcome.missingFont = device.MissingFont();
    outcome.missingFontCode = device.MissingFontCode();
    outcome.writeFailed = !device.Close();
    return outcome;
}

template <class Device>
RunOutcome ComposeAndClose(Device& device, int font, float size)
{
    return ComposeAndClose(device, CurrentScene(), font, size);
}

// The LaTeX picture device: the plot as a picture environment in
// millimetres, lines as \emline specials or rows of dots, texts in
// zero-size boxes.
#pragma once

#include <bitset>
#include <string>

#include "devices/device.h"
#include "devices/outputfile.h"
#include "plot/device.h"

class LatexDevice : public PlotDevice {
public:
    // fontCommand is the text style of the composer's texts ("\rm").
    void Open(const std::string& diskName, float width, float height, bool emlines, bool fragment,
              const std::string& fontCommand);
    // Ends the picture; false when a write failed.
    bool Close();
    // 0, 11 not opened, 12 cannot be created or written, 14 a text size outside 1..30.
    DeviceResult Result() const { return result_; }
    bool WriteFailed() const { return out_.Failed(); }

    float GetMaxX() override { return width_; }
    float GetMaxY() override { return height_; }
    // The font number only tells the composer's texts from others; the
    // style written is the font command given at open.
    void SetTextStyle(int font, int direction, float size) override;
    float TextWidth(const std::string& text) override;
    float TextHeight(const std::string& text) override;
    void OutTextXY(float x, float y, const std::string& text) override;
    void Line(float x1, float y1, float x2, float y2) override;
    void Rectangle(float x1, float y1, float x2, float y2) override;
    void PutPixel(float x, float y, int colour) override;
    // "X10^3" as math ($\times10^{3}$), which TeX sets raised.
    ExponentForm ExponentStyle() override { return ExponentForm::TeX; }
    // Texts are TeX source, set no smaller than 5 pt (\vpt) and never cut.
    float SmallestTextSize() override { return 5.0f; }
    bool TextIsMarkup() override { return true; }
    // The Y title and the Y exponent label stand on the line above the
    // frame: the picture grows upwards by what its texts need.
    bool TurnsVerticalTexts() override { return true; }

    // The style line for a font command and a size in points.
    void SetStyle(const std::string& fontCommand, int size);

private:
    void DotStyle();
    // Defines the size command of a size LaTeX may lack, once a file.
    void ProvideSize(int size);
    void PutLine(const std::string& text);

    OutputFile out_;
    float width_ = 0.0f, height_ = 0.0f;
    // Between Open and Close the picture's lines gather in body_; the
    // picture is written at Close as high as height_ or as its texts need.
    bool inPicture_ = false;
    std::string body_;
    float pictureHeight_ = 0.0f;
    bool emlines_ = true, fragment_ = false;
    std::string composerFont_;
    std::string currentFont_ = "\\rm";
    int currentSize_ = 10;
    bool dotStyle_ = false;
    int direction_ = 0;
    std::bitset<31> provided_; // sizes whose command the file has defined
    int lineNumber_ = 1;
    DeviceResult result_ = DeviceResult::NotOpened;
};

// A text of the plot (code page 437) as LaTeX reads it in a picture: the
// letters and signs above 127 as TeX accents and symbols, "%", "&", "#"
// escaped, "_", "^", "|", "<", ">" escaped outside $...$; commands, braces
// and math kept, an open math or group closed at the end.
std::string LatexText(const std::string& text);

// The size name of 1..30 points in lower-case Roman numerals ("xii").
std::string RomanSize(int size);

// The LaTeX output run of the output command (dialog "TeX-File anlegen").
RunOutcome LatexOutputRun(const OutputTarget& target);

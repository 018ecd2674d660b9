// The printer device: the plot rendered into a 300-dpi black-and-white
// bitmap file through a window of rows, then converted into a PCL stream
// for the HP printers or into a PCX picture.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "devices/device.h"
#include "platform/strokefont.h"
#include "plot/device.h"

// Device units are dots of the 300-dpi page; a set bit is black.
class PrinterDevice : public PlotDevice {
public:
    ~PrinterDevice() override;
    // Creates the bitmap file (width x height dots, all white).
    void Open(const std::string& diskName, float widthDots, float heightDots, const std::string& fontPath,
              int maxWindowRows = 1025);
    // Writes the window back and closes the file; false when a write failed.
    bool Close();
    // 0, 9 no memory, 12 the file cannot be created, 8 and 13 from the font loader.
    DeviceResult Result() const { return result_; }
    bool WriteFailed() const { return failed_; }
    int RowLength() const { return rowBytes_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // How often the window was paged (tests).
    int PageCount() const { return pages_; }

    float GetMaxX() override { return static_cast<float>(width_ - 1); }
    float GetMaxY() override { return static_cast<float>(height_ - 1); }
    void SetTextStyle(int font, int direction, float size) override;
    void SetTextJustify(int horizontal, int vertical) override;
    float TextWidth(const std::string& text) override;
    float TextHeight(const std::string& text) override;
    void OutTextXY(float x, float y, const std::string& text) override;
    void Line(float x1, float y1, float x2, float y2) override;
    // Four lines as on the vector devices.
    void Rectangle(float x1, float y1, float x2, float y2) override;
    // A point of a curve: a square of 3 x 3 dots (0.25 mm).
    void PutPixel(float x, float y, int colour) override;
    ExponentForm ExponentStyle() override { return ExponentForm::Raised; }
    // Dots of capital height: 1 mm.
    float SmallestTextSize() override { return 12.0f; }
    // The number of the last chosen font that could not be loaded (texts
    // went on in font 1 at the chosen size), 0 when every one loaded.
    int MissingFont() const { return missingFont_; }
    // Its loader result: 8 missing file, 13 invalid file.
    int MissingFontCode() const { return missingCode_; }

    // The integer line with the current thickness.
    void LineDots(int x1, int y1, int x2, int y2);
    void SetPixel(int x, int y, int colour);

private:
    void PageTo(int row);
    void FillSpan(int y, int xFrom, int xTo);

    std::FILE* file_ = nullptr;
    bool failed_ = false;
    DeviceResult result_ = DeviceResult::NoMemory;
    int width_ = 0, height_ = 0, rowBytes_ = 0;
    std::vector<uint8_t> window_; // rows first_ .. first_ + windowRows_ - 1
    int windowRows_ = 0, first_ = 0, pages_ = 0;
    int cx_ = 0, cy_ = 0;
    int thickness_ = 2;
    int missingFont_ = 0, missingCode_ = 0;
    IntStrokeFont font_;
    std::string fontDirectory_;
};

// The bytes of a row of width dots: (width + 7) div 8, made even.
int PrinterRowBytes(int widthDots);

// Converts the bitmap file (rows of rowBytes bytes) in place into the
// printer stream of type 0/1 (PCL) or 2 (PCX). 0 done, 1 the bitmap cannot
// be converted, 101 a write failed (the bitmap file stays, no temporary
// file is left behind).
int ConvertBitmap(const std::string& diskName, int rowBytes, int type);

// The bitmap of the plot with the settings of the dialog "Drucken": rowBytes
// is the row length of the bitmap written (0 when none was); fonts, when
// given, learns of a chosen font that could not be loaded.
DeviceResult RenderPrinterBitmap(const std::string& diskName, int& rowBytes, bool& writeFailed,
                                 RunOutcome* fonts = nullptr);

// The printer output run of the output command: the bitmap, then its
// conversion into the chosen printer type (the conversion code).
RunOutcome PrinterOutputRun(const OutputTarget& target);

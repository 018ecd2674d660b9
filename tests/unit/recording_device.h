// A PlotDevice that writes one text line per primitive call, so a test can
// compare what the composer or a device asked for with a short golden text.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "plot/device.h"

class RecordingDevice : public PlotDevice {
public:
    // The surface size and the metrics of a fixed-pitch font of one size
    // unit (a text of n characters is n * charWidth * size wide).
    RecordingDevice(float width = 640.0f, float height = 480.0f, float charWidth = 8.0f, float charHeight = 8.0f)
        : width_(width), height_(height), charWidth_(charWidth), charHeight_(charHeight)
    {}

    std::vector<std::string> lines;
    // What the device says of itself to the composer.
    ExponentForm exponentForm = ExponentForm::Plain;
    float smallestSize = 1.0f;
    bool markup = false;
    // Queries (GetMaxX, GetColor, TextWidth, ...) are logged too unless this is off.
    bool logQueries = true;

    std::string Text() const
    {
        std::string all;
        for (const std::string& l : lines)
            all += l + "\n";
        return all;
    }

    float GetMaxX() override
    {
        Query("GetMaxX");
        return width_;
    }
    float GetMaxY() override
    {
        Query("GetMaxY");
        return height_;
    }
    void SetColor(int colour) override
    {
        PlotDevice::SetColor(colour);
        Log("SetColor " + std::to_string(colour));
    }
    int GetColor() override
    {
        Query("GetColor");
        return PlotDevice::GetColor();
    }
    void SetTextStyle(int font, int direction, float size) override
    {
        size_ = size;
        Log("SetTextStyle " + std::to_string(font) + " " + std::to_string(direction) + " " + Num(size));
    }
    void SetTextJustify(int horizontal, int vertical) override
    {
        PlotDevice::SetTextJustify(horizontal, vertical);
        Log("SetTextJustify " + std::to_string(horizontal) + " " + std::to_string(vertical));
    }
    float TextWidth(const std::string& text) override
    {
        Query("TextWidth \"" + text + "\"");
        return static_cast<float>(text.size()) * charWidth_ * size_;
    }
    float TextHeight(const std::string& text) override
    {
        Query("TextHeight \"" + text + "\"");
        return charHeight_ * size_;
    }
    void OutTextXY(float x, float y, const std::string& text) override
    {
        Log("OutTextXY " + Num(x) + " " + Num(y) + " \"" + text + "\"");
    }
    void Line(float x1, float y1, float x2, float y2) override
    {
        Log("Line " + Num(x1) + " " + Num(y1) + " " + Num(x2) + " " + Num(y2));
    }
    void Rectangle(float x1, float y1, float x2, float y2) override
    {
        Log("Rectangle " + Num(x1) + " " + Num(y1) + " " + Num(x2) + " " + Num(y2));
    }
    void PutPixel(float x, float y, int colour) override
    {
        Log("PutPixel " + Num(x) + " " + Num(y) + " " + std::to_string(colour));
    }
    void SetFillStyle(int pattern, int colour) override
    {
        PlotDevice::SetFillStyle(pattern, colour);
        Log("SetFillStyle " + std::to_string(pattern) + " " + std::to_string(colour));
    }
    void Bar(float x1, float y1, float x2, float y2) override
    {
        Log("Bar " + Num(x1) + " " + Num(y1) + " " + Num(x2) + " " + Num(y2));
    }
    void SetWriteMode(int mode) override { Log("SetWriteMode " + std::to_string(mode)); }
    ExponentForm ExponentStyle() override { return exponentForm; }
    float SmallestTextSize() override { return smallestSize; }
    bool TextIsMarkup() override { return markup; }

    // Two decimals: enough to see a layout formula, blind to float noise.
    static std::string Num(float v)
    {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(v));
        std::string s(buffer);
        if (s == "-0.00")
            s = "0.00";
        return s;
    }

private:
    void Log(const std::string& line) { lines.push_back(line); }
    void Query(const std::string& line)
    {
        if (logQueries)
            lines.push_back(line);
    }

    float width_, height_, charWidth_, charHeight_;
    float size_ = 1.0f;
};

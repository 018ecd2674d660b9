// The PDF page and the SVG picture of the picture device, written as text
// by the program itself: one page of stroked paths in the PostScript
// device's millimetres, numbers to the micrometre.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>

class PictureText {
public:
    // Starts a page of width x height points whose device units are
    // millimetres with y downwards: the point (x, maxY - y) above the lower
    // edge, as on the PostScript page. created stamps a PDF.
    void StartPdf(double width, double height, double maxY, std::time_t created);
    void StartSvg(double width, double height, double maxY);
    // Room for about points more points, so that a large plot is not
    // copied as it grows (an estimate; more points are fine).
    void Reserve(size_t points);

    // The current path: lines between moves, stroked 0.12 mm wide with round
    // caps and joins when Stroke() ends it.
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    // A full circle around (x, y) joined to the current point by a line to
    // its start (x + radius, y), as PostScript's arc; it ends there.
    void Circle(double x, double y, double radius);
    void Stroke();
    // The colour of the strokes that follow, 0..1 each.
    void SetColour(double r, double g, double b);

    // Ends the page and hands over the file's bytes (nothing is left here).
    std::string Finish();

private:
    void Point(double x, double y);
    void Number(double value);
    static char* Format(double value, char* out);
    void OpenGroup();

    bool pdf_ = true;
    bool pathOpen_ = false;    // a move was written that no stroke ended yet
    bool movePending_ = false; // a move waits for its first line
    double moveX_ = 0.0, moveY_ = 0.0;
    double maxY_ = 0.0, translateY_ = 0.0;
    double red_ = 0.0, green_ = 0.0, blue_ = 0.0;
    std::string text_;
    std::string created_;
    // The PDF's content stream begins here; the file offsets of its objects 1..6.
    size_t streamStart_ = 0;
    size_t offsets_[7] = {};
};

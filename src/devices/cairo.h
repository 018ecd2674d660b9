// The picture device: the plot as a PDF page, an SVG picture or an
// anti-aliased PNG (encoded by cairo), drawn exactly as the PostScript
// device draws it (millimetres, stroke texts as paths, 0.12 mm lines,
// 0.3 mm dots).
#pragma once

#include <ctime>
#include <memory>
#include <string>

#include "devices/vectordevice.h"

enum class CairoFormat { Pdf, Svg, Png };

// The resolution a PNG gets unless the user chooses another, in dots per inch.
constexpr int kDefaultPngDpi = 300;
// The resolutions a PNG may have; the picture must also stay below cairo's
// 32767 pixels a side.
constexpr int kMinPngDpi = 10;
constexpr int kMaxPngDpi = 2400;

class CairoDevice : public VectorDevice {
public:
    CairoDevice();
    ~CairoDevice() override;

    // Starts a picture of width x height mm in memory; dpi matters for the
    // PNG only. Result() is 0, 8 or 13 (font 1 missing or invalid) or 11
    // (a size or resolution that cannot be made).
    void Open(CairoFormat format, float width, float height, int dpi, const std::string& fontPath);
    // Finishes the picture and writes it to diskName through a temporary
    // that replaces the old file only when complete. Returns 0 or the error
    // number of the failed write (the old file stays); 11 in Result() when
    // the picture could not be made (nothing is written then).
    int Close(const std::string& diskName);
    // The finished picture's bytes (valid after Close, also when the write failed).
    const std::string& Bytes() const { return bytes_; }

    // Room in the PDF or SVG text for about this many points of curves.
    void ExpectPoints(size_t points);
    void SetColor(int colour) override;
    void PutPixel(float x, float y, int colour) override;

protected:
    void WriteMove(float x, float y) override;
    void WriteDraw(float x, float y) override;

private:
    // Lines reach the picture through a simplifier: a run of points that
    // all lie within kMergeMm of one straight line becomes that line.
    void Feed(float x, float y);
    void Narrow(double dx, double dy);
    void FlushRun();

    struct Canvas;
    std::unique_ptr<Canvas> canvas_;
    CairoFormat format_ = CairoFormat::Pdf;
    std::string bytes_;
    // The run since the last point given to the picture (the anchor): its
    // last point is pending, reach2 its squared distance from the anchor.
    // What bounds the directions of a line from the anchor that passes
    // within the tolerance of every point of the run: nothing yet, the first
    // point beyond the tolerance (first, from the anchor), or the wedge
    // between right and left.
    enum class Bounds { None, Point, Wedge };
    bool pending_ = false;
    Bounds bounds_ = Bounds::None;
    double anchorX_ = 0.0, anchorY_ = 0.0, pendingX_ = 0.0, pendingY_ = 0.0, reach2_ = 0.0;
    double firstX_ = 0.0, firstY_ = 0.0;
    double leftX_ = 0.0, leftY_ = 0.0, rightX_ = 0.0, rightY_ = 0.0;
};

// The stamp of a PDF's creation date (tests fix it, so that a PDF is the
// same bytes every time).
extern std::time_t (*cairoPictureClock)();

// The picture output run: the plot composed at widthMm x heightMm with
// stroke font number font at textSize points (the PostScript dialog's
// "Schriftgröße"), written as format to diskName; dpi is the PNG's
// resolution; the curves are in colour when the PostScript dialog's
// "Farbe:" is on. The outcome gives the device result (Ok, or
// FontNotFound, NotOpened, InvalidFont as GraphErrorMsg shows them), the
// error number (ErrorText) of a failed write, which keeps the old file,
// and a chosen font that went on as font 1.
RunOutcome WriteCairoPicture(const std::string& diskName, CairoFormat format, float widthMm, float heightMm, int font,
                             float textSize, int dpi);

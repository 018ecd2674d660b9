// The picture device: the paths of the PostScript device, simplified, as
// the PDF and SVG text or drawn into a PNG that cairo encodes, and the
// safe write of the finished file. The only file that sees cairo.
#include "devices/cairo.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "data/filewrite.h"
#include "devices/picturetext.h"
#include "devices/strokeraster.h"
#include "model/config.h"
#include "model/curves.h"
#include "model/plotsettings.h"
#include "platform/cp437.h"
#include "plot/screen.h"

namespace {

// The PostScript page's scale: 119/42 points to the millimetre (a hair
// under the true 72/25.4), so that a PDF is the EPS made in another form.
constexpr double kPointsPerMm = 119.0 / 42.0;
constexpr double kLineWidthMm = 0.12;
// The dot of a point curve: a circle of this radius, stroked with the line.
constexpr double kDotRadiusMm = 0.15;
// How far a point of a line may be from the line drawn for it: two
// micrometres, a fifth of a pixel at the highest resolution and a sixtieth
// of the line's width, so that no rendering can show it (the PDF and SVG
// keep coordinates to the micrometre, half of one either way). The
// composer's curves have far more points than that picture needs (16383 on
// a page 120 mm wide), and every point costs time and the file bytes.
constexpr double kMergeMm = 0.002;
// cairo's limit for an image surface, pixels a side.
constexpr double kMaxPixels = 32767.0;

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    try {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
        return CAIRO_STATUS_NO_MEMORY;
    }
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

std::time_t (*cairoPictureClock)() = [] { return std::time(nullptr); };

// The picture being made: the PDF or SVG text, or for a PNG cairo's image
// surface (from a successful Open to Close) and the lines drawn into it.
struct CairoDevice::Canvas {
    ~Canvas()
    {
        if (surface != nullptr)
            cairo_surface_destroy(surface);
    }
    void Move(double x, double y)
    {
        if (surface != nullptr)
            raster.MoveTo(x, y);
        else
            text.MoveTo(x, y);
    }
    void Draw(double x, double y)
    {
        if (surface != nullptr)
            raster.LineTo(x, y);
        else
            text.LineTo(x, y);
    }
    // A stroke ends the path in the text; the picture's lines of one colour
    // are one shape already.
    void Stroke()
    {
        if (surface == nullptr)
            text.Stroke();
    }
    PictureText text;
    StrokeRaster raster;
    cairo_surface_t* surface = nullptr;
};

CairoDevice::CairoDevice() = default;
CairoDevice::~CairoDevice() = default;

void CairoDevice::Open(CairoFormat format, float width, float height, int dpi, const std::string& fontPath)
{
    canvas_.reset();
    bytes_.clear();
    pending_ = false;
    bounds_ = Bounds::None;
    reach2_ = 0.0;
    format_ = format;
    StartPage(width, height, fontPath);
    result_ = DeviceResult::NotOpened;
    // The page in whole points, as the EPS bounding box gives it.
    const double pageWidth = static_cast<double>(Nearest(width * kPointsPerMm));
    const double pageHeight = static_cast<double>(Nearest(height * kPointsPerMm));
    if (!(pageWidth >= 1.0 && pageHeight >= 1.0 && pageWidth <= kMaxPixels && pageHeight <= kMaxPixels))
        return;
    const double pixelsPerPoint = format == CairoFormat::Png ? dpi / 72.0 : 1.0;
    const double pixelWidth = std::round(pageWidth * pixelsPerPoint);
    const double pixelHeight = std::round(pageHeight * pixelsPerPoint);
    if (format == CairoFormat::Png &&
        (dpi < kMinPngDpi || dpi > kMaxPngDpi || pixelWidth > kMaxPixels || pixelHeight > kMaxPixels))
        return;
    result_ = FontLoadResult(LoadFont(font_, fontDirectory_, 1, 0, 0.0f));
    if (result_ != DeviceResult::Ok)
        return;

    auto canvas = std::make_unique<Canvas>();
    if (format == CairoFormat::Pdf) {
        canvas->text.StartPdf(pageWidth, pageHeight, maxY_, cairoPictureClock());
        canvas_ = std::move(canvas);
        return;
    }
    if (format == CairoFormat::Svg) {
        canvas->text.StartSvg(pageWidth, pageHeight, maxY_);
        canvas_ = std::move(canvas);
        return;
    }
    canvas->surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(pixelWidth), static_cast<int>(pixelHeight));
    if (cairo_surface_status(canvas->surface) != CAIRO_STATUS_SUCCESS) {
        result_ = DeviceResult::NotOpened;
        return;
    }
    // White paper; the device units are the PostScript page's millimetres
    // with y downwards: its point (x, maxY - y) above the lower edge.
    unsigned char* data = cairo_image_surface_get_data(canvas->surface);
    const int stride = cairo_image_surface_get_stride(canvas->surface);
    std::memset(data, 0xff, static_cast<size_t>(stride) * static_cast<size_t>(pixelHeight));
    const double scale = kPointsPerMm * pixelsPerPoint;
    try {
        canvas->raster.Start(reinterpret_cast<uint32_t*>(data), static_cast<int>(pixelWidth),
                             static_cast<int>(pixelHeight), stride / 4, scale,
                             (pageHeight - maxY_ * kPointsPerMm) * pixelsPerPoint, kLineWidthMm);
    } catch (const std::bad_alloc&) {
        result_ = DeviceResult::NotOpened;
        return;
    }
    canvas_ = std::move(canvas);
}

int CairoDevice::Close(const std::string& diskName)
{
    if (!canvas_)
        return 0;
    FlushRun();
    std::unique_ptr<Canvas> canvas = std::move(canvas_);
    if (canvas->surface == nullptr) {
        try {
            bytes_ = canvas->text.Finish();
        } catch (const std::bad_alloc&) {
            result_ = DeviceResult::NotOpened;
            return 0;
        }
        return WriteFileSafely(diskName, bytes_);
    }
    canvas->raster.Finish();
    cairo_surface_mark_dirty(canvas->surface);
    cairo_status_t status = cairo_surface_write_to_png_stream(canvas->surface, AppendBytes, &bytes_);
    cairo_surface_finish(canvas->surface);
    if (status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_status(canvas->surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        result_ = DeviceResult::NotOpened;
        return 0;
    }
    return WriteFileSafely(diskName, bytes_);
}

void CairoDevice::ExpectPoints(size_t points)
{
    if (canvas_ && canvas_->surface == nullptr)
        canvas_->text.Reserve(points);
}

void CairoDevice::SetColor(int colour)
{
    const std::optional<PrintRgb> rgb = PenChange(colour, canvas_ != nullptr);
    if (!rgb)
        return;
    // The path so far is stroked in its colour; the next line moves first.
    FlushRun();
    canvas_->Stroke();
    if (canvas_->surface != nullptr)
        canvas_->raster.SetColour(rgb->r, rgb->g, rgb->b);
    else
        canvas_->text.SetColour(rgb->r, rgb->g, rgb->b);
    EndPath();
}

// The PostScript device's "ST x y MT": the path so far is stroked, a new one begins.
void CairoDevice::WriteMove(float x, float y)
{
    if (!canvas_)
        return;
    FlushRun();
    canvas_->Stroke();
    canvas_->Move(x, y);
    anchorX_ = x;
    anchorY_ = y;
}

void CairoDevice::WriteDraw(float x, float y)
{
    if (!canvas_)
        return;
    Feed(x, y);
}

// As PostScript's arc, the circle joins the current point to its start.
void CairoDevice::PutPixel(float x, float y, int)
{
    MoveTo(x, y);
    FlushMove();
    if (!canvas_)
        return;
    FlushRun();
    if (canvas_->surface != nullptr)
        canvas_->raster.Circle(x, y, kDotRadiusMm);
    else
        canvas_->text.Circle(x, y, kDotRadiusMm);
    anchorX_ = x + kDotRadiusMm;
    anchorY_ = y;
}

// A point joins the run when the straight line from the anchor to it
// passes within the tolerance of every point of the run and reaches at
// least as far as the farthest of them; otherwise the run ends at its
// pending point, which becomes the anchor of a new run. The first point
// beyond the tolerance is kept as it is, and its directions are worked out
// only when a second one comes that fits: noisy measurements, whose every
// point turns the line, then cost no root or division.
void CairoDevice::Feed(float x, float y)
{
    constexpr double kMerge2 = kMergeMm * kMergeMm;
    for (;;) {
        const double dx = x - anchorX_, dy = y - anchorY_;
        const double distance2 = dx * dx + dy * dy;
        if (!std::isfinite(distance2)) {
            // A point that cannot be placed exactly is handed on as it is.
            FlushRun();
            canvas_->Draw(x, y);
            anchorX_ = x;
            anchorY_ = y;
            return;
        }
        if (distance2 <= kMerge2) {
            // Any line from the anchor passes this point closely enough;
            // it is the run's end only when nothing went farther.
            if (distance2 >= reach2_) {
                pending_ = true;
                pendingX_ = x;
                pendingY_ = y;
                reach2_ = distance2;
            }
            return;
        }
        if (distance2 >= reach2_) {
            bool inside = true;
            if (bounds_ == Bounds::Point) {
                // The line passes within the tolerance of the first point
                // beyond it, ahead of the anchor.
                const double cross = dx * firstY_ - dy * firstX_;
                inside = dx * firstX_ + dy * firstY_ > 0.0 && cross * cross <= kMerge2 * distance2;
                if (inside)
                    Narrow(firstX_, firstY_);
            } else if (bounds_ == Bounds::Wedge) {
                inside = rightX_ * dy - rightY_ * dx >= 0.0 && dx * leftY_ - dy * leftX_ >= 0.0;
            }
            if (inside) {
                if (bounds_ == Bounds::None) {
                    bounds_ = Bounds::Point;
                    firstX_ = dx;
                    firstY_ = dy;
                } else {
                    Narrow(dx, dy);
                }
                pending_ = true;
                pendingX_ = x;
                pendingY_ = y;
                reach2_ = distance2;
                return;
            }
        }
        // (x, y) does not fit: the run is drawn and (x, y) starts the next.
        FlushRun();
    }
}

// The directions from the anchor that pass within the tolerance of the
// point (dx, dy) from it, narrowing those of the points before.
void CairoDevice::Narrow(double dx, double dy)
{
    const double distance = std::sqrt(dx * dx + dy * dy);
    const double sine = kMergeMm / distance, cosine = std::sqrt(1.0 - sine * sine);
    const double ux = dx / distance, uy = dy / distance;
    const double lx = ux * cosine - uy * sine, ly = uy * cosine + ux * sine;
    const double rx = ux * cosine + uy * sine, ry = uy * cosine - ux * sine;
    if (bounds_ != Bounds::Wedge) {
        leftX_ = lx, leftY_ = ly, rightX_ = rx, rightY_ = ry;
        bounds_ = Bounds::Wedge;
        return;
    }
    // The narrower bound on each side.
    if (lx * leftY_ - ly * leftX_ > 0.0)
        leftX_ = lx, leftY_ = ly;
    if (rightX_ * ry - rightY_ * rx > 0.0)
        rightX_ = rx, rightY_ = ry;
}

void CairoDevice::FlushRun()
{
    if (pending_) {
        canvas_->Draw(pendingX_, pendingY_);
        anchorX_ = pendingX_;
        anchorY_ = pendingY_;
    }
    pending_ = false;
    bounds_ = Bounds::None;
    reach2_ = 0.0;
}

RunOutcome WriteCairoPicture(const std::string& diskName, CairoFormat format, float widthMm, float heightMm, int font,
                             float textSize, int dpi)
{
    RunOutcome outcome;
    CairoDevice device;
    device.Open(format, widthMm, heightMm, dpi, ToUtf8(screenSettings.driverPath.Str()));
    outcome.result = device.Result();
    if (outcome.result != DeviceResult::Ok)
        return outcome;
    // Points to millimetres, times the stroke fonts' capital height per
    // point size, as the PostScript output sizes its texts.
    const float size = static_cast<float>(std::fabs(textSize) * 0.3527777777777778 * 0.72);
    size_t points = 0;
    for (int k = 1; k <= curveTable.curveCount; ++k)
        points += static_cast<size_t>(std::max(0, static_cast<int>(curveTable[k].count)));
    device.ExpectPoints(points);
    // The PostScript dialog's "Farbe:" holds for the picture too.
    if (config.psColour) {
        device.UseColour(true);
        const std::array<int16_t, 16> colours = PrintColours(config.colours);
        Compose(device, Scene{plot, curveTable, colours}, font, size);
    } else {
        Compose(device, CurrentScene(), font, size);
    }
    // A font that failed to load left its texts in font 1 at the chosen
    // size, as on the PostScript page; the command names it afterwards.
    outcome.missingFont = device.MissingFont();
    outcome.missingFontCode = device.MissingFontCode();
    outcome.writeError = device.Close(diskName);
    outcome.writeFailed = outcome.writeError != 0;
    // Only a picture that could not be made counts as the device's failure.
    if (device.Result() == DeviceResult::NotOpened)
        outcome.result = DeviceResult::NotOpened;
    return outcome;
}

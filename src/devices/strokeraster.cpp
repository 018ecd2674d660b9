// The PNG's lines: each pixel's ink from its distance to the nearest line
// of the colour being drawn, laid onto the picture when the colour changes.
#include "devices/strokeraster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Long lines are drawn in pieces of at most this many pixels, so that the
// pixels looked at stay close to the line; a line is the union of its
// pieces, so the ink is the same.
constexpr double kPieceLength = 4.0;

// The ink, 0..255, of a pixel whose middle is d from the middle of a line
// half wide: how much of a one-pixel window around it the line covers (a
// line thinner than a pixel gives a lighter grey, never a wider one).
int Ink(double d, double half)
{
    const double covered = std::min(d + 0.5, half) - std::max(d - 0.5, -half);
    return covered <= 0.0 ? 0 : static_cast<int>(covered * 255.0 + 0.5);
}

uint8_t Channel(double value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0)); }

} // namespace

void StrokeRaster::Start(uint32_t* pixels, int width, int height, int stride, double scale, double offsetY,
                         double lineWidth)
{
    pixels_ = pixels;
    width_ = width;
    height_ = height;
    stride_ = stride;
    scale_ = scale;
    offsetY_ = offsetY;
    half_ = lineWidth * scale / 2.0;
    reach_ = half_ + 0.5;
    hasPoint_ = false;
    red_ = green_ = blue_ = 0;
    cover_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    dirtyX0_ = dirtyY0_ = 0;
    dirtyX1_ = dirtyY1_ = -1;
}

void StrokeRaster::MoveTo(double x, double y)
{
    x_ = x * scale_;
    y_ = offsetY_ + y * scale_;
    hasPoint_ = true;
}

void StrokeRaster::LineTo(double x, double y)
{
    const double px = x * scale_, py = offsetY_ + y * scale_;
    if (hasPoint_)
        Segment(x_, y_, px, py);
    x_ = px;
    y_ = py;
    hasPoint_ = true;
}

void StrokeRaster::Circle(double x, double y, double radius)
{
    LineTo(x + radius, y);
    Ring(x * scale_, offsetY_ + y * scale_, radius * scale_);
}

void StrokeRaster::SetColour(double r, double g, double b)
{
    const uint8_t red = Channel(r), green = Channel(g), blue = Channel(b);
    if (red == red_ && green == green_ && blue == blue_)
        return;
    Lay();
    red_ = red;
    green_ = green;
    blue_ = blue;
}

void StrokeRaster::Finish() { Lay(); }

// The part of the line near the picture, in pieces; a line with a point
// that is no number draws nothing.
void StrokeRaster::Segment(double ax, double ay, double bx, double by)
{
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by))
        return;
    // The line clipped to the picture widened by the ink's reach; the
    // plot's short lines inside it are drawn as they are.
    const double margin = reach_ + 1.0;
    auto inside = [&](double x, double y) {
        return x >= -margin && x <= width_ + margin && y >= -margin && y <= height_ + margin;
    };
    if (inside(ax, ay) && inside(bx, by)) {
        if ((bx - ax) * (bx - ax) + (by - ay) * (by - ay) <= kPieceLength * kPieceLength)
            Piece(ax, ay, bx, by);
        else
            Pieces(ax, ay, bx, by);
        return;
    }
    const double dx = bx - ax, dy = by - ay;
    // Where the line enters and leaves, and by which edge: the point on an
    // edge gets the edge's coordinate exactly, however far off the other
    // end was.
    double t0 = 0.0, t1 = 1.0;
    int in = -1, out = -1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax + margin, width_ + margin - ax, ay + margin, height_ + margin - ay};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0 && t > t0)
            t0 = t, in = i;
        else if (p[i] > 0.0 && t < t1)
            t1 = t, out = i;
    }
    if (t0 > t1)
        return;
    const double edges[4] = {-margin, width_ + margin, -margin, height_ + margin};
    auto clipped = [&](double t, int edge, double& x, double& y) {
        x = edge == 0 || edge == 1 ? edges[edge] : ax + t * dx;
        y = edge == 2 || edge == 3 ? edges[edge] : ay + t * dy;
    };
    double sx = ax, sy = ay, ex = bx, ey = by;
    if (in >= 0)
        clipped(t0, in, sx, sy);
    if (out >= 0)
        clipped(t1, out, ex, ey);
    Pieces(sx, sy, ex, ey);
}

// The line from (sx, sy) to (ex, ey) in pieces of at most kPieceLength.
void StrokeRaster::Pieces(double sx, double sy, double ex, double ey)
{
    const double length = std::sqrt((ex - sx) * (ex - sx) + (ey - sy) * (ey - sy));
    const int pieces = std::max(1, static_cast<int>(std::ceil(length / kPieceLength)));
    double fromX = sx, fromY = sy;
    for (int i = 1; i <= pieces; ++i) {
        const double f = static_cast<double>(i) / pieces;
        const double toX = i == pieces ? ex : sx + f * (ex - sx);
        const double toY = i == pieces ? ey : sy + f * (ey - sy);
        Piece(fromX, fromY, toX, toY);
        fromX = toX;
        fromY = toY;
    }
}

void StrokeRaster::Piece(double ax, double ay, double bx, double by)
{
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(ax, bx) - reach_)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::floor(std::max(ax, bx) + reach_)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(ay, by) - reach_)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::floor(std::max(ay, by) + reach_)));
    if (x0 > x1 || y0 > y1)
        return;
    Mark(x0, y0, x1, y1);
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    const double inverse = length2 > 0.0 ? 1.0 / length2 : 0.0;
    const double reach2 = reach_ * reach_;
    for (int y = y0; y <= y1; ++y) {
        uint8_t* row = cover_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
        const double py = y + 0.5 - ay;
        for (int x = x0; x <= x1; ++x) {
            const double px = x + 0.5 - ax;
            const double t = std::clamp((px * dx + py * dy) * inverse, 0.0, 1.0);
            const double ex = px - t * dx, ey = py - t * dy;
            const double d2 = ex * ex + ey * ey;
            if (d2 >= reach2)
                continue;
            const double d = std::sqrt(d2);
            const int ink = Ink(d, half_);
            if (ink > row[x])
                row[x] = static_cast<uint8_t>(ink);
        }
    }
}

void StrokeRaster::Ring(double cx, double cy, double radius)
{
    if (!std::isfinite(cx) || !std::isfinite(cy))
        return;
    const double outer = radius + reach_;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::max(-1.0, cx - outer))));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::floor(std::min(width_ + 1.0, cx + outer))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::max(-1.0, cy - outer))));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::floor(std::min(height_ + 1.0, cy + outer))));
    if (x0 > x1 || y0 > y1)
        return;
    Mark(x0, y0, x1, y1);
    for (int y = y0; y <= y1; ++y) {
        uint8_t* row = cover_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
        for (int x = x0; x <= x1; ++x) {
            const double d = std::fabs(std::hypot(x + 0.5 - cx, y + 0.5 - cy) - radius);
            if (d >= reach_)
                continue;
            const int ink = Ink(d, half_);
            if (ink > row[x])
                row[x] = static_cast<uint8_t>(ink);
        }
    }
}

void StrokeRaster::Mark(int x0, int y0, int x1, int y1)
{
    if (dirtyX0_ > dirtyX1_) {
        dirtyX0_ = x0, dirtyY0_ = y0, dirtyX1_ = x1, dirtyY1_ = y1;
        return;
    }
    dirtyX0_ = std::min(dirtyX0_, x0);
    dirtyY0_ = std::min(dirtyY0_, y0);
    dirtyX1_ = std::max(dirtyX1_, x1);
    dirtyY1_ = std::max(dirtyY1_, y1);
}

// The shape drawn so far in its colour over the picture, then cleared. A
// colour page lays each curve's shape over the whole plot's rectangle, most
// of it without ink: eight such pixels are passed over at a time.
void StrokeRaster::Lay()
{
    for (int y = dirtyY0_; y <= dirtyY1_; ++y) {
        uint8_t* row = cover_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
        uint32_t* out = pixels_ + static_cast<size_t>(y) * static_cast<size_t>(stride_);
        for (int x = dirtyX0_; x <= dirtyX1_; ++x) {
            if (x + 8 <= dirtyX1_ + 1) {
                uint64_t eight = 0;
                std::memcpy(&eight, row + x, sizeof(eight));
                if (eight == 0) {
                    x += 7;
                    continue;
                }
            }
            const unsigned ink = row[x];
            if (ink == 0)
                continue;
            row[x] = 0;
            const uint32_t old = out[x];
            auto mix = [ink](unsigned from, unsigned to) { return (from * (255 - ink) + to * ink + 127) / 255; };
            out[x] = mix(old >> 16 & 255, red_) << 16 | mix(old >> 8 & 255, green_) << 8 | mix(old & 255, blue_);
        }
    }
    dirtyX0_ = dirtyY0_ = 0;
    dirtyX1_ = dirtyY1_ = -1;
}

// Draws the title logo and the screen saver's picture into 1-bit bitmaps
// (the name KURVO in block letters, a measured peak with error bars and its
// fitted curve) and encodes them as PCX.
#include "core/logo.h"

#include <cmath>

namespace {

// A round brush of the given radius at x, y.
void Dot(Bitmap& b, double x, double y, double radius)
{
    const int r = static_cast<int>(std::ceil(radius));
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= radius * radius + 0.25)
                b.Set(static_cast<int>(std::lround(x)) + dx, static_cast<int>(std::lround(y)) + dy);
}

void ThickLine(Bitmap& b, double x1, double y1, double x2, double y2, double radius)
{
    const double length = std::hypot(x2 - x1, y2 - y1);
    const int steps = static_cast<int>(length * 2) + 1;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        Dot(b, x1 + t * (x2 - x1), y1 + t * (y2 - y1), radius);
    }
}

// Strokes of the five letters on a grid 4 wide and 6 high (y downwards);
// each stroke is a polyline, ended by a negative x.
struct Stroke {
    double points[8][2];
    int count;
};

struct Letter {
    Stroke strokes[3];
    int count;
};

const Letter kLetterK = {{{{{0, 0}, {0, 6}}, 2}, {{{4, 0}, {0, 3.6}}, 2}, {{{1.3, 2.6}, {4, 6}}, 2}}, 3};
const Letter kLetterU = {{{{{0, 0}, {0, 4.4}, {0.5, 5.5}, {1.4, 6}, {2.6, 6}, {3.5, 5.5}, {4, 4.4}, {4, 0}}, 8}}, 1};
const Letter kLetterR = {{{{{0, 6}, {0, 0}, {2.8, 0}, {3.7, 0.5}, {4, 1.5}, {3.7, 2.6}, {2.8, 3.1}, {0, 3.1}}, 8},
                          {{{2.2, 3.1}, {4, 6}}, 2}},
                         2};
const Letter kLetterV = {{{{{0, 0}, {2, 6}, {4, 0}}, 3}}, 1};
const Letter kLetterO = {{{{{1.4, 0}, {2.6, 0}, {3.6, 0.7}, {4, 2}, {4, 4}, {3.6, 5.3}, {2.6, 6}, {1.4, 6}}, 8},
                          {{{1.4, 6}, {0.4, 5.3}, {0, 4}, {0, 2}, {0.4, 0.7}, {1.4, 0}}, 6}},
                         2};

// Draws the word at x, y with letters of the given grid unit, pitch and pen.
void DrawWord(Bitmap& b, double x, double y, double unit, double pitch, double pen)
{
    const Letter* word[] = {&kLetterK, &kLetterU, &kLetterR, &kLetterV, &kLetterO};
    for (int i = 0; i < 5; ++i) {
        const Letter& letter = *word[i];
        const double left = x + i * pitch;
        for (int s = 0; s < letter.count; ++s) {
            const Stroke& stroke = letter.strokes[s];
            for (int p = 1; p < stroke.count; ++p)
                ThickLine(b, left + stroke.points[p - 1][0] * unit, y + stroke.points[p - 1][1] * unit,
                          left + stroke.points[p][0] * unit, y + stroke.points[p][1] * unit, pen);
        }
    }
}

// A peak on a sloping background: what the logo's measured points follow.
double Model(double t) { return 0.12 + 0.08 * t + 0.78 * std::exp(-std::pow((t - 0.52) / 0.14, 2)); }

// A small deterministic scatter, so the points sit beside the fit.
const double kScatter[] = {0.03, -0.04, 0.05, -0.02, 0.04, -0.05, 0.02, 0.06, -0.03,
                           0.01, -0.05, 0.04, -0.02, 0.03, -0.04, 0.02, 0.05, -0.03};

// The plot part of a picture: frame with ticks, the fitted curve, the points
// with error bars, inside the rectangle left, top, right, bottom.
void DrawPlot(Bitmap& b, int left, int top, int right, int bottom, int points, bool ticks)
{
    ThickLine(b, left, top, left, bottom, 0.5);
    ThickLine(b, left, bottom, right, bottom, 0.5);
    ThickLine(b, right, top, right, bottom, 0.5);
    ThickLine(b, left, top, right, top, 0.5);
    if (ticks) {
        for (int i = 1; i < 8; ++i) {
            const double x = left + (right - left) * i / 8.0;
            ThickLine(b, x, bottom, x, bottom - 4, 0.4);
            ThickLine(b, x, top, x, top + 4, 0.4);
        }
        for (int i = 1; i < 5; ++i) {
            const double y = bottom - (bottom - top) * i / 5.0;
            ThickLine(b, left, y, left + 4, y, 0.4);
            ThickLine(b, right, y, right - 4, y, 0.4);
        }
    }
    const double w = right - left - 8, h = bottom - top - 8;
    auto px = [&](double t) { return left + 4 + t * w; };
    auto py = [&](double v) { return bottom - 4 - v * h; };
    // The fit: a continuous line.
    double lastX = px(0), lastY = py(Model(0));
    for (int i = 1; i <= 200; ++i) {
        const double t = i / 200.0;
        ThickLine(b, lastX, lastY, px(t), py(Model(t)), 0.9);
        lastX = px(t);
        lastY = py(Model(t));
    }
    // The measurement: open squares with error bars and caps.
    const double bar = ticks ? 0.07 : 0.09;
    for (int i = 0; i < points; ++i) {
        const double t = (i + 0.5) / points;
        const double v = Model(t) + kScatter[i % 18] * (ticks ? 1.0 : 1.2);
        const double x = px(t), y = py(v);
        const double up = py(v + bar), down = py(v - bar);
        ThickLine(b, x, up, x, down, 0.4);
        ThickLine(b, x - 2, up, x + 2, up, 0.4);
        ThickLine(b, x - 2, down, x + 2, down, 0.4);
        for (int d = -2; d <= 2; ++d) {
            b.Set(static_cast<int>(x) + d, static_cast<int>(y) - 2);
            b.Set(static_cast<int>(x) + d, static_cast<int>(y) + 2);
            b.Set(static_cast<int>(x) - 2, static_cast<int>(y) + d);
            b.Set(static_cast<int>(x) + 2, static_cast<int>(y) + d);
        }
    }
}

void PutLe16(std::vector<uint8_t>& out, size_t at, int value)
{
    out[at] = static_cast<uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

} // namespace

std::vector<uint8_t> EncodePcx(const Bitmap& bitmap)
{
    std::vector<uint8_t> out(128, 0);
    const int bytesPerLine = ((bitmap.width + 15) / 16) * 2; // even, as PCX wants
    out[0] = 10;                                             // manufacturer
    out[1] = 3;                                              // version 3: no palette information needed
    out[2] = 1;                                              // run-length encoding
    out[3] = 1;                                              // bits per pixel
    PutLe16(out, 4, 0);
    PutLe16(out, 6, 0);
    PutLe16(out, 8, bitmap.width - 1);
    PutLe16(out, 10, bitmap.height - 1);
    PutLe16(out, 12, 300);
    PutLe16(out, 14, 300);
    // The two-colour map: black ink on white paper.
    for (int i = 3; i < 6; ++i)
        out[16 + i] = 255;
    out[65] = 1; // planes
    PutLe16(out, 66, bytesPerLine);
    PutLe16(out, 68, 1);
    std::vector<uint8_t> line(static_cast<size_t>(bytesPerLine));
    for (int y = 0; y < bitmap.height; ++y) {
        // Ink is black, a 0 bit, as on the printer's pages; the paper and
        // the padding at the end of a line are 1 bits. Most significant bit first.
        for (int i = 0; i < bytesPerLine; ++i) {
            uint8_t byte = 0xFF;
            for (int bit = 0; bit < 8; ++bit)
                if (bitmap.At(i * 8 + bit, y))
                    byte = static_cast<uint8_t>(byte & ~(0x80 >> bit));
            line[static_cast<size_t>(i)] = byte;
        }
        for (int i = 0; i < bytesPerLine;) {
            int run = 1;
            while (i + run < bytesPerLine && run < 63 && line[i + run] == line[i])
                ++run;
            if (run > 1 || line[i] >= 0xC0)
                out.push_back(static_cast<uint8_t>(0xC0 | run));
            out.push_back(line[i]);
            i += run;
        }
    }
    return out;
}

Bitmap DrawTitleBitmap()
{
    Bitmap b(320, 171);
    // Double frame round the whole picture.
    for (int x = 0; x < 320; ++x) {
        b.Set(x, 0);
        b.Set(x, 170);
        b.Set(x, 3);
        b.Set(x, 167);
    }
    for (int y = 0; y < 171; ++y) {
        b.Set(0, y);
        b.Set(319, y);
        b.Set(3, y);
        b.Set(316, y);
    }
    // KURVO across the top: five letters of 32 x 48 pixels.
    DrawWord(b, 62, 12, 7.6, 42, 3.0);
    // The plot below it.
    DrawPlot(b, 24, 72, 296, 158, 18, true);
    return b;
}

Bitmap DrawSaverBitmap()
{
    Bitmap b(176, 54);
    // The word on the left (letters 18 x 27), a small plot on the right.
    DrawWord(b, 5, 13, 4.5, 22.5, 1.8);
    DrawPlot(b, 120, 7, 172, 47, 7, false);
    return b;
}

const std::vector<uint8_t>& TitlePicture()
{
    static const std::vector<uint8_t> picture = EncodePcx(DrawTitleBitmap());
    return picture;
}

const std::vector<uint8_t>& SaverPicture()
{
    static const std::vector<uint8_t> picture = EncodePcx(DrawSaverBitmap());
    return picture;
}

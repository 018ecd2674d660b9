// strokefont: writes the ten .chr stroke font files of the program from the
// Hershey fonts of Debian's hershey-fonts-data package (public domain).
//
//   strokefont <hershey directory> <output directory>
//
// Faces chosen for the ten names (the closest Hershey face to each):
//   TRIP Triplex        rowmant   Roman triplex
//   LITT Small          futural   single-stroke sans, legible when small
//   SANS Sansserif      futuram   double-stroke sans (Futura medium)
//   GOTH Gothic         gothiceng Gothic English
//   SCRI Script         scripts   single-stroke script
//   SIMP Simplex        rowmans   Roman simplex
//   TSCR Triplexscript  scriptc   complex (double-stroke) script
//   LCOM Complex        timesr    Times Roman, a complex roman face
//   EURO European       rowmand   Roman duplex
//   BOLD Bold           timesrb   Times Roman bold
// Greek letters come from greeks (single-stroke faces) or greekc (others).
//
// Every font covers code page 437 from 32 to 255. Hershey has the ASCII
// range; accented letters are composed from the base letter and the
// face's own tilde and full stop (for dots) or small strokes of ours, German
// sharp s, box drawing,
// shades, blocks and mathematical signs are drawn from small stroke
// tables in this file.
//
// File layout: a text prologue ending in byte 26, the 16-bit header
// offset behind it, a 16-byte header at that offset ('+', count, 0, 0,
// first character, stroke offset from the header, 0, capital height, 0,
// descender), one 16-bit stroke offset per character, one width byte per
// character, then the strokes: two bytes per command, bit 7 of each the
// command flags (move 1/0, draw 1/1, end 0/0) and 7-bit two's-complement
// x and y, y upwards from the baseline.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Point {
    double x, y; // Hershey units, y downwards
};
using Stroke = std::vector<Point>;

struct Glyph {
    double left = 0, right = 0;
    std::vector<Stroke> strokes;
    bool present = false;
};

using Face = std::map<int, Glyph>; // by ASCII code

// Reads a .jhf file: glyph i (0-based) is ASCII 32 + i.
bool ReadFace(const std::string& name, Face& face)
{
    std::ifstream in(name);
    if (!in)
        return false;
    std::string line, record;
    std::vector<std::string> records;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() >= 8 && line.substr(0, 5).find_first_not_of(" 0123456789") == std::string::npos &&
            !record.empty()) {
            // A new record begins when the previous one has all its pairs.
            const int count = std::stoi(record.substr(5, 3));
            if (static_cast<int>(record.size()) >= 8 + 2 * count) {
                records.push_back(record);
                record.clear();
            }
        }
        record += line;
    }
    if (!record.empty())
        records.push_back(record);
    for (size_t i = 0; i < records.size() && i < 96; ++i) {
        const std::string& r = records[i];
        if (r.size() < 10)
            continue;
        const int count = std::stoi(r.substr(5, 3));
        Glyph g;
        g.present = true;
        g.left = r[8] - 'R';
        g.right = r[9] - 'R';
        Stroke current;
        for (int k = 1; k < count && 8 + 2 * k + 1 < static_cast<int>(r.size()); ++k) {
            const char a = r[8 + 2 * k], b = r[9 + 2 * k];
            if (a == ' ' && b == 'R') {
                if (!current.empty())
                    g.strokes.push_back(current);
                current.clear();
                continue;
            }
            current.push_back({static_cast<double>(a - 'R'), static_cast<double>(b - 'R')});
        }
        if (!current.empty())
            g.strokes.push_back(current);
        face[32 + static_cast<int>(i)] = g;
    }
    return true;
}

struct Box {
    double x1 = 1e9, y1 = 1e9, x2 = -1e9, y2 = -1e9;
    bool Empty() const { return x1 > x2; }
};

Box Bounds(const Glyph& g)
{
    Box b;
    for (const Stroke& s : g.strokes)
        for (const Point& p : s) {
            b.x1 = std::min(b.x1, p.x);
            b.y1 = std::min(b.y1, p.y);
            b.x2 = std::max(b.x2, p.x);
            b.y2 = std::max(b.y2, p.y);
        }
    return b;
}

// Scales the strokes by s about (cx, cy), then moves them by (dx, dy).
std::vector<Stroke> Transform(const std::vector<Stroke>& in, double s, double cx, double cy, double dx, double dy,
                              double sy = 0)
{
    if (sy == 0)
        sy = s;
    std::vector<Stroke> out = in;
    for (Stroke& st : out)
        for (Point& p : st) {
            p.x = (p.x - cx) * s + cx + dx;
            p.y = (p.y - cy) * sy + cy + dy;
        }
    return out;
}

void Append(Glyph& g, const std::vector<Stroke>& strokes)
{
    g.strokes.insert(g.strokes.end(), strokes.begin(), strokes.end());
}

// The metrics of a face, in Hershey units.
struct Metrics {
    double baseline = 9; // y of the baseline
    double capTop = -12; // y of the top of the capitals
    double xTop = -5;    // y of the top of the small letters
    double Cap() const { return baseline - capTop; }
};

// Small stroke tables for signs Hershey's text faces lack, on a grid where
// the capital height is 21: x 0..w, y 0 at the baseline, upwards negative
// as in Hershey. Each entry: width, then strokes of (x, y) pairs; 99 ends
// a stroke.
struct HandGlyph {
    int code;
    int width;
    std::vector<int> data;
};

const std::vector<HandGlyph>& HandGlyphs()
{
    static const std::vector<HandGlyph> table = {
        {127, 16, {2, 0, 2, -8, 8, -14, 14, -8, 14, 0, 2, 0, 99}}, // house
        {225, 17, {4, 0,   4,  -15, 5,  -18, 7,  -20, 10, -21, 12, -20, 13, -18, 13, -16, 12, -14,
                   9, -12, 12, -11, 14, -9,  15, -6,  14, -3,  12, -1,  9,  0,   7,  0,   99}},        // sharp s
        {155, 14, {11, -11, 8, -12, 5, -11, 3, -8, 3, -4, 5, -1, 8, 0, 11, -1, 99, 7, -15, 7, 3, 99}}, // cent
        {156, 16, {12, -19, 9, -21, 6, -19, 5, -15, 5, -4, 3, 0, 14, 0, 99, 2, -10, 11, -10, 99}},     // pound
        {158, 22, {2,  0,  2,   -21, 8, -21, 10, -18, 10, -14, 8,  -11, 2, -11,
                   99, 15, -14, 15,  0, 18,  0,  99,  12, -9,  19, -9,  99}},            // peseta
        {159, 14, {2, 4, 4, 5, 6, 3, 7, -16, 9, -21, 12, -21, 99, 3, -10, 11, -10, 99}}, // florin
        {169, 14, {2, -3, 2, -8, 12, -8, 99}},                                           // reversed not
        {170, 14, {2, -8, 12, -8, 12, -3, 99}},                                          // not
        {174, 14, {8, -13, 3, -7, 8, -1, 99, 13, -13, 8, -7, 13, -1, 99}},               // guillemets
        {175, 14, {2, -13, 7, -7, 2, -1, 99, 7, -13, 12, -7, 7, -1, 99}},
        {236, 24, {12, -7,  9,  -10, 6,  -11, 3,  -10, 2,  -7, 3,  -4, 6,  -3, 9,  -4, 12, -7,
                   15, -10, 18, -11, 21, -10, 22, -7,  21, -4, 18, -3, 15, -4, 12, -7, 99}}, // infinity
        {239, 18, {3, 0, 3, -8, 5, -12, 9, -14, 13, -12, 15, -8, 15, 0, 99}},                // intersection
        {240, 18, {3, -11, 15, -11, 99, 3, -7, 15, -7, 99, 3, -3, 15, -3, 99}},              // identical
        {241, 18, {9, -15, 9, -5, 99, 4, -10, 14, -10, 99, 4, 0, 14, 0, 99}},                // plus-minus
        {242, 18, {4, -16, 14, -11, 4, -6, 99, 4, -2, 14, -2, 99}},                          // greater or equal
        {243, 18, {14, -16, 4, -11, 14, -6, 99, 4, -2, 14, -2, 99}},                         // less or equal
        {244, 14, {7, 7, 7, -17, 9, -21, 12, -20, 99}},                                      // integral top
        {245, 14, {7, -21, 7, 3, 5, 7, 2, 6, 99}},                                           // integral bottom
        {246, 18, {3, -8, 15, -8, 99, 9, -14, 9, -13, 99, 9, -3, 9, -2, 99}},                // division
        {247, 18, {3, -9, 6, -11, 9, -9, 12, -7, 15, -9, 99, 3, -4, 6, -6, 9, -4, 12, -2, 15, -4, 99}}, // approx
        {248, 12, {6, -21, 4, -20, 3, -18, 4, -16, 6, -15, 8, -16, 9, -18, 8, -20, 6, -21, 99}},        // degree
        {249, 10, {5, -9, 4, -8, 5, -7, 6, -8, 5, -9, 99}},                                             // bullet
        {250, 10, {5, -8, 5, -8, 99}},                                                                  // middle dot
        {251, 20, {2, -10, 5, -12, 9, 0, 17, -25, 99}},                                                 // square root
        {252, 12, {3, -21, 3, -14, 99, 3, -19, 5, -21, 8, -21, 9, -19, 9, -14, 99}},                    // superscript n
        {253, 12, {3, -19, 5, -21, 8, -21, 9, -19, 3, -14, 9, -14, 99}},                                // superscript 2
        {254, 14, {3,  -12, 11, -12, 11, -4, 3,  -4, 3, -12, 99, 3,  -10,
                   11, -10, 99, 3,   -8, 11, -8, 99, 3, -6,  11, -6, 99}}, // small square
        {255, 16, {}},                                                     // hard blank
    };
    return table;
}

// Box drawing 179..218: arms up, down, left, right (0 none, 1 single, 2 double).
const int kBoxArms[40][4] = {
    {1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {2, 2, 1, 0}, {0, 2, 1, 0}, {0, 1, 2, 0}, {2, 2, 2, 0}, {2, 2, 0, 0},
    {0, 2, 2, 0}, {2, 0, 2, 0}, {2, 0, 1, 0}, {1, 0, 2, 0}, {0, 1, 1, 0}, {1, 0, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 1},
    {1, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {1, 1, 0, 2}, {2, 2, 0, 1}, {2, 0, 0, 2}, {0, 2, 0, 2}, {2, 0, 2, 2},
    {0, 2, 2, 2}, {2, 2, 0, 2}, {0, 0, 2, 2}, {2, 2, 2, 2}, {1, 0, 2, 2}, {2, 0, 1, 1}, {0, 1, 2, 2}, {0, 2, 1, 1},
    {2, 0, 0, 1}, {1, 0, 0, 2}, {0, 1, 0, 2}, {0, 2, 0, 1}, {2, 2, 1, 1}, {1, 1, 2, 2}, {1, 0, 1, 0}, {0, 1, 0, 1}};

// The cell of box drawing and block glyphs on the 21-unit grid.
constexpr double kCellWidth = 16, kCellTop = -26, kCellBottom = 7;

Glyph BoxGlyph(const int arms[4])
{
    Glyph g;
    g.present = true;
    g.left = 0;
    g.right = kCellWidth;
    const double cx = kCellWidth / 2, cy = -10;
    const double gap = 2;
    auto arm = [&](int kind, double ex, double ey, bool vertical) {
        if (kind == 0)
            return;
        if (kind == 1) {
            g.strokes.push_back({{cx, cy}, {ex, ey}});
            return;
        }
        for (double o : {-gap, gap}) {
            if (vertical)
                g.strokes.push_back({{cx + o, cy + (ey < cy ? gap : -gap)}, {ex + o, ey}});
            else
                g.strokes.push_back({{cx + (ex < cx ? gap : -gap), cy + o}, {ex, ey + o}});
        }
    };
    arm(arms[0], cx, kCellTop, true);
    arm(arms[1], cx, kCellBottom, true);
    arm(arms[2], 0, cy, false);
    arm(arms[3], kCellWidth, cy, false);
    return g;
}

// Shades 176..178 (more lines the darker) and the blocks 219..223.
Glyph ShadeGlyph(int code)
{
    Glyph g;
    g.present = true;
    g.left = 0;
    g.right = kCellWidth;
    double x1 = 0, x2 = kCellWidth, y1 = kCellTop, y2 = kCellBottom, step = 2;
    switch (code) {
    case 176: step = 8; break;
    case 177: step = 5; break;
    case 178: step = 3; break;
    case 220: y1 = (kCellTop + kCellBottom) / 2; break;
    case 221: x2 = kCellWidth / 2; break;
    case 222: x1 = kCellWidth / 2; break;
    case 223: y2 = (kCellTop + kCellBottom) / 2; break;
    default: break;
    }
    for (double y = y1; y <= y2 + 0.01; y += step)
        g.strokes.push_back({{x1, y}, {x2, y}});
    if (code >= 219) {
        g.strokes.push_back({{x1, y1}, {x1, y2}});
        g.strokes.push_back({{x2, y1}, {x2, y2}});
    }
    return g;
}

// Accented letters of code page 437: code, base letter, accent.
enum class Accent { Diaeresis, Acute, Grave, Circumflex, Ring, Tilde, Cedilla };
struct Composite {
    int code;
    char base;
    Accent accent;
};
const Composite kComposites[] = {
    {128, 'C', Accent::Cedilla},    {129, 'u', Accent::Diaeresis}, {130, 'e', Accent::Acute},
    {131, 'a', Accent::Circumflex}, {132, 'a', Accent::Diaeresis}, {133, 'a', Accent::Grave},
    {134, 'a', Accent::Ring},       {135, 'c', Accent::Cedilla},   {136, 'e', Accent::Circumflex},
    {137, 'e', Accent::Diaeresis},  {138, 'e', Accent::Grave},     {139, 'i', Accent::Diaeresis},
    {140, 'i', Accent::Circumflex}, {141, 'i', Accent::Grave},     {142, 'A', Accent::Diaeresis},
    {143, 'A', Accent::Ring},       {144, 'E', Accent::Acute},     {147, 'o', Accent::Circumflex},
    {148, 'o', Accent::Diaeresis},  {149, 'o', Accent::Grave},     {150, 'u', Accent::Circumflex},
    {151, 'u', Accent::Grave},      {152, 'y', Accent::Diaeresis}, {153, 'O', Accent::Diaeresis},
    {154, 'U', Accent::Diaeresis},  {160, 'a', Accent::Acute},     {161, 'i', Accent::Acute},
    {162, 'o', Accent::Acute},      {163, 'u', Accent::Acute},     {164, 'n', Accent::Tilde},
    {165, 'N', Accent::Tilde},
};

class Builder {
public:
    Builder(const Face& face, const Face& greek) : face_(face), greek_(greek)
    {
        const Box h = Bounds(Get('H'));
        metrics_.baseline = h.y2;
        metrics_.capTop = h.y1;
        metrics_.xTop = Bounds(Get('x')).y1;
        scale_ = metrics_.Cap() / 21.0;
    }

    const Metrics& metrics() const { return metrics_; }

    Glyph Get(int code) const
    {
        auto it = face_.find(code);
        return it == face_.end() ? Glyph{} : it->second;
    }

    Glyph Build(int code) const
    {
        if (code < 127)
            return Get(code);
        for (const Composite& c : kComposites)
            if (c.code == code)
                return Compose(c.base, c.accent);
        for (const HandGlyph& h : HandGlyphs())
            if (h.code == code)
                return Hand(h);
        if (code >= 179 && code <= 218)
            return FromGrid(BoxGlyph(kBoxArms[code - 179]));
        if ((code >= 176 && code <= 178) || (code >= 219 && code <= 223))
            return FromGrid(ShadeGlyph(code));
        switch (code) {
        case 145: return Join('a', 'e');
        case 146: return Join('A', 'E');
        case 157: return Bars(Get('Y'));
        case 166: return Ordinal('a');
        case 167: return Ordinal('o');
        case 168: return Turned('?');
        case 171: return Fraction('2');
        case 172: return Fraction('4');
        case 173: return Turned('!');
        default: break;
        }
        static const std::map<int, char> greekLetters = {{224, 'a'}, {226, 'C'}, {227, 'p'}, {228, 'R'}, {229, 'r'},
                                                         {230, 'l'}, {231, 's'}, {232, 'U'}, {233, 'H'}, {234, 'X'},
                                                         {235, 'd'}, {237, 'u'}, {238, 'e'}};
        auto it = greekLetters.find(code);
        if (it != greekLetters.end())
            return Greek(it->second);
        return Get(' ');
    }

private:
    // A glyph of the 21-unit grid (baseline 0) scaled into the face.
    Glyph FromGrid(Glyph g) const
    {
        g.strokes = Transform(g.strokes, scale_, 0, 0, 0, metrics_.baseline);
        g.left *= scale_;
        g.right *= scale_;
        return g;
    }

    Glyph Hand(const HandGlyph& h) const
    {
        Glyph g;
        g.present = true;
        g.left = 0;
        g.right = h.width;
        Stroke s;
        for (size_t i = 0; i + 1 < h.data.size() || (i < h.data.size() && h.data[i] == 99);) {
            if (h.data[i] == 99) {
                if (!s.empty())
                    g.strokes.push_back(s);
                s.clear();
                ++i;
                continue;
            }
            s.push_back({static_cast<double>(h.data[i]), static_cast<double>(h.data[i + 1])});
            i += 2;
        }
        if (!s.empty())
            g.strokes.push_back(s);
        return FromGrid(g);
    }

    // The accent glyph, scaled to sit above a glyph whose top is at top.
    std::vector<Stroke> AccentStrokes(Accent accent, double centre, double top) const
    {
        const double cap = metrics_.Cap();
        const double gap = 0.12 * cap;
        auto place = [&](const Glyph& g, double height) {
            const Box b = Bounds(g);
            if (b.Empty())
                return std::vector<Stroke>{};
            const double s = std::min(1.0, height / std::max(1.0, b.y2 - b.y1));
            const double cx = (b.x1 + b.x2) / 2;
            return Transform(g.strokes, s, cx, b.y2, centre - cx, top - gap - b.y2);
        };
        switch (accent) {
        case Accent::Diaeresis: {
            const Glyph dot = Get('.');
            const Box b = Bounds(dot);
            const double w = std::max(1.0, b.x2 - b.x1);
            const double s = std::min(1.0, 0.16 * cap / w);
            const double cx = (b.x1 + b.x2) / 2;
            const double spread = 0.2 * cap;
            std::vector<Stroke> out = Transform(dot.strokes, s, cx, b.y2, centre - spread - cx, top - gap - b.y2);
            const std::vector<Stroke> right =
                Transform(dot.strokes, s, cx, b.y2, centre + spread - cx, top - gap - b.y2);
            out.insert(out.end(), right.begin(), right.end());
            return out;
        }
        case Accent::Acute:
        case Accent::Grave: {
            // Hershey's quote marks stand upright; accents lean.
            const double lean = accent == Accent::Acute ? 1 : -1;
            const double y1 = top - gap, y2 = top - gap - 0.25 * cap;
            std::vector<Stroke> out;
            for (double o : {0.0, 0.04 * cap})
                out.push_back({{centre - lean * 0.1 * cap + o, y1}, {centre + lean * 0.12 * cap + o, y2}});
            return out;
        }
        case Accent::Circumflex: {
            // Hershey's ^ is an arrow in most faces: a hat of our own.
            const double y1 = top - gap, y2 = top - gap - 0.22 * cap, w = 0.16 * cap;
            std::vector<Stroke> out;
            for (double o : {0.0, 0.04 * cap})
                out.push_back({{centre - w, y1 - o}, {centre, y2 - o}, {centre + w, y1 - o}});
            return out;
        }
        case Accent::Tilde: return place(Get('~'), 0.2 * cap);
        case Accent::Ring: {
            Stroke ring;
            const double r = 0.13 * cap;
            const double cy = top - gap - r;
            for (int k = 0; k <= 12; ++k)
                ring.push_back({centre + r * std::cos(k * kPi / 6), cy + r * std::sin(k * kPi / 6)});
            return {ring};
        }
        case Accent::Cedilla: {
            const double u = cap / 21.0;
            const double y = metrics_.baseline;
            return {{{centre, y},
                     {centre + 1 * u, y + 2 * u},
                     {centre + 3 * u, y + 3 * u},
                     {centre + 3 * u, y + 5 * u},
                     {centre + 1 * u, y + 6 * u},
                     {centre - 2 * u, y + 6 * u}}};
        }
        }
        return {};
    }

    Glyph Compose(char base, Accent accent) const
    {
        Glyph g = Get(base);
        const Box b = Bounds(g);
        double centre = (b.x1 + b.x2) / 2;
        double top = b.y1;
        if (base == 'i') {
            // The dotless stem: drop the dot stroke (the topmost small stroke).
            std::vector<Stroke> kept;
            for (const Stroke& s : g.strokes) {
                Box sb;
                for (const Point& p : s) {
                    sb.y2 = std::max(sb.y2, p.y);
                }
                if (sb.y2 < metrics_.xTop - 0.05 * metrics_.Cap())
                    continue;
                kept.push_back(s);
            }
            g.strokes = kept;
            top = metrics_.xTop;
        }
        if (accent != Accent::Cedilla && std::islower(static_cast<unsigned char>(base)))
            top = std::min(top, metrics_.xTop);
        if (accent == Accent::Cedilla) {
            centre = (b.x1 + b.x2) / 2;
        }
        Append(g, AccentStrokes(accent, centre, top));
        return g;
    }

    // Two letters set close together (ae, AE).
    Glyph Join(char first, char second) const
    {
        Glyph a = Get(first), b = Get(second);
        const double overlap = 0.25 * (a.right - a.left);
        const double shift = a.right - overlap - b.left;
        Glyph g = a;
        Append(g, Transform(b.strokes, 1, 0, 0, shift, 0));
        g.right = b.right + shift;
        return g;
    }

    Glyph Bars(Glyph g) const
    {
        const Box b = Bounds(g);
        const double y1 = metrics_.baseline - 0.35 * metrics_.Cap();
        const double y2 = metrics_.baseline - 0.2 * metrics_.Cap();
        g.strokes.push_back({{b.x1 + 2, y1}, {b.x2 - 2, y1}});
        g.strokes.push_back({{b.x1 + 2, y2}, {b.x2 - 2, y2}});
        return g;
    }

    // A raised small letter with a bar under it (feminine, masculine ordinal).
    Glyph Ordinal(char letter) const
    {
        Glyph l = Get(letter);
        const double s = 0.6;
        Glyph g;
        g.present = true;
        g.left = l.left * s;
        g.right = l.right * s;
        g.strokes = Transform(l.strokes, s, 0, metrics_.baseline, 0, -0.45 * metrics_.Cap());
        const Box b = Bounds(g);
        const double y = metrics_.baseline - 0.35 * metrics_.Cap();
        g.strokes.push_back({{b.x1, y}, {b.x2, y}});
        return g;
    }

    // Inverted question and exclamation marks: turned half a turn.
    Glyph Turned(char mark) const
    {
        Glyph g = Get(mark);
        const double cy = metrics_.baseline - 0.5 * metrics_.Cap() + 0.25 * metrics_.Cap();
        const double cx = (g.left + g.right) / 2;
        for (Stroke& s : g.strokes)
            for (Point& p : s) {
                p.x = 2 * cx - p.x;
                p.y = 2 * cy - p.y;
            }
        return g;
    }

    // One half, one quarter: small 1, slash, small denominator.
    Glyph Fraction(char denominator) const
    {
        const double s = 0.5;
        const Glyph one = Get('1'), den = Get(denominator);
        const double cap = metrics_.Cap();
        Glyph g;
        g.present = true;
        g.left = 0;
        const double w1 = (one.right - one.left) * s, w2 = (den.right - den.left) * s;
        Append(g, Transform(one.strokes, s, one.left, metrics_.baseline, -one.left, -0.5 * cap));
        Append(g, Transform(den.strokes, s, den.left, metrics_.baseline, w1 - den.left, 0));
        g.strokes.push_back({{w1 + 0.2 * w2, metrics_.capTop}, {w1 - 0.2 * w2, metrics_.baseline}});
        g.right = w1 + w2;
        return g;
    }

    Glyph Greek(char letter) const
    {
        auto it = greek_.find(letter);
        if (it == greek_.end())
            return Get(letter);
        Glyph g = it->second;
        // Greek faces share the roman grid; match their capital height.
        const double s = scale_;
        g.strokes = Transform(g.strokes, s, 0, 9, 0, metrics_.baseline - 9);
        g.left *= s;
        g.right *= s;
        return g;
    }

    const Face& face_;
    const Face& greek_;
    Metrics metrics_;
    double scale_ = 1;
};

void PutWord(std::string& out, size_t at, unsigned value)
{
    out[at] = static_cast<char>(value & 0xff);
    out[at + 1] = static_cast<char>((value >> 8) & 0xff);
}

int Clamp7(long v) { return static_cast<int>(std::clamp(v, -64L, 63L)); }

// Encodes a glyph's strokes relative to its origin (left bound, baseline).
std::string EncodeGlyph(const Glyph& g, const Metrics& m, bool& clipped)
{
    std::string out;
    int lastX = 1000, lastY = 1000;
    auto command = [&](bool draw, double hx, double hy) {
        const long fx = std::lround(hx - g.left);
        const long fy = std::lround(m.baseline - hy);
        if (fx != Clamp7(fx) || fy != Clamp7(fy))
            clipped = true;
        const int x = Clamp7(fx), y = Clamp7(fy);
        if (draw && x == lastX && y == lastY)
            return;
        if (!draw && out.size() >= 2) {
            // Two moves in a row: the second replaces the first.
            const uint8_t a = static_cast<uint8_t>(out[out.size() - 2]);
            const uint8_t b = static_cast<uint8_t>(out[out.size() - 1]);
            if ((a & 0x80) && !(b & 0x80))
                out.resize(out.size() - 2);
        }
        out.push_back(static_cast<char>(0x80 | (x & 0x7f)));
        out.push_back(static_cast<char>((draw ? 0x80 : 0) | (y & 0x7f)));
        lastX = x;
        lastY = y;
    };
    for (const Stroke& s : g.strokes) {
        if (s.empty())
            continue;
        command(false, s[0].x, s[0].y);
        const size_t before = out.size();
        for (size_t i = 1; i < s.size(); ++i)
            command(true, s[i].x, s[i].y);
        if (out.size() == before) {
            // A stroke that never leaves its point is a dot: one zero-length line.
            out.push_back(static_cast<char>(0x80 | (lastX & 0x7f)));
            out.push_back(static_cast<char>(0x80 | (lastY & 0x7f)));
        }
    }
    out.push_back(0);
    out.push_back(0);
    return out;
}

bool WriteFont(const std::string& path, const std::string& name, const std::string& faceName, const Builder& builder)
{
    const int first = 32, count = 224;
    const Metrics& m = builder.metrics();
    std::string prologue = "Kurvo stroke font " + name + " (Hershey " + faceName + ")\r\n";
    prologue.push_back(26);
    const unsigned headerOffset = 128;
    std::string file = prologue;
    file.resize(prologue.size() + 2, '\0');
    PutWord(file, prologue.size(), headerOffset);
    file.resize(headerOffset, '\0');
    std::string header(16, '\0');
    header[0] = '+';
    header[1] = static_cast<char>(count & 0xff);
    header[2] = static_cast<char>(count >> 8);
    header[4] = static_cast<char>(first);
    PutWord(header, 5, 16 + 3 * count);
    header[8] = static_cast<char>(std::lround(m.Cap()));
    header[10] = static_cast<char>(static_cast<int8_t>(-std::lround(0.33 * m.Cap())));
    std::string offsets(2 * count, '\0'), widths(count, '\0'), strokes;
    bool clipped = false;
    for (int i = 0; i < count; ++i) {
        const Glyph g = builder.Build(first + i);
        PutWord(offsets, 2 * i, static_cast<unsigned>(strokes.size()));
        widths[i] = static_cast<char>(std::clamp(std::lround(g.right - g.left), 0L, 255L));
        strokes += EncodeGlyph(g, m, clipped);
    }
    file += header + offsets + widths + strokes;
    if (clipped)
        std::fprintf(stderr, "strokefont: %s: coordinates clipped to the 7-bit range\n", name.c_str());
    if (file.size() > 20001) {
        std::fprintf(stderr, "strokefont: %s is %zu bytes, more than a font image holds\n", name.c_str(), file.size());
        return false;
    }
    std::ofstream out(path, std::ios::binary);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: strokefont <hershey directory> <output directory>\n");
        return 2;
    }
    const std::string in = std::string(argv[1]) + "/", out = std::string(argv[2]) + "/";
    struct Entry {
        const char* name;
        const char* face;
        const char* greek;
    };
    const Entry entries[] = {
        {"TRIP", "rowmant", "greekc"},   {"LITT", "futural", "greeks"}, {"SANS", "futuram", "greekc"},
        {"GOTH", "gothiceng", "greekc"}, {"SCRI", "scripts", "greeks"}, {"SIMP", "rowmans", "greeks"},
        {"TSCR", "scriptc", "greekc"},   {"LCOM", "timesr", "greekc"},  {"EURO", "rowmand", "greekc"},
        {"BOLD", "timesrb", "greekc"},
    };
    int failures = 0;
    for (const Entry& e : entries) {
        Face face, greek;
        if (!ReadFace(in + e.face + ".jhf", face) || !ReadFace(in + e.greek + ".jhf", greek)) {
            std::fprintf(stderr, "strokefont: cannot read %s%s.jhf\n", in.c_str(), e.face);
            ++failures;
            continue;
        }
        const Builder builder(face, greek);
        if (!WriteFont(out + e.name + ".chr", e.name, e.face, builder))
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}

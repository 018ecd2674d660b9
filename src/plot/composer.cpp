// The plot composer: frame, tick labels, ticks, grid, titles, exponent
// labels, free texts and every curve with its lines, points, symbols and
// error bars clipped at the frame, issued as the same sequence of primitive
// calls on whatever device it is given.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "model/config.h"
#include "plot/device.h"
#include "plot/settings.h"

// The nine symbols in symbol units, y downwards; shared by name with the
// graphic file.
const SymbolShape kSymbolShapes[9] = {
    {2, {{0, -40, 0, 40}, {-40, 0, 40, 0}}},
    {4, {{28, 28, 28, -28}, {28, -28, -28, -28}, {-28, -28, -28, 28}, {-28, 28, 28, 28}}},
    {4, {{0, 40, 40, 0}, {40, 0, 0, -40}, {0, -40, -40, 0}, {-40, 0, 0, 40}}},
    {3, {{40, 0, -21, -34}, {-21, -34, -21, 34}, {-21, 34, 40, 0}}},
    {3, {{21, 34, 21, -34}, {21, -34, -40, 0}, {-40, 0, 21, 34}}},
    {3, {{0, 40, 34, -21}, {34, -21, -34, -21}, {-34, -21, 0, 40}}},
    {3, {{34, 21, 0, -40}, {0, -40, -34, 21}, {-34, 21, 34, 21}}},
    {3, {{-40, 0, 40, 0}, {-21, -34, 21, 34}, {-21, 34, 21, -34}}},
    {2, {{-28, -28, 28, 28}, {-28, 28, 28, -28}}},
};

LineDashes::LineDashes(uint8_t pattern, float frameHeight) : unit_(frameHeight / 100.0f)
{
    switch (static_cast<LinePattern>(pattern)) {
    case LinePattern::Dashed: count_ = 2, lengths_ = {3.0f, 2.0f}; break;
    case LinePattern::Dotted: count_ = 2, lengths_ = {0.4f, 1.6f}; break;
    case LinePattern::DashDot: count_ = 4, lengths_ = {3.0f, 1.5f, 0.4f, 1.5f}; break;
    default: break;
    }
    Restart();
}

void LineDashes::Restart()
{
    index_ = 0;
    left_ = lengths_[0] * unit_;
}

void LineDashes::Segment(float x1, float y1, float x2, float y2,
                         const std::function<void(float, float, float, float)>& draw)
{
    const float length = std::hypot(x2 - x1, y2 - y1);
    // A frame so flat that a segment would be more than a million dashes
    // (a page of odd proportions) has no pattern to see, and the float
    // position along the segment would no longer move: drawn solid.
    const bool fine = count_ > 0 && unit_ > 0.0f && std::isfinite(length) && length * 1e-6f < 0.4f * unit_;
    if (!fine) {
        draw(x1, y1, x2, y2);
        return;
    }
    float done = 0.0f;
    while (done < length) {
        const float step = std::min(left_, length - done);
        if (index_ % 2 == 0) {
            const float a = done / length, b = (done + step) / length;
            draw(x1 + (x2 - x1) * a, y1 + (y2 - y1) * a, x1 + (x2 - x1) * b, y1 + (y2 - y1) * b);
        }
        done += step;
        left_ -= step;
        if (left_ <= 0.0f) {
            index_ = (index_ + 1) % count_;
            left_ = lengths_[static_cast<size_t>(index_)] * unit_;
        }
    }
}

namespace {

constexpr int32_t kSymbolDivisor = 10000;
constexpr int32_t kCapHalfLength = 35;

int CurveColour(const Scene& scene, int k) { return scene.colours[ColCurve1 + (k - 1) % 7]; }

float TickValue(const AxisTicks& t, int i)
{
    return static_cast<float>(t.firstTick + static_cast<long double>(i) * kTickSteps[t.stepIndex]);
}

// Where a value of the axis lies along it, in device units.
float Place(const PlotFrame& f, const AxisSettings& a, Axis which, float v)
{
    return which == Axis::X ? MapX(f, a, v) : MapY(f, a, v);
}

// The part of the segment inside the frame (Liang-Barsky); false when none
// is. A segment wholly inside comes back untouched, so what the frame does
// not cut is drawn exactly as mapped.
bool ClipToFrame(const PlotFrame& frame, float& x1, float& y1, float& x2, float& y2)
{
    // A millionth of the frame's size of slack: a bar's end at the axis
    // limit, mapped with rounding, lies on the frame edge, not beyond it.
    const float slack = 1e-6f * (std::fabs(frame.right - frame.left) + std::fabs(frame.bottom - frame.top));
    PlotFrame f = frame;
    f.left -= slack;
    f.right += slack;
    f.top -= slack;
    f.bottom += slack;
    auto inside = [&](float x, float y) { return f.left <= x && x <= f.right && f.top <= y && y <= f.bottom; };
    if (inside(x1, y1) && inside(x2, y2))
        return true;
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return false;
    const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {static_cast<double>(x1) - f.left, static_cast<double>(f.right) - x1,
                         static_cast<double>(y1) - f.top, static_cast<double>(f.bottom) - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            if (t > t1)
                return false;
            if (t > t0)
                t0 = t;
        } else {
            if (t < t0)
                return false;
            if (t < t1)
                t1 = t;
        }
    }
    const double ax = x1, ay = y1;
    if (t1 < 1.0) {
        x2 = static_cast<float>(ax + t1 * dx);
        y2 = static_cast<float>(ay + t1 * dy);
    }
    if (t0 > 0.0) {
        x1 = static_cast<float>(ax + t0 * dx);
        y1 = static_cast<float>(ay + t0 * dy);
    }
    return true;
}

// A line of a curve: only its part inside the frame is drawn.
void FrameLine(PlotDevice& device, const PlotFrame& f, float x1, float y1, float x2, float y2)
{
    if (ClipToFrame(f, x1, y1, x2, y2))
        device.Line(x1, y1, x2, y2);
}

// A patterned line of a curve: each segment clipped at the frame, then
// cut into the pattern's dashes.
class DashWalker {
public:
    DashWalker(PlotDevice& device, const PlotFrame& f, uint8_t pattern)
        : device_(device), frame_(f), dashes_(pattern, f.bottom - f.top)
    {}

    void Restart() { dashes_.Restart(); }

    void Segment(float x1, float y1, float x2, float y2)
    {
        if (ClipToFrame(frame_, x1, y1, x2, y2))
            dashes_.Segment(x1, y1, x2, y2, [this](float a, float b, float c, float d) { device_.Line(a, b, c, d); });
    }

private:
    PlotDevice& device_;
    const PlotFrame& frame_;
    LineDashes dashes_;
};

// "X10^3" as the two parts a device may set apart: "x10" and "3"; false
// for any other label ("Log10").
bool SplitPower(const std::string& label, std::string& exponent)
{
    const std::string prefix = "X10^";
    if (label.size() <= prefix.size() || label.compare(0, prefix.size(), prefix) != 0)
        return false;
    exponent = label.substr(prefix.size());
    return true;
}

// The exponent label as one text: TeX math on a device whose texts are TeX.
std::string ExponentText(PlotDevice& device, const std::string& label)
{
    std::string exponent;
    if (device.ExponentStyle() == ExponentForm::TeX && SplitPower(label, exponent))
        return "$\\times10^{" + exponent + "}$";
    return label;
}

// The exponent's size and its raise, in parts of the label's size.
constexpr float kExponentSize = 0.7f;
constexpr float kExponentRaise = 0.45f;

// The length of an axis's exponent label along its direction, as
// ExponentLabel sets it; 0 for none.
float ExponentLength(PlotDevice& device, const std::string& label, int font, int direction, float size)
{
    if (label.empty())
        return 0.0f;
    std::string exponent;
    const ExponentForm form = device.ExponentStyle();
    device.SetTextStyle(font, direction, size);
    if (form == ExponentForm::Raised && SplitPower(label, exponent)) {
        const float mantissa = device.TextWidth("x10");
        device.SetTextStyle(font, direction, kExponentSize * size);
        return mantissa + device.TextWidth(exponent);
    }
    if (form == ExponentForm::TeX && SplitPower(label, exponent))
        return device.TextWidth(ExponentText(device, label));
    return device.TextWidth(label);
}

// One axis's exponent label at (x, y): the X axis's hanging from y to the
// right of x, the Y axis's upwards from y, left of x.
void ExponentLabel(PlotDevice& device, const std::string& label, float x, float y, int font, int direction, float size)
{
    std::string exponent;
    const ExponentForm form = device.ExponentStyle();
    device.SetTextStyle(font, direction, size);
    if (direction == 1)
        device.SetTextJustify(2, 0);
    else
        device.SetTextJustify(0, 2);
    if (form == ExponentForm::Raised && SplitPower(label, exponent)) {
        const float h = device.TextHeight("()");
        const float w = device.TextWidth("x10");
        device.OutTextXY(x, y, "x10");
        device.SetTextStyle(font, direction, kExponentSize * size);
        // The exponent's base line lies kExponentRaise label heights above
        // the label's.
        if (direction == 1)
            device.OutTextXY(x - kExponentRaise * h, y - w, exponent);
        else
            device.OutTextXY(x + w, y + (1.0f - kExponentRaise - kExponentSize) * h, exponent);
        return;
    }
    device.OutTextXY(x, y, ExponentText(device, label));
}

// The size a text is set in so that it is at most length long, down to the
// device's smallest size; a text still too long there loses its last
// characters (not on a device whose texts are markup: a cut could break
// it). The size comes back and the text is cut in place.
float FitText(PlotDevice& device, std::string& text, float length, int font, int direction, float size)
{
    device.SetTextStyle(font, direction, size);
    float width = device.TextWidth(text);
    if (width <= length || text.empty())
        return size;
    const float smallest = std::min(size, device.SmallestTextSize());
    float s = size;
    while (width > length && s > smallest) {
        // Widths grow with the size; a step of at least 5 % ends the search
        // on devices whose sizes come in whole units.
        s = std::max(smallest, std::min(0.95f * s, 0.999f * s * length / width));
        device.SetTextStyle(font, direction, s);
        width = device.TextWidth(text);
    }
    while (width > length && !text.empty() && !device.TextIsMarkup()) {
        text.pop_back();
        width = device.TextWidth(text);
    }
    return s;
}

// The room a free text has from its place to the page edge along its
// direction, with its justification.
float FreeTextRoom(const FreeText& t, float x, float y, float maxX, float maxY)
{
    if (t.direction == 1) {
        // Vertical texts run upwards: bottom-justified ones above y, top-
        // justified ones below it.
        if (t.vJustify == 1)
            return 2.0f * std::min(y, maxY - y);
        return t.vJustify == 2 ? maxY - y : y;
    }
    if (t.hJustify == 1)
        return 2.0f * std::min(x, maxX - x);
    return t.hJustify == 2 ? x : maxX - x;
}

// The labels of an axis: centred below the X ticks, right-aligned left of the Y ticks.
void TickLabels(PlotDevice& device, const PlotFrame& f, const AxisSettings& a, Axis which)
{
    const AxisTicks& t = a.ticks;
    if (which == Axis::X)
        device.SetTextJustify(1, 2);
    else
        device.SetTextJustify(2, 1);
    for (int i = 1; i <= t.tickCount; ++i) {
        const float v = TickValue(t, i - 1);
        if (!OnAxis(a, v))
            continue;
        const float p = Place(f, a, which, v);
        if (which == Axis::X)
            device.OutTextXY(p, f.bottom + 1.3f * f.H, TickLabel(v, t.decimals));
        else
            device.OutTextXY(f.left - 1.3f * f.W, p, TickLabel(v, t.decimals));
    }
}

// A line across the whole frame at every tick of the axis.
void GridLines(PlotDevice& device, const PlotFrame& f, const AxisSettings& a, Axis which)
{
    for (int i = 0; i < a.ticks.tickCount; ++i) {
        const float v = TickValue(a.ticks, i);
        if (!OnAxis(a, v))
            continue;
        const float p = Place(f, a, which, v);
        if (which == Axis::X)
            device.Line(p, f.bottom, p, f.top);
        else
            device.Line(f.left, p, f.right, p);
    }
}

// A tick outwards from the frame edge of the axis: length text heights
// below the X axis, text widths left of the Y axis.
void Tick(PlotDevice& device, const PlotFrame& f, Axis which, float p, float length)
{
    if (which == Axis::X)
        device.Line(p, f.bottom, p, f.bottom + length * f.H);
    else
        device.Line(f.left - length * f.W, p, f.left, p);
}

// The ticks of an axis; on a log axis also the minor ticks at log10(2..9)
// in every decade, one decade beyond each end.
void Ticks(PlotDevice& device, const PlotFrame& f, const AxisSettings& a, Axis which)
{
    const AxisTicks& t = a.ticks;
    for (int i = 0; i < t.tickCount; ++i)
        if (OnAxis(a, TickValue(t, i)))
            Tick(device, f, which, Place(f, a, which, TickValue(t, i)), 0.8f);
    if (!a.log)
        return;
    for (int i = 0; i <= t.tickCount; ++i)
        for (int k = 2; k <= 9; ++k) {
            const float v = static_cast<float>(TickValue(t, i - 1) + Log10(k));
            if (a.min <= v && v <= a.max)
                Tick(device, f, which, Place(f, a, which, v), 0.6f);
        }
}

// The tick labels, the frame, the grid and the ticks of both axes.
void DrawAxes(PlotDevice& device, const Scene& scene, const PlotFrame& f, int font, float size)
{
    const PlotSettings& p = scene.plot;
    device.SetColor(scene.colours[ColText]);
    device.SetTextStyle(font, 0, size);
    for (Axis which : kAxes)
        TickLabels(device, f, AxisOf(p, which), which);

    device.SetColor(scene.colours[ColFrame]);
    device.Rectangle(f.left, f.top, f.right, f.bottom);

    if (p.grid) {
        device.SetWriteMode(0);
        device.SetColor(scene.colours[ColFrame]);
        for (Axis which : kAxes)
            GridLines(device, f, AxisOf(p, which), which);
    }

    for (Axis which : kAxes)
        Ticks(device, f, AxisOf(p, which), which);
}

} // namespace

Scene CurrentScene() { return Scene{plot, curveTable, config.colours}; }

bool OnAxis(const AxisSettings& a, float v)
{
    const double low = std::min(a.min, a.max), high = std::max(a.min, a.max);
    const double limit = std::max(std::fabs(low), std::fabs(high));
    // A thousandth of the axis, and at least two steps of the float grid at
    // its limits, for the rounding of a tick that is meant to lie on a limit.
    const double grid = 2.0 * (std::nextafter(static_cast<float>(limit), INFINITY) - static_cast<float>(limit));
    const double slack = std::max(1e-3 * (high - low), grid);
    return low - slack <= v && v <= high + slack;
}

float MapX(const PlotFrame& frame, const AxisSettings& x, float v)
{
    return static_cast<float>(frame.left + (v - x.min) * (frame.right - frame.left) / (x.max - x.min));
}

float MapY(const PlotFrame& frame, const AxisSettings& y, float v)
{
    return static_cast<float>(frame.bottom - (v - y.min) * (frame.bottom - frame.top) / (y.max - y.min));
}

namespace {

// The Y title, the X title and the caption, each set smaller where it does
// not fit its place: the Y title along the frame above the Y exponent label,
// the X title left of the frame's right edge up to the X exponent label, the
// caption over the frame's width.
//
// A device that sets every text horizontally puts a Y title too long for
// its strip on the line above the frame's top-left corner; the Y exponent
// label cannot stand in the strip either (across it, it would run into the
// Y tick labels) and follows the title on that line. A caption that would
// run into that line goes a line higher.
void Titles(PlotDevice& device, const Scene& scene, const PlotFrame& f, int font, float size)
{
    const PlotSettings& p = scene.plot;
    device.SetFillStyle(1, scene.colours[ColBackground]);
    device.Bar(0.0f, f.top, 1.2f * f.H, f.bottom);
    device.Bar(f.left, f.bottom + 3.1f * f.H, f.right, f.bottom + 4.1f * f.H);
    device.Bar(f.left, f.top - 1.4f * f.H, f.right, f.top - 0.4f * f.H);
    device.SetColor(scene.colours[ColText]);
    const float yExponent = ExponentLength(device, p.y.exponentLabel, font, 1, size);
    const float xExponent = ExponentLength(device, p.x.exponentLabel, font, 0, size);
    std::string text = p.y.text.Str();
    // The Y exponent label shares the title's strip, but not on a device
    // that turns texts, where it follows the title.
    const bool turns = device.TurnsVerticalTexts();
    const float yTitleRoom = f.bottom - f.top - (yExponent > 0.0f && !turns ? yExponent + f.W : 0.0f);
    float s = FitText(device, text, yTitleRoom, font, 1, size);
    device.SetTextStyle(font, 1, s);
    device.SetTextJustify(2, 2);
    // On a device that turns texts: how far the line above the frame is
    // taken from the left edge, and that line's base line, half a label
    // height above the frame, clear of the top Y tick label.
    const float lineBase = f.top - 0.5f * f.H;
    float lineEnd = 0.0f;
    float anchor = f.top;
    if (turns && device.TextWidth(text) > 1.2f * f.H) {
        // The device sets the title half its own height above its anchor:
        // one set smaller stands on the same line as one of full size.
        lineEnd = device.TextWidth(text);
        anchor = f.top - 0.5f * (f.H - device.TextHeight(text));
    }
    device.OutTextXY(1.2f * f.H, anchor, text);
    if (turns && !p.y.exponentLabel.empty()) {
        const float x = lineEnd > 0.0f ? lineEnd + f.W : 0.0f;
        const std::string label = ExponentText(device, p.y.exponentLabel);
        device.SetTextStyle(font, 0, size);
        device.SetTextJustify(0, 0);
        device.OutTextXY(x, lineBase, label);
        lineEnd = x + device.TextWidth(label);
    }
    text = p.x.text.Str();
    s = FitText(device, text, f.right - (xExponent > 0.0f ? f.left + xExponent + f.W : 0.0f), font, 0, size);
    device.SetTextStyle(font, 0, s);
    device.SetTextJustify(2, 2);
    device.OutTextXY(f.right, f.bottom + 3.1f * f.H, text);
    text = p.caption.Str();
    s = FitText(device, text, f.right - f.left, font, 0, size);
    if (s != size)
        device.SetTextStyle(font, 0, s);
    float captionBase = f.top - 0.4f * f.H;
    // A line of TeX is 1.2 times its size, 1.6 text heights, from the next.
    if (lineEnd > 0.0f && (f.left + f.right - device.TextWidth(text)) / 2.0f < lineEnd + f.W)
        captionBase = lineBase - 1.6f * f.H;
    device.SetTextJustify(1, 0);
    device.OutTextXY((f.left + f.right) / 2.0f, captionBase, text);
}

// The exponent labels of both axes: the Y axis's upwards from the frame's
// bottom in the Y title's strip, the X axis's at the frame's left edge on
// the X title's line.
void ExponentLabels(PlotDevice& device, const Scene& scene, const PlotFrame& f, int font, float size)
{
    const std::string& y = scene.plot.y.exponentLabel;
    const std::string& x = scene.plot.x.exponentLabel;
    device.SetColor(scene.colours[ColText]);
    // A device that turns texts has the Y label on the titles' line.
    if (!y.empty() && !device.TurnsVerticalTexts())
        ExponentLabel(device, y, 1.2f * f.H, f.bottom, font, 1, size);
    if (!x.empty()) {
        ExponentLabel(device, x, f.left, f.bottom + 3.1f * f.H, font, 0, size);
        return;
    }
    // The text state the labels leave, drawn or not (later screen texts
    // start from it).
    device.SetTextStyle(font, 0, size);
    device.SetTextJustify(0, 2);
}

} // namespace

namespace {

// The rows of the key: each shown curve with the name of its file, the
// curve number added where a file gives more than one shown curve.
std::vector<std::pair<int, std::string>> LegendRows(const CurveTable& t)
{
    std::vector<std::pair<int, std::string>> rows;
    for (int k = 1; k <= t.curveCount; ++k) {
        const Curve& c = t[k];
        if (!c.shown)
            continue;
        std::string name = c.nameNumber >= 1 && c.nameNumber <= t.nameCount ? t.names[c.nameNumber] : "";
        bool shared = false;
        for (int j = 1; j <= t.curveCount; ++j)
            shared = shared || (j != k && t[j].shown && t[j].nameNumber == c.nameNumber);
        if (name.empty())
            name.assign("Kurve ").append(std::to_string(k));
        else if (shared)
            name.append(" ").append(std::to_string(k));
        rows.emplace_back(k, name);
    }
    return rows;
}

// The key's metrics: padding, the length of a sample, the space between a
// sample and its name, the row pitch. A letter fills most of the text
// height on the stroke-font devices, so rows are half a letter apart and
// the name a letter's width from its sample, or they would touch in print.
struct LegendMetrics {
    float pad, sample, gap, rowHeight;
};
LegendMetrics MetricsOf(const PlotFrame& f) { return {f.W * 0.5f, f.W * 3.0f, f.W, f.H * 1.5f}; }

// The size of the key of these rows in the legend's text style (which it
// leaves set).
std::pair<float, float> LegendSize(PlotDevice& device, const std::vector<std::pair<int, std::string>>& rows,
                                   const PlotFrame& f, int font, float size)
{
    device.SetTextStyle(font, 0, size);
    device.SetTextJustify(0, 1);
    float widest = 0.0f;
    for (const auto& row : rows)
        widest = std::max(widest, device.TextWidth(row.second));
    const LegendMetrics m = MetricsOf(f);
    return {m.pad + m.sample + m.gap + widest + m.pad, m.pad + m.rowHeight * static_cast<float>(rows.size()) + m.pad};
}

// A framed box with one row per curve, its sample (a stretch of its line in
// its pattern, its symbol, or a point) in the curve's colour and its name,
// the box's top-left corner at x1, y1.
void DrawLegendBox(PlotDevice& device, const Scene& scene, const PlotFrame& f,
                   const std::vector<std::pair<int, std::string>>& rows, float x1, float y1, float width, float height)
{
    const CurveTable& t = scene.curves;
    const LegendMetrics m = MetricsOf(f);
    // The screen clears the box, so that no curve runs through the key;
    // the output devices start blank and draw over nothing but lines.
    device.SetFillStyle(1, scene.colours[ColBackground]);
    device.Bar(x1, y1, x1 + width, y1 + height);
    device.SetColor(scene.colours[ColFrame]);
    device.Rectangle(x1, y1, x1 + width, y1 + height);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int k = rows[i].first;
        const Curve& c = t[k];
        const float y = y1 + m.pad + m.rowHeight * (static_cast<float>(i) + 0.5f);
        const float sx = x1 + m.pad;
        device.SetColor(CurveColour(scene, k));
        switch (static_cast<CurveStyle>(c.style)) {
        case CurveStyle::Line: {
            // The sample is cut at a frame of the plot's height around it,
            // not at the plot's frame: a key dragged beside the frame keeps
            // its lines, and the dashes keep the plot's lengths.
            PlotFrame around = f;
            around.left = std::min(f.left, sx);
            around.right = std::max(f.right, sx + m.sample);
            around.top = y - (f.bottom - f.top) / 2.0f;
            around.bottom = around.top + (f.bottom - f.top);
            DashWalker dashes(device, around, c.pattern);
            dashes.Segment(sx, y, sx + m.sample, y);
            break;
        }
        case CurveStyle::Points: device.PutPixel(sx + m.sample * 0.5f, y, device.GetColor()); break;
        case CurveStyle::Symbols: {
            const SymbolShape& shape = kSymbolShapes[c.symbol < 9 ? c.symbol : 0];
            const float d = static_cast<float>(c.symbolSize) * (f.bottom - f.top) / kSymbolDivisor;
            for (int j = 0; j < shape.count; ++j) {
                const SymbolSegment& g = shape.segments[j];
                const float cx = sx + m.sample * 0.5f;
                device.Line(cx + d * g.x1, y + d * g.y1, cx + d * g.x2, y + d * g.y2);
            }
            break;
        }
        default: break;
        }
        device.SetColor(scene.colours[ColText]);
        device.OutTextXY(sx + m.sample + m.gap, y, rows[i].second);
    }
}

// A dragged key's place: its corner where it was dragged to, moved back
// onto the page where the page is smaller than the screen it was placed on
// (the left and top edges win over the right and bottom ones).
float FreeLegendPlace(float low, float high, float fraction, float extent, float page)
{
    float v = std::isfinite(fraction) ? low + (high - low) * fraction : low;
    v = std::min(v, page - extent);
    return std::max(v, 0.0f);
}

// Where the plot puts a key of this size: in a corner of the frame, or
// where it was dragged to.
void PlaceBox(LegendBox& box, const Scene& scene, const PlotFrame& f, float maxX, float maxY)
{
    const uint8_t where = scene.plot.legend;
    if (where == kLegendFree) {
        box.left = FreeLegendPlace(f.left, f.right, scene.plot.legendX, box.width, maxX);
        box.top = FreeLegendPlace(f.top, f.bottom, scene.plot.legendY, box.height, maxY);
        return;
    }
    const float pad = MetricsOf(f).pad;
    const bool right = where == 1 || where == 3, top = where == 1 || where == 2;
    box.left = right ? f.right - pad - box.width : f.left + pad;
    box.top = top ? f.top + pad : f.bottom - pad - box.height;
}

// The key at its place (x1, y1 given: there instead); the text state
// after it is the one the plot's texts start from.
LegendBox LegendAt(PlotDevice& device, const Scene& scene, const PlotFrame& f, int font, float size, const float* x1,
                   const float* y1, bool draw)
{
    LegendBox box;
    const auto rows = LegendRows(scene.curves);
    if (rows.empty())
        return box;
    const auto [width, height] = LegendSize(device, rows, f, font, size);
    box.shown = true;
    box.width = width;
    box.height = height;
    if (x1 != nullptr && y1 != nullptr) {
        box.left = *x1;
        box.top = *y1;
    } else {
        PlaceBox(box, scene, f, device.GetMaxX(), device.GetMaxY());
    }
    if (draw)
        DrawLegendBox(device, scene, f, rows, box.left, box.top, width, height);
    device.SetTextStyle(font, 0, size);
    device.SetTextJustify(0, 2);
    return box;
}

bool LegendShown(const Scene& scene) { return scene.plot.legend >= 1 && scene.plot.legend <= kLegendFree; }

} // namespace

LegendBox PlaceLegend(PlotDevice& device, const Scene& scene, const PlotFrame& f, int font, float size)
{
    if (!LegendShown(scene))
        return {};
    return LegendAt(device, scene, f, font, size, nullptr, nullptr, false);
}

LegendBox DrawLegendAt(PlotDevice& device, const Scene& scene, const PlotFrame& f, int font, float size, float x,
                       float y)
{
    return LegendAt(device, scene, f, font, size, &x, &y, true);
}

namespace {

// The key of the shown curves where the plot puts it.
void DrawLegend(PlotDevice& device, const Scene& scene, const PlotFrame& f, int font, float size)
{
    if (LegendShown(scene))
        LegendAt(device, scene, f, font, size, nullptr, nullptr, true);
}

} // namespace

void ComposeTitles(PlotDevice& device, const Scene& scene, const PlotFrame& f, int font, float size)
{
    Titles(device, scene, f, font, size);
    ExponentLabels(device, scene, f, font, size);
}

PlotFrame Compose(PlotDevice& device, const Scene& scene, int font, float size)
{
    const PlotSettings& p = scene.plot;
    device.SetTextStyle(font, 0, size);
    PlotFrame f;
    f.H = device.TextHeight("()");
    f.W = device.TextWidth("M");

    const AxisTicks& xt = p.x.ticks;
    const AxisTicks& yt = p.y.ticks;
    // The widest Y label decides the room left of the frame, the last X
    // label the room right of it; a tick off the axis has no label.
    float yLabels = 0.0f;
    for (int i = yt.tickCount - 1; i >= 0; --i)
        if (OnAxis(p.y, TickValue(yt, i)))
            yLabels = std::max(yLabels, device.TextWidth(TickLabel(TickValue(yt, i), yt.decimals)));
    int xLastTick = xt.tickCount - 1;
    while (xLastTick > 0 && !OnAxis(p.x, TickValue(xt, xLastTick)))
        --xLastTick;
    f.left = yLabels + 2.1f * f.W + 1.2f * f.H;
    const float pageRight = device.GetMaxX();
    const float xLast = device.TextWidth(TickLabel(TickValue(xt, xLastTick), xt.decimals));
    f.right = pageRight - xLast / 2.0f;
    f.top = p.caption.Empty() ? f.H / 2.0f : 1.7f * f.H;
    f.bottom = device.GetMaxY() - 4.6f * f.H;
    // A last tick a rounding beyond the axis's end would put its label's
    // end past the page: the frame's right edge comes in by that much (what
    // is less than a ten-thousandth of the frame is the float's noise).
    const float overflow = MapX(f, p.x, TickValue(xt, xLastTick)) + xLast / 2.0f - pageRight;
    if (overflow > 1e-4f * (f.right - f.left) && OnAxis(p.x, TickValue(xt, xLastTick)))
        f.right -= overflow;

    Titles(device, scene, f, font, size);

    device.SetColor(scene.colours[ColText]);
    const float maxX = device.GetMaxX(), maxY = device.GetMaxY();
    for (const FreeText& t : p.freeTexts) {
        const float x = f.left + (f.right - f.left) * t.relX;
        const float y = f.top + (f.bottom - f.top) * t.relY;
        std::string text = t.text.Str();
        const float s = FitText(device, text, FreeTextRoom(t, x, y, maxX, maxY), font, t.direction, size);
        device.SetTextStyle(font, t.direction, s);
        device.SetTextJustify(t.hJustify, t.vJustify);
        device.OutTextXY(x, y, text);
    }

    DrawAxes(device, scene, f, font, size);

    for (int k = 1; k <= scene.curves.curveCount; ++k)
        DrawCurve(device, scene, f, k);
    DrawLegend(device, scene, f, font, size);
    // Last, as the screen has always drawn them over the finished plot.
    ExponentLabels(device, scene, f, font, size);
    return f;
}

void DrawCurve(PlotDevice& device, const Scene& scene, const PlotFrame& f, int k)
{
    if (k < 1 || k > scene.curves.curveCount)
        return;
    const Curve& c = scene.curves[k];
    if (!c.shown)
        return;
    const AxisSettings& xAxis = scene.plot.x;
    const AxisSettings& yAxis = scene.plot.y;
    auto mapX = [&](float v) { return MapX(f, xAxis, v); };
    auto mapY = [&](float v) { return MapY(f, yAxis, v); };
    device.SetColor(CurveColour(scene, k));
    device.SetWriteMode(0);

    const float d = static_cast<float>(c.symbolSize) * (f.bottom - f.top) / kSymbolDivisor;
    const float cap = kCapHalfLength * d;
    const bool snap = d > 0.025f;

    // The window as the arrays can serve it: a slot left with 0..0 or a
    // window beyond the points draws nothing.
    int n = c.count;
    if (static_cast<int>(c.x.size()) - 1 < n)
        n = static_cast<int>(c.x.size()) - 1;
    if (static_cast<int>(c.y.size()) - 1 < n)
        n = static_cast<int>(c.y.size()) - 1;
    const int first = c.first < 1 ? 1 : c.first;
    const int last = c.last > n ? n : c.last;
    if (first > last)
        return;

    // Y decides whether a point is drawn; a point whose X is not a number
    // has no place either (it can only come from a damaged file).
    auto inRange = [&](int i) { return yAxis.min <= c.y[i] && c.y[i] <= yAxis.max && std::isfinite(c.x[i]); };
    auto line = [&](float x1, float y1, float x2, float y2) { FrameLine(device, f, x1, y1, x2, y2); };

    switch (static_cast<CurveStyle>(c.style)) {
    case CurveStyle::Line: {
        // The lines run to the frame: from the last point before the X window
        // to the first one after it, each clipped at the frame. Each point is
        // mapped once and carried to the next segment.
        const int from = first > 1 ? first - 1 : first;
        const int to = last < n ? last + 1 : last;
        auto finite = [&](int i) { return std::isfinite(c.x[i]) && std::isfinite(c.y[i]); };
        bool previousOk = finite(from);
        float px = previousOk ? mapX(c.x[from]) : 0.0f;
        float py = previousOk ? mapY(c.y[from]) : 0.0f;
        DashWalker dashes(device, f, c.pattern);
        const bool solid = LineDashes(c.pattern, f.bottom - f.top).Solid();
        for (int i = from; i < to; ++i) {
            const bool nextOk = finite(i + 1);
            float nx = 0.0f, ny = 0.0f;
            if (nextOk) {
                nx = mapX(c.x[i + 1]);
                ny = mapY(c.y[i + 1]);
                if (previousOk && solid)
                    line(px, py, nx, ny);
                else if (previousOk)
                    dashes.Segment(px, py, nx, ny);
            } else {
                dashes.Restart();
            }
            previousOk = nextOk;
            px = nx;
            py = ny;
        }
        break;
    }
    case CurveStyle::Points:
        for (int i = first; i <= last; ++i)
            if (inRange(i)) {
                const float x = mapX(c.x[i]);
                if (f.left <= x && x <= f.right)
                    device.PutPixel(x, mapY(c.y[i]), device.GetColor());
            }
        break;
    case CurveStyle::Symbols: {
        const SymbolShape& s = kSymbolShapes[c.symbol < 9 ? c.symbol : 0];
        for (int i = first; i <= last; ++i) {
            if (!inRange(i))
                continue;
            float px = mapX(c.x[i]);
            float py = mapY(c.y[i]);
            if (snap) {
                px = std::round(px);
                py = std::round(py);
            }
            for (int j = 0; j < s.count; ++j) {
                const SymbolSegment& g = s.segments[j];
                line(px + d * g.x1, py + d * g.y1, px + d * g.x2, py + d * g.y2);
            }
        }
        break;
    }
    default: break;
    }

    // A bar without a lower end (a log axis and an error as large as the
    // value) runs to the frame edge and has no cap there.
    const int step = c.errorBarStep;
    auto barAt = [&](int i) { return step > 0 ? i % step == 0 : true; };
    const int nx = static_cast<int>(c.xError.size()) - 1;
    if (c.hasXError && c.showXError) {
        for (int i = first; i <= last && i <= nx; ++i) {
            if (!barAt(i) || !inRange(i))
                continue;
            float lower = 0.0f, upper = 0.0f;
            const bool lowerEnd = ErrorBarEnds(xAxis, c.x[i], c.xError[i], lower, upper);
            const float xl = lowerEnd ? mapX(lower) : f.left;
            const float xr = mapX(upper);
            const float y = mapY(c.y[i]);
            line(xl, y, xr, y);
            if (lowerEnd)
                line(xl, y - cap, xl, y + cap);
            line(xr, y - cap, xr, y + cap);
        }
    }
    const int ny = static_cast<int>(c.yError.size()) - 1;
    if (c.hasYError && c.showYError) {
        for (int i = first; i <= last && i <= ny; ++i) {
            if (!barAt(i) || !inRange(i))
                continue;
            float lower = 0.0f, upper = 0.0f;
            const bool lowerEnd = ErrorBarEnds(yAxis, c.y[i], c.yError[i], lower, upper);
            const float x = mapX(c.x[i]);
            const float yh = mapY(upper);
            const float yl = lowerEnd ? mapY(lower) : f.bottom;
            line(x, yh, x, yl);
            line(x - cap, yh, x + cap, yh);
            if (lowerEnd)
                line(x - cap, yl, x + cap, yl);
        }
    }
}

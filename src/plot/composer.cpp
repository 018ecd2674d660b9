// The plot composer: frame, tick labels, ticks, grid, titles, free texts and
// every curve with its lines, points, symbols and error bars, issued as the
// same sequence of primitive calls on whatever device it is given.
#include <cmath>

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
        const float p = Place(f, a, which, TickValue(a.ticks, i));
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

float MapX(const PlotFrame& frame, const AxisSettings& x, float v)
{
    return static_cast<float>(frame.left +
                              (v - x.min) * (frame.right - frame.left) / (x.max - x.min));
}

float MapY(const PlotFrame& frame, const AxisSettings& y, float v)
{
    return static_cast<float>(frame.bottom -
                              (v - y.min) * (frame.bottom - frame.top) / (y.max - y.min));
}

void ComposeTitles(PlotDevice& device, const Scene& scene, const PlotFrame& f, int font, float size)
{
    device.SetFillStyle(1, scene.colours[ColBackground]);
    device.Bar(0.0f, f.top, 1.2f * f.H, f.bottom);
    device.Bar(f.left, f.bottom + 3.1f * f.H, f.right, f.bottom + 4.1f * f.H);
    device.Bar(f.left, f.top - 1.4f * f.H, f.right, f.top - 0.4f * f.H);
    device.SetColor(scene.colours[ColText]);
    device.SetTextStyle(font, 1, size);
    device.SetTextJustify(2, 2);
    device.OutTextXY(1.2f * f.H, f.top, scene.plot.y.text.Str());
    device.SetTextStyle(font, 0, size);
    device.SetTextJustify(2, 2);
    device.OutTextXY(f.right, f.bottom + 3.1f * f.H, scene.plot.x.text.Str());
    device.SetTextJustify(1, 0);
    device.OutTextXY((f.left + f.right) / 2.0f, f.top - 0.4f * f.H, scene.plot.caption.Str());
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
    const std::string yTop = TickLabel(TickValue(yt, yt.tickCount - 1), yt.decimals);
    const std::string xLast = TickLabel(TickValue(xt, xt.tickCount - 1), xt.decimals);
    f.left = device.TextWidth(yTop) + 2.1f * f.W + 1.2f * f.H;
    f.right = device.GetMaxX() - device.TextWidth(xLast) / 2.0f;
    f.top = p.caption.Empty() ? f.H / 2.0f : 1.7f * f.H;
    f.bottom = device.GetMaxY() - 4.6f * f.H;

    ComposeTitles(device, scene, f, font, size);

    device.SetColor(scene.colours[ColText]);
    for (const FreeText& t : p.freeTexts) {
        device.SetTextStyle(font, t.direction, size);
        device.SetTextJustify(t.hJustify, t.vJustify);
        device.OutTextXY(f.left + (f.right - f.left) * t.relX, f.top + (f.bottom - f.top) * t.relY,
                         t.text.Str());
    }

    DrawAxes(device, scene, f, font, size);

    for (int k = 1; k <= scene.curves.curveCount; ++k)
        DrawCurve(device, scene, f, k);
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
    auto inRange = [&](int i) {
        return yAxis.min <= c.y[i] && c.y[i] <= yAxis.max && std::isfinite(c.x[i]);
    };

    switch (static_cast<CurveStyle>(c.style)) {
    case CurveStyle::Line: {
        // Each point is mapped once and carried to the next segment.
        bool previousIn = inRange(first);
        float px = previousIn ? mapX(c.x[first]) : 0.0f;
        float py = previousIn ? mapY(c.y[first]) : 0.0f;
        for (int i = first; i < last; ++i) {
            const bool nextIn = inRange(i + 1);
            float nx = 0.0f, ny = 0.0f;
            if (nextIn) {
                nx = mapX(c.x[i + 1]);
                ny = mapY(c.y[i + 1]);
                if (previousIn)
                    device.Line(px, py, nx, ny);
            }
            previousIn = nextIn;
            px = nx;
            py = ny;
        }
        break;
    }
    case CurveStyle::Points:
        for (int i = first; i <= last; ++i)
            if (inRange(i))
                device.PutPixel(mapX(c.x[i]), mapY(c.y[i]), device.GetColor());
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
                device.Line(px + d * g.x1, py + d * g.y1, px + d * g.x2, py + d * g.y2);
            }
        }
        break;
    }
    default:
        break;
    }

    const int step = c.errorBarStep;
    auto barAt = [&](int i) { return step > 0 ? i % step == 0 : true; };
    const int nx = static_cast<int>(c.xError.size()) - 1;
    if (c.hasXError && c.showXError) {
        for (int i = first; i <= last && i <= nx; ++i) {
            if (!barAt(i) || !inRange(i))
                continue;
            const float xl = mapX(c.x[i] - c.xError[i]);
            const float xr = mapX(c.x[i] + c.xError[i]);
            const float y = mapY(c.y[i]);
            device.Line(xl, y, xr, y);
            device.Line(xl, y - cap, xl, y + cap);
            device.Line(xr, y - cap, xr, y + cap);
        }
    }
    const int ny = static_cast<int>(c.yError.size()) - 1;
    if (c.hasYError && c.showYError) {
        for (int i = first; i <= last && i <= ny; ++i) {
            if (!barAt(i) || !inRange(i))
                continue;
            const float x = mapX(c.x[i]);
            const float yh = mapY(c.y[i] + c.yError[i]);
            const float yl = mapY(c.y[i] - c.yError[i]);
            device.Line(x, yh, x, yl);
            device.Line(x - cap, yh, x + cap, yh);
            device.Line(x - cap, yl, x + cap, yl);
        }
    }
}

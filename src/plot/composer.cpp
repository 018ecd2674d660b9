// The plot composer: frame, tick labels, ticks, grid, titles, free texts and
// every curve with its lines, points, symbols and error bars, issued as the
// same sequence of primitive calls on whatever device it is given.
#include <cmath>

#include "model/config.h"
#include "model/curves.h"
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

int Colour(int index) { return config.colours[index]; }

int CurveColour(int k) { return config.colours[ColCurve1 + (k - 1) % 7]; }

float TickValue(const AxisTicks& t, int i)
{
    return static_cast<float>(t.firstTick + static_cast<long double>(i) * kTickSteps[t.stepIndex]);
}

// The tick labels, ticks and grid of both axes.
void DrawAxes(PlotDevice& device, int font, float size)
{
    const PlotFrame& f = device.frame;
    const AxisTicks& xt = plot.x.ticks;
    const AxisTicks& yt = plot.y.ticks;

    device.SetColor(Colour(ColText));
    device.SetTextStyle(font, 0, size);
    device.SetTextJustify(1, 2);
    for (int i = 1; i <= xt.tickCount; ++i) {
        const float v = TickValue(xt, i - 1);
        device.OutTextXY(MapX(f, v), f.bottom + 1.3f * f.H, TickLabel(v, xt.decimals));
    }
    device.SetTextJustify(2, 1);
    for (int i = 1; i <= yt.tickCount; ++i) {
        const float v = TickValue(yt, i - 1);
        device.OutTextXY(f.left - 1.3f * f.W, MapY(f, v), TickLabel(v, yt.decimals));
    }

    device.SetColor(Colour(ColFrame));
    device.Rectangle(f.left, f.top, f.right, f.bottom);

    if (plot.grid) {
        device.SetWriteMode(0);
        device.SetColor(Colour(ColFrame));
        for (int i = 0; i < xt.tickCount; ++i) {
            const float x = MapX(f, TickValue(xt, i));
            device.Line(x, f.bottom, x, f.top);
        }
        for (int i = 0; i < yt.tickCount; ++i) {
            const float y = MapY(f, TickValue(yt, i));
            device.Line(f.left, y, f.right, y);
        }
    }

    for (int i = 0; i < xt.tickCount; ++i) {
        const float x = MapX(f, TickValue(xt, i));
        device.Line(x, f.bottom, x, f.bottom + 0.8f * f.H);
    }
    // Minor ticks at log10(2..9) in every decade, one decade beyond each end.
    if (plot.x.log) {
        for (int i = 0; i <= xt.tickCount; ++i)
            for (int k = 2; k <= 9; ++k) {
                const float v = static_cast<float>(TickValue(xt, i - 1) + Log10(k));
                if (plot.x.min <= v && v <= plot.x.max)
                    device.Line(MapX(f, v), f.bottom, MapX(f, v), f.bottom + 0.6f * f.H);
            }
    }
    for (int i = 0; i < yt.tickCount; ++i) {
        const float y = MapY(f, TickValue(yt, i));
        device.Line(f.left - 0.8f * f.W, y, f.left, y);
    }
    if (plot.y.log) {
        for (int i = 0; i <= yt.tickCount; ++i)
            for (int k = 2; k <= 9; ++k) {
                const float v = static_cast<float>(TickValue(yt, i - 1) + Log10(k));
                if (plot.y.min <= v && v <= plot.y.max)
                    device.Line(f.left - 0.6f * f.W, MapY(f, v), f.left, MapY(f, v));
            }
    }
}

} // namespace

float MapX(const PlotFrame& frame, float v)
{
    return static_cast<float>(frame.left + (v - plot.x.min) * (frame.right - frame.left) /
                                               (plot.x.max - plot.x.min));
}

float MapY(const PlotFrame& frame, float v)
{
    return static_cast<float>(frame.bottom - (v - plot.y.min) * (frame.bottom - frame.top) /
                                                 (plot.y.max - plot.y.min));
}

void ComposeTitles(PlotDevice& device, int font, float size)
{
    const PlotFrame& f = device.frame;
    device.SetFillStyle(1, Colour(ColBackground));
    device.Bar(0.0f, f.top, 1.2f * f.H, f.bottom);
    device.Bar(f.left, f.bottom + 3.1f * f.H, f.right, f.bottom + 4.1f * f.H);
    device.Bar(f.left, f.top - 1.4f * f.H, f.right, f.top - 0.4f * f.H);
    device.SetColor(Colour(ColText));
    device.SetTextStyle(font, 1, size);
    device.SetTextJustify(2, 2);
    device.OutTextXY(1.2f * f.H, f.top, plot.y.text.Str());
    device.SetTextStyle(font, 0, size);
    device.SetTextJustify(2, 2);
    device.OutTextXY(f.right, f.bottom + 3.1f * f.H, plot.x.text.Str());
    device.SetTextJustify(1, 0);
    device.OutTextXY((f.left + f.right) / 2.0f, f.top - 0.4f * f.H, plot.caption.Str());
}

void Compose(PlotDevice& device, int font, float size)
{
    device.SetTextStyle(font, 0, size);
    PlotFrame& f = device.frame;
    f.H = device.TextHeight("()");
    f.W = device.TextWidth("M");

    const AxisTicks& xt = plot.x.ticks;
    const AxisTicks& yt = plot.y.ticks;
    const std::string yTop = TickLabel(TickValue(yt, yt.tickCount - 1), yt.decimals);
    const std::string xLast = TickLabel(TickValue(xt, xt.tickCount - 1), xt.decimals);
    f.left = device.TextWidth(yTop) + 2.1f * f.W + 1.2f * f.H;
    f.right = device.GetMaxX() - device.TextWidth(xLast) / 2.0f;
    f.top = plot.caption.Empty() ? f.H / 2.0f : 1.7f * f.H;
    f.bottom = device.GetMaxY() - 4.6f * f.H;

    ComposeTitles(device, font, size);

    device.SetColor(Colour(ColText));
    for (const FreeText& t : plot.freeTexts) {
        device.SetTextStyle(font, t.direction, size);
        device.SetTextJustify(t.hJustify, t.vJustify);
        device.OutTextXY(f.left + (f.right - f.left) * t.relX, f.top + (f.bottom - f.top) * t.relY,
                         t.text.Str());
    }

    DrawAxes(device, font, size);

    for (int k = 1; k <= curveTable.curveCount; ++k)
        DrawCurve(device, k);
}

void DrawCurve(PlotDevice& device, int k)
{
    if (k < 1 || k > curveTable.curveCount)
        return;
    const Curve& c = curveTable[k];
    if (!c.shown)
        return;
    const PlotFrame& f = device.frame;
    device.SetColor(CurveColour(k));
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
        return plot.y.min <= c.y[i] && c.y[i] <= plot.y.max && std::isfinite(c.x[i]);
    };

    switch (static_cast<CurveStyle>(c.style)) {
    case CurveStyle::Line: {
        // Each point is mapped once and carried to the next segment.
        bool previousIn = inRange(first);
        float px = previousIn ? MapX(f, c.x[first]) : 0.0f;
        float py = previousIn ? MapY(f, c.y[first]) : 0.0f;
        for (int i = first; i < last; ++i) {
            const bool nextIn = inRange(i + 1);
            float nx = 0.0f, ny = 0.0f;
            if (nextIn) {
                nx = MapX(f, c.x[i + 1]);
                ny = MapY(f, c.y[i + 1]);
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
                device.PutPixel(MapX(f, c.x[i]), MapY(f, c.y[i]), device.GetColor());
        break;
    case CurveStyle::Symbols: {
        const SymbolShape& s = kSymbolShapes[c.symbol < 9 ? c.symbol : 0];
        for (int i = first; i <= last; ++i) {
            if (!inRange(i))
                continue;
            float px = MapX(f, c.x[i]);
            float py = MapY(f, c.y[i]);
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
            const float xl = MapX(f, c.x[i] - c.xError[i]);
            const float xr = MapX(f, c.x[i] + c.xError[i]);
            const float y = MapY(f, c.y[i]);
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
            const float x = MapX(f, c.x[i]);
            const float yh = MapY(f, c.y[i] + c.yError[i]);
            const float yl = MapY(f, c.y[i] - c.yError[i]);
            device.Line(x, yh, x, yl);
            device.Line(x - cap, yh, x + cap, yh);
            device.Line(x - cap, yl, x + cap, yl);
        }
    }
}

// The CAD script: layout, frame, texts, ticks, curves (in their line
// patterns), symbols, error bars and the legend written as CAD commands.
#include "devices/cad.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "devices/outputfile.h"
#include "model/config.h"
#include "model/curves.h"
#include "plot/device.h"
#include "plot/settings.h"

namespace {

// The length of the two strokes of a point mark, in millimetres.
constexpr float kPointMark = 0.25f;

// The composer's nine symbols (plot/device.h) are in symbol units with y
// downwards, as on the screen; the script's y points up, so their y is
// negated to draw them the way up the other devices do.

// The key of the curves is the composer's, drawn onto this stand-in for a
// device: the script's millimetres with y downwards from the drawing's top
// edge, so that the key's rows, samples and place are those of every other
// device. The script cannot measure a text: a character is taken as wide as
// the text is high (as the layout takes the tick labels), and a text as one
// height and its descenders (a third of it in the CAD fonts) tall.
class CadKeyDevice : public PlotDevice {
public:
    using LineOut = std::function<void(float, float, float, float)>;
    using TextOut = std::function<void(const std::string& command)>;

    CadKeyDevice(float width, float height, float textHeight, LineOut line, TextOut text)
        : width_(width), height_(height), s_(textHeight), line_(std::move(line)), text_(std::move(text))
    {}

    float GetMaxX() override { return width_; }
    float GetMaxY() override { return height_; }
    void SetTextStyle(int, int, float) override {}
    float TextWidth(const std::string& text) override { return static_cast<float>(text.size()) * s_; }
    float TextHeight(const std::string&) override { return s_ * 4.0f / 3.0f; }
    // A horizontal text by its justification; the text command's point is
    // on the base line, so a text centred or hanging on y stands lower.
    void OutTextXY(float x, float y, const std::string& text) override
    {
        const float base = vJustify_ == 1 ? y + s_ / 2 : vJustify_ == 2 ? y + s_ : y;
        const char* place = hJustify_ == 1 ? "text zentrieren " : hJustify_ == 2 ? "text rechts " : "text ";
        text_(place + Fixed(x, 4) + "," + Fixed(height_ - base, 4) + " 0 " + text);
    }
    void Line(float x1, float y1, float x2, float y2) override { line_(x1, height_ - y1, x2, height_ - y2); }
    // A point's sample is the cross the script draws for a point.
    void PutPixel(float x, float y, int) override
    {
        line_(x - kPointMark / 2, height_ - y, x + kPointMark / 2, height_ - y);
        line_(x, height_ - y - kPointMark / 2, x, height_ - y + kPointMark / 2);
    }

private:
    float width_, height_, s_;
    LineOut line_;
    TextOut text_;
};

class CadScript {
public:
    explicit CadScript(OutputFile& out) : out_(out) {}

    void Write()
    {
        const float W = config.cadWidth, H = config.cadHeight, S = config.cadTextHeight;
        s_ = S;
        left_ = (static_cast<float>(TickLabel(plot.y.max, plot.y.ticks.decimals + 1).size()) + 3) * S;
        right_ = W - static_cast<float>(TickLabel(plot.x.max, plot.x.ticks.decimals).size()) * S / 2;
        top_ = H - 1.5f * S;
        bottom_ = 4 * S;
        Line("zoom fenster 0,0 " + F(W) + "," + F(H));
        Line("stil romanc romanc " + F(S) + " 1.0 0 N N N");
        // The X title's base line half a text height up: its descenders (a
        // third of the height in the CAD fonts) stay in the drawing.
        Line("text rechts " + F(right_) + "," + F(S / 2) + " 0 " + plot.x.text.Str());
        Line("text rechts " + F(S) + "," + F(top_) + " 90 " + plot.y.text.Str());
        Line("text zentrieren " + F((left_ + right_) / 2) + "," + F(H - S) + " 0 " + plot.caption.Str());
        CadLine(left_, bottom_, right_, bottom_);
        CadLine(right_, bottom_, right_, top_);
        CadLine(right_, top_, left_, top_);
        CadLine(left_, top_, left_, bottom_);
        for (const FreeText& t : plot.freeTexts) {
            const float x = left_ + t.relX * (right_ - left_);
            const float y = top_ - t.relY * (top_ - bottom_);
            Line("text " + FreeTextPlace(t) + F(x) + "," + F(y) + (t.direction == 1 ? " 90 " : " 0 ") + t.text.Str());
        }
        if (curveTable.curveCount > 0)
            Ticks();
        for (int k = 1; k <= curveTable.curveCount; ++k)
            DrawCurve(curveTable[k]);
        ExponentLabels();
        Legend(W, H);
        Line("zoom grenzen");
    }

private:
    static std::string F(double v) { return Fixed(v, 4); }

    // The text command's option that puts a free text's point where the
    // plot has it: a horizontal text by its horizontal justification, a
    // vertical one (turned by 90 degrees) by where along it the point lies;
    // the text always stands on its base line.
    static std::string FreeTextPlace(const FreeText& t)
    {
        const int along = t.direction == 1 ? t.vJustify : t.hJustify;
        return along == 1 ? "zentrieren " : along == 2 ? "rechts " : "";
    }

    void Line(const std::string& text)
    {
        out_.Put(text);
        out_.Put("\r\n");
    }

    void CadLine(float x1, float y1, float x2, float y2)
    {
        out_.Put("linie ");
        out_.PutFixed4(x1);
        out_.Put(',');
        out_.PutFixed4(y1);
        out_.Put(' ');
        out_.PutFixed4(x2);
        out_.Put(',');
        out_.PutFixed4(y2);
        out_.Put(" \r\n");
    }

    // v of the axis between from (at its minimum) and to (at its maximum).
    static float Place(const AxisSettings& axis, float v, float from, float to)
    {
        return from + (v - axis.min) / (axis.max - axis.min) * (to - from);
    }
    float CadX(float v) const { return Place(plot.x, v, left_, right_); }
    float CadY(float v) const { return Place(plot.y, v, bottom_, top_); }

    // The axes' scale ("Log10", "X10^3") where the other devices have it:
    // the Y axis's upwards from the frame's bottom in the Y title's strip,
    // the X axis's at the frame's left edge on the X title's line. The
    // script's texts have no raised exponent, so it is the screen's text.
    void ExponentLabels()
    {
        if (!plot.y.exponentLabel.empty())
            Line("text " + F(s_) + "," + F(bottom_) + " 90 " + plot.y.exponentLabel);
        if (!plot.x.exponentLabel.empty())
            Line("text " + F(left_) + "," + F(s_ / 2) + " 0 " + plot.x.exponentLabel);
    }

    void Ticks()
    {
        AxisMarks(plot.x, true);
        AxisMarks(plot.y, false);
    }

    // The ticks with their labels and grid lines, then the log subticks, of
    // one axis: the X axis's below the frame, the Y axis's left of it.
    void AxisMarks(const AxisSettings& axis, bool isX)
    {
        const AxisTicks& t = axis.ticks;
        const float step = static_cast<float>(kTickSteps[t.stepIndex]);
        const auto at = [&](float v) { return isX ? CadX(v) : CadY(v); };
        const auto tick = [&](float p) {
            if (isX)
                CadLine(p, bottom_, p, bottom_ - s_);
            else
                CadLine(left_ - s_, p, left_, p);
        };
        for (int i = 0; i < t.tickCount; ++i) {
            const float v = t.firstTick + i * step;
            if (!OnAxis(axis, v))
                continue;
            const float p = at(v);
            tick(p);
            if (isX)
                Line("text zentrieren " + F(p) + "," + F(bottom_ - 2.5f * s_) + " 0 " + TickLabel(v, t.decimals));
            else
                Line("text rechts " + F(left_ - 1.5f * s_) + "," + F(p - 0.5f * s_) + " 0 " + TickLabel(v, t.decimals));
            if (plot.grid) {
                if (isX)
                    CadLine(p, bottom_, p, top_);
                else
                    CadLine(left_, p, right_, p);
            }
        }
        if (axis.log)
            for (int i = 0; i <= t.tickCount; ++i)
                for (int k = 2; k <= 10; ++k) {
                    const float v = t.firstTick + (i - 1) * step + static_cast<float>(std::log(k) / std::log(10.0));
                    if (Inside(axis, v))
                        tick(at(v));
                }
    }

    static bool Inside(const AxisSettings& axis, float v) { return v >= axis.min && v <= axis.max; }
    bool InRange(const Curve& c, int i) const { return Inside(plot.x, c.x[i]) && Inside(plot.y, c.y[i]); }

    void DrawCurve(const Curve& c)
    {
        if (!c.shown)
            return;
        const int first = c.first, last = c.last;
        if (first < 1 || last >= static_cast<int>(c.x.size()) || last >= static_cast<int>(c.y.size()))
            return;
        const float d = c.symbolSize * (top_ - bottom_) / 10000;
        const float cap = static_cast<float>(static_cast<int32_t>(c.symbolSize) * 35) * (top_ - bottom_) / 10000;
        switch (c.style) {
        case 0:
            // A point is a mark a reader can see, as on the other devices: a
            // cross of two strokes 0.25 mm long (drawing units are mm).
            for (int i = first; i <= last; ++i)
                if (InRange(c, i)) {
                    const float px = CadX(c.x[i]), py = CadY(c.y[i]);
                    CadLine(px - kPointMark / 2, py, px + kPointMark / 2, py);
                    CadLine(px, py - kPointMark / 2, px, py + kPointMark / 2);
                }
            break;
        case 1: {
            // The lines between points inside the axes, in the curve's
            // pattern: it goes on across the corners and begins afresh
            // after a line left out.
            LineDashes dashes(c.pattern, top_ - bottom_);
            const auto dash = [this](float x1, float y1, float x2, float y2) { CadLine(x1, y1, x2, y2); };
            for (int i = first; i < last; ++i) {
                if (!InRange(c, i) || !InRange(c, i + 1)) {
                    dashes.Restart();
                    continue;
                }
                const float x1 = CadX(c.x[i]), y1 = CadY(c.y[i]), x2 = CadX(c.x[i + 1]), y2 = CadY(c.y[i + 1]);
                if (dashes.Solid())
                    CadLine(x1, y1, x2, y2);
                else
                    dashes.Segment(x1, y1, x2, y2, dash);
            }
            break;
        }
        default: {
            const SymbolShape& s = kSymbolShapes[c.symbol < 9 ? c.symbol : 0];
            for (int i = first; i <= last; ++i) {
                if (!InRange(c, i))
                    continue;
                const float px = CadX(c.x[i]), py = CadY(c.y[i]);
                for (int j = 0; j < s.count; ++j) {
                    const SymbolSegment& g = s.segments[j];
                    CadLine(px + d * g.x1, py - d * g.y1, px + d * g.x2, py - d * g.y2);
                }
            }
            break;
        }
        }
        const bool xErrors = c.hasXError && c.showXError && static_cast<int>(c.xError.size()) > last;
        const bool yErrors = c.hasYError && c.showYError && static_cast<int>(c.yError.size()) > last;
        // As on every device: a bar at every point whose number is a
        // multiple of the curve's step ("jeder wievielte Balken:").
        const int step = c.errorBarStep;
        const auto barAt = [&](int i) { return step > 0 ? i % step == 0 : true; };
        for (int i = first; i <= last && (xErrors || yErrors); ++i) {
            if (!barAt(i) || !InRange(c, i))
                continue;
            if (xErrors) {
                const float xl = CadX(c.x[i] - c.xError[i]), xr = CadX(c.x[i] + c.xError[i]), py = CadY(c.y[i]);
                CadLine(xl, py, xr, py);
                CadLine(xl, py - cap, xl, py + cap);
                CadLine(xr, py - cap, xr, py + cap);
            }
        }
        for (int i = first; i <= last && yErrors; ++i) {
            if (!barAt(i) || !InRange(c, i))
                continue;
            const float px = CadX(c.x[i]), yl = CadY(c.y[i] - c.yError[i]), yh = CadY(c.y[i] + c.yError[i]);
            CadLine(px, yl, px, yh);
            CadLine(px - cap, yl, px + cap, yl);
            CadLine(px - cap, yh, px + cap, yh);
        }
    }

    // The key where the plot has it, as the composer lays it out in the
    // script's frame, and kept inside the drawing where it would stick out
    // (a key wider or taller than the frame in a corner: the left and top
    // edges win).
    void Legend(float width, float height)
    {
        if (plot.legend < 1 || plot.legend > kLegendFree)
            return;
        CadKeyDevice key(
            width, height, s_, [this](float x1, float y1, float x2, float y2) { CadLine(x1, y1, x2, y2); },
            [this](const std::string& command) { Line(command); });
        PlotFrame f;
        f.left = left_;
        f.right = right_;
        f.top = height - top_;
        f.bottom = height - bottom_;
        f.W = key.TextWidth("M");
        f.H = key.TextHeight("()");
        const Scene scene = CurrentScene();
        LegendBox box = PlaceLegend(key, scene, f, 0, s_);
        if (!box.shown)
            return;
        box.left = std::max(std::min(box.left, width - box.width), 0.0f);
        box.top = std::max(std::min(box.top, height - box.height), 0.0f);
        DrawLegendAt(key, scene, f, 0, s_, box.left, box.top);
    }

    OutputFile& out_;
    float s_ = 3, left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;
};

} // namespace

bool WriteCadScript(const std::string& diskName)
{
    OutputFile out;
    if (!out.Open(diskName))
        return false;
    CadScript(out).Write();
    return out.Close();
}

RunOutcome CadOutputRun(const OutputTarget& target)
{
    RunOutcome outcome;
    outcome.writeFailed = !WriteCadScript(target.disk);
    return outcome;
}

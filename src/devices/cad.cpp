// The CAD script: layout, frame, texts, ticks, curves, symbols and error
// bars written as CAD commands.
#include "devices/cad.h"

#include <cmath>

#include "devices/outputfile.h"
#include "model/config.h"
#include "model/curves.h"
#include "plot/device.h"
#include "plot/settings.h"

namespace {

// The composer's nine symbols (plot/device.h) in symbol units, y downwards
// on the screen; the script adds them as they stand, so they come out mirrored.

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
        Line("text rechts " + F(right_) + ",0 0 " + plot.x.text.Str());
        Line("text rechts " + F(S) + "," + F(top_) + " 90 " + plot.y.text.Str());
        Line("text zentrieren " + F((left_ + right_) / 2) + "," + F(H - S) + " 0 " + plot.caption.Str());
        CadLine(left_, bottom_, right_, bottom_);
        CadLine(right_, bottom_, right_, top_);
        CadLine(right_, top_, left_, top_);
        CadLine(left_, top_, left_, bottom_);
        for (const FreeText& t : plot.freeTexts) {
            const float x = left_ + t.relX * (right_ - left_);
            const float y = top_ - t.relY * (top_ - bottom_);
            Line("text " + F(x) + "," + F(y) + " 0 " + t.text.Str());
        }
        if (curveTable.curveCount > 0) Ticks();
        for (int k = 1; k <= curveTable.curveCount; ++k) DrawCurve(curveTable[k]);
        Line("zoom grenzen");
    }

private:
    static std::string F(double v) { return Fixed(v, 4); }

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

    float CadX(float v) const { return left_ + (v - plot.x.min) / (plot.x.max - plot.x.min) * (right_ - left_); }
    float CadY(float v) const { return bottom_ + (v - plot.y.min) / (plot.y.max - plot.y.min) * (top_ - bottom_); }

    void Ticks()
    {
        const AxisTicks& xt = plot.x.ticks;
        const AxisTicks& yt = plot.y.ticks;
        const float xStep = static_cast<float>(kTickSteps[xt.stepIndex]);
        const float yStep = static_cast<float>(kTickSteps[yt.stepIndex]);
        for (int i = 0; i < xt.tickCount; ++i) {
            const float v = xt.firstTick + i * xStep;
            const float x = CadX(v);
            CadLine(x, bottom_, x, bottom_ - s_);
            Line("text zentrieren " + F(x) + "," + F(bottom_ - 2.5f * s_) + " 0 " + TickLabel(v, xt.decimals));
            if (plot.grid) CadLine(x, bottom_, x, top_);
        }
        if (plot.x.log)
            for (int i = 0; i <= xt.tickCount; ++i)
                for (int k = 2; k <= 10; ++k) {
                    const float v = xt.firstTick + (i - 1) * xStep + static_cast<float>(std::log(k) / std::log(10.0));
                    if (v >= plot.x.min && v <= plot.x.max) CadLine(CadX(v), bottom_, CadX(v), bottom_ - s_);
                }
        for (int i = 0; i < yt.tickCount; ++i) {
            const float v = yt.firstTick + i * yStep;
            const float y = CadY(v);
            CadLine(left_ - s_, y, left_, y);
            Line("text rechts " + F(left_ - 1.5f * s_) + "," + F(y - 0.5f * s_) + " 0 " + TickLabel(v, yt.decimals));
            if (plot.grid) CadLine(left_, y, right_, y);
        }
        if (plot.y.log)
            for (int i = 0; i <= yt.tickCount; ++i)
                for (int k = 2; k <= 10; ++k) {
                    const float v = yt.firstTick + (i - 1) * yStep + static_cast<float>(std::log(k) / std::log(10.0));
                    if (v >= plot.y.min && v <= plot.y.max) CadLine(left_ - s_, CadY(v), left_, CadY(v));
                }
    }

    bool InRange(const Curve& c, int i) const
    {
        return c.x[i] >= plot.x.min && c.x[i] <= plot.x.max && c.y[i] >= plot.y.min && c.y[i] <= plot.y.max;
    }

    void DrawCurve(const Curve& c)
    {
        if (!c.shown) return;
        const int first = c.first, last = c.last;
        if (first < 1 || last >= static_cast<int>(c.x.size()) || last >= static_cast<int>(c.y.size())) return;
        const float d = c.symbolSize * (top_ - bottom_) / 10000;
        const float cap = static_cast<float>(static_cast<int32_t>(c.symbolSize) * 35) * (top_ - bottom_) / 10000;
        switch (c.style) {
        case 0:
            for (int i = first; i <= last; ++i)
                if (InRange(c, i)) CadLine(CadX(c.x[i]), CadY(c.y[i]), CadX(c.x[i]), CadY(c.y[i]));
            break;
        case 1:
            for (int i = first; i < last; ++i)
                if (InRange(c, i) && InRange(c, i + 1))
                    CadLine(CadX(c.x[i]), CadY(c.y[i]), CadX(c.x[i + 1]), CadY(c.y[i + 1]));
            break;
        default: {
            const SymbolShape& s = kSymbolShapes[c.symbol < 9 ? c.symbol : 0];
            for (int i = first; i <= last; ++i) {
                if (!InRange(c, i)) continue;
                const float px = CadX(c.x[i]), py = CadY(c.y[i]);
                for (int j = 0; j < s.count; ++j) {
                    const SymbolSegment& g = s.segments[j];
                    CadLine(px + d * g.x1, py + d * g.y1, px + d * g.x2, py + d * g.y2);
                }
            }
            break;
        }
        }
        const bool xErrors = c.hasXError && c.showXError && static_cast<int>(c.xError.size()) > last;
        const bool yErrors = c.hasYError && c.showYError && static_cast<int>(c.yError.size()) > last;
        for (int i = first; i <= last && (xErrors || yErrors); ++i) {
            if (!InRange(c, i)) continue;
            if (xErrors) {
                const float xl = CadX(c.x[i] - c.xError[i]), xr = CadX(c.x[i] + c.xError[i]), py = CadY(c.y[i]);
                CadLine(xl, py, xr, py);
                CadLine(xl, py - cap, xl, py + cap);
                CadLine(xr, py - cap, xr, py + cap);
            }
        }
        for (int i = first; i <= last && yErrors; ++i) {
            if (!InRange(c, i)) continue;
            const float px = CadX(c.x[i]), yl = CadY(c.y[i] - c.yError[i]), yh = CadY(c.y[i] + c.yError[i]);
            CadLine(px, yl, px, yh);
            CadLine(px - cap, yl, px + cap, yl);
            CadLine(px - cap, yh, px + cap, yh);
        }
    }

    OutputFile& out_;
    float s_ = 3, left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;
};

} // namespace

bool WriteCadScript(const std::string& diskName)
{
    OutputFile out;
    if (!out.Open(diskName)) return false;
    CadScript(out).Write();
    return out.Close();
}

RunOutcome CadOutputRun(const OutputTarget& target)
{
    RunOutcome outcome;
    outcome.writeFailed = !WriteCadScript(target.disk);
    return outcome;
}

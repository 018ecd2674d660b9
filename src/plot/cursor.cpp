// The cross-hair cursor: switching it on and off, its readout column with
// the curve-name list, the cursor keys and mouse following, two-point
// picking and the zoom on two points.
#include "plot/cursor.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "model/config.h"
#include "model/curves.h"
#include "platform/bios.h"
#include "platform/cp437.h"
#include "platform/graph.h"
#include "plot/screen.h"
#include "plot/settings.h"
#include "ui/dialog.h"
#include "ui/input.h"
#include "ui/listbox.h"

namespace {

// Idle ticks before the screen saver starts, as in the input wait.
constexpr uint32_t kSaverTicks = 3000;

int Colour(int index) { return config.colours[index]; }

Curve& Current() { return curveTable[cursor.curve]; }

bool CurveUsable(const Curve& c)
{
    return c.count >= 1 && c.first >= 1 && c.last <= c.count && static_cast<int>(c.x.size()) > c.last &&
           static_cast<int>(c.y.size()) > c.last;
}

// ---- the curve-name list beside the readout -----------------------------------

// Open while the cursor is on; opened by the first readout after the
// window has been narrowed, so it sits in the readout column.
std::unique_ptr<ListBox> curveList;

std::vector<std::string> CurveNames()
{
    std::vector<std::string> names;
    for (int k = 1; k <= curveTable.curveCount; ++k) {
        const Curve& c = curveTable[k];
        std::string name;
        if (c.nameNumber >= 1 && c.nameNumber <= kMaxCurves)
            name = curveTable.names[c.nameNumber];
        if (name.size() > 12)
            name.resize(12);
        names.push_back(name);
    }
    return names;
}

// The list at the right screen edge, from below the readout rows down to
// the frame bottom, as wide as the column allows (at most the 12
// characters of a name).
void DrawCurveList()
{
    const std::vector<std::string> names = CurveNames();
    if (curveList && curveList->IsOpen()) {
        curveList->SetItems(names, 12, cursor.curve);
        return;
    }
    const PlotFrame& f = ScreenPlotFrame();
    const int lh = PopupLineHeight();
    const int cw = TextWidth("W") > 0 ? TextWidth("W") : 8;
    const int maxX = GetMaxX();
    const int maxY = GetMaxY();
    const int columnLeft = static_cast<int>(std::lround(f.right + f.W));
    const int listTop = static_cast<int>(std::lround(f.top)) + 9 * lh + 2;
    const int bottom = static_cast<int>(std::lround(f.bottom));
    int cols = (maxX - columnLeft) / cw - 2;
    if (cols > 12)
        cols = 12;
    int rows = (bottom - listTop - 3) / lh - 2;
    if (cols < 1 || rows < 1)
        return;
    const long h = static_cast<long>(rows + 2) * lh + 3;
    const int yPercent = maxY - h > 0 ? static_cast<int>(100L * (bottom - h) / (maxY - h)) : 0;
    curveList = std::make_unique<ListBox>();
    curveList->Open(&names, 12, cols, rows, cursor.curve, 100, yPercent < 0 ? 0 : (yPercent > 100 ? 100 : yPercent));
}

void CloseList()
{
    if (curveList && curveList->IsOpen())
        curveList->Close();
    curveList.reset();
}

// ---- the readout ----------------------------------------------------------------

std::string Rule() { return std::string(28, '\xC4'); }

void DrawReadoutFrame(float x, float top, int lh)
{
    const char* labels[9] = {"  Cursor:", nullptr, " y=", " x=", "\x7Fy=", "\x7Fx=", "k#=", "w#=", nullptr};
    SetColor(Colour(ColCursor));
    SetTextJustify(LeftText, TopText);
    for (int row = 0; row < 9; ++row) {
        const std::string text = labels[row] ? labels[row] : Rule();
        OutTextXY(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(top)) + row * lh, text);
    }
}

void DrawValues(int n, int lh)
{
    const PlotFrame& f = ScreenPlotFrame();
    const int screenRight = GetMaxX();
    const int W = TextWidth("M");
    const int columnLeft = screenRight - n * W;
    const int top = static_cast<int>(std::lround(f.top));
    SetFillStyle(SolidFill, Colour(ColBackground));
    ::Bar(columnLeft, top + 2 * lh, screenRight, top + 8 * lh - 1);
    const Curve& c = Current();
    const int i = cursor.point;
    const int width = n < 1 ? 1 : (n > 255 ? 255 : n);
    std::string rows[4];
    // The rows y=, x=, then the error of y and of x.
    constexpr Axis kRowAxes[2] = {Axis::Y, Axis::X};
    if (CurveUsable(c) && i >= 1 && i <= c.count) {
        for (int r = 0; r < 2; ++r) {
            const Axis axis = kRowAxes[r];
            rows[r] = FormatReal(Values(c, axis)[i], static_cast<uint8_t>(width));
            const std::vector<float>& e = Errors(c, axis);
            if (HasError(c, axis) && static_cast<int>(e.size()) > i)
                rows[r + 2] = FormatReal(e[i], static_cast<uint8_t>(width));
        }
    }
    SetColor(Colour(ColCursor));
    SetTextJustify(RightText, TopText);
    for (int r = 0; r < 4; ++r)
        OutTextXY(screenRight, top + (r + 2) * lh, rows[r]);
    SetTextJustify(LeftText, TopText);
    OutTextXY(columnLeft, top + 6 * lh, std::to_string(cursor.curve));
    OutTextXY(columnLeft, top + 7 * lh, std::to_string(cursor.point));
}

// The screen x of a point of the current curve.
float PointX(int i) { return MapX(ScreenPlotFrame(), Current().x[i]); }

void PlaceMouseOnPoint()
{
    if (!MousePresent() || !CurveUsable(Current()))
        return;
    const PlotFrame& f = ScreenPlotFrame();
    // Reading the position back here would take motion the user has not
    // made yet; the placed x is what the next poll compares with.
    cursor.mouseX = static_cast<int>(std::lround(PointX(cursor.point)));
    MouseSetPosition(cursor.mouseX, static_cast<int>(std::lround((f.top + f.bottom) / 2.0f)));
}

// The point of the current window nearest to the screen x, found by
// bisection (X ascending is assumed, as for a measured curve).
int PointNearScreenX(float mx)
{
    const Curve& c = Current();
    int lo = c.first;
    int hi = c.last;
    if (mx <= PointX(lo))
        return lo;
    if (mx >= PointX(hi))
        return hi;
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (PointX(mid) <= mx)
            lo = mid;
        else
            hi = mid;
    }
    return mx - PointX(lo) <= PointX(hi) - mx ? lo : hi;
}

// Moves the cursor to the point nearest the mouse when the mouse x changed.
void FollowMouse()
{
    if (!plot.cursorOn || !CurveUsable(Current()))
        return;
    int mx = 0, my = 0;
    MouseGetPosition(mx, my);
    if (mx == cursor.mouseX)
        return;
    cursor.mouseX = mx;
    const int target = PointNearScreenX(static_cast<float>(mx));
    if (target != cursor.point) {
        DrawCrossHair();
        UpdateCursor(target - cursor.point, 0);
    }
}

// The next input while the cross-hair follows the mouse: the position is
// polled between events, so the cursor moves with every pixel of motion
// rather than with the motion codes only.
KeyCode ReadFollowingMouse()
{
    uint32_t idleSince = BiosTicks();
    for (;;) {
        FollowMouse();
        if (InputPending())
            break;
        PumpEvents();
        ScriptIdle();
        if (BiosTicks() - idleSince >= kSaverTicks) {
            ScreenSaver();
            idleSince = BiosTicks();
        }
        if (!ScriptEventPending() && !KeyPressed())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // No following after the event: motion behind a click belongs to the
    // next event, and the click is for the point the cursor is on now.
    return ReadInput();
}

void Move(int32_t pointStep, int32_t curveStep)
{
    DrawCrossHair();
    UpdateCursor(pointStep, curveStep);
    PlaceMouseOnPoint();
}

} // namespace

void ResetCursorList() { curveList.reset(); }

void DrawCrossHair()
{
    if (!plot.cursorOn || cursor.curve < 1 || cursor.curve > curveTable.curveCount)
        return;
    const Curve& c = Current();
    if (!CurveUsable(c) || cursor.point < 1 || cursor.point > c.count)
        return;
    const float x = c.x[cursor.point];
    float y = c.y[cursor.point];
    if (!(x >= plot.x.min && x <= plot.x.max))
        return;
    if (y < plot.y.min)
        y = plot.y.min;
    if (y > plot.y.max)
        y = plot.y.max;
    if (std::isnan(y))
        return;
    ScreenDevice& s = Screen();
    const PlotFrame& f = s.screenFrame;
    const float px = MapX(f, x);
    const float py = MapY(f, y);
    s.SetColor(Colour(ColCursor) ^ Colour(ColBackground));
    s.SetWriteMode(XorPut);
    s.Line(px, f.top, px, f.bottom);
    s.Line(px - f.W, py, px + f.W, py);
    s.SetWriteMode(CopyPut);
}

void UpdateCursor(int32_t pointStep, int32_t curveStep)
{
    if (!plot.cursorOn || curveTable.curveCount < 1)
        return;
    ScreenDevice& s = Screen();
    SetTextStyle(screenSettings.font, HorizDir, screenSettings.size);
    const int W = TextWidth("M");
    const int lh = PopupLineHeight();
    const PlotFrame& f = s.screenFrame;
    const int n = (W > 0 ? static_cast<int>((GetMaxX() - f.right) / W) : 0) - 4;

    // Curve: the step, then past hidden curves in its direction.
    const int count = curveTable.curveCount;
    int old = cursor.curve;
    if (old < 1 || old > count)
        old = 1;
    long next = static_cast<long>(old) + curveStep;
    next = next < 1 ? 1 : (next > count ? count : next);
    if (!curveTable[static_cast<int>(next)].shown) {
        if (curveStep == 0)
            next = count;
        else if (curveStep > 0)
            while (!curveTable[static_cast<int>(next)].shown && next < count)
                ++next;
        else
            while (!curveTable[static_cast<int>(next)].shown && next > 1)
                --next;
    }
    if (!curveTable[static_cast<int>(next)].shown)
        next = old;
    cursor.curve = static_cast<int16_t>(next);

    // Point: within the visible window of the (new) current curve.
    const Curve& c = Current();
    long point = static_cast<long>(cursor.point) + pointStep;
    if (point > c.last)
        point = c.last;
    if (point < c.first)
        point = c.first;
    cursor.point = static_cast<int16_t>(point);

    if (pointStep == 0 && curveStep == 0) {
        DrawReadoutFrame(f.right + static_cast<float>(W), f.top, lh);
        DrawCurveList();
    } else if (cursor.curve != old && curveList && curveList->IsOpen()) {
        curveList->Select(cursor.curve);
    }
    DrawCrossHair();
    DrawValues(n, lh);
}

void CursorOn()
{
    if (curveTable.curveCount < 1)
        return;
    int k = 1;
    while (k <= curveTable.curveCount && !curveTable[k].shown)
        ++k;
    if (k > curveTable.curveCount)
        return;
    cursor.curve = static_cast<int16_t>(k);
    cursor.point = curveTable[k].first;
    plot.cursorOn = true;
    CloseList();
    Redraw();
    // The mouse starts on the cursor, so only motion from here on moves it.
    PlaceMouseOnPoint();
}

void CursorOff()
{
    if (!plot.cursorOn)
        return;
    DrawCrossHair();
    plot.cursorOn = false;
    CloseList();
    const PlotFrame& f = ScreenPlotFrame();
    SetWriteMode(CopyPut);
    SetFillStyle(SolidFill, Colour(ColBackground));
    ::Bar(static_cast<int>(std::lround(f.right)) + 1, static_cast<int>(std::lround(f.top)), GetMaxX(),
          static_cast<int>(std::lround(f.bottom)));
}

void CursorCommand(bool fullRedraw)
{
    if (plot.cursorOn) {
        CursorOff();
        if (fullRedraw)
            Redraw();
    } else {
        CursorOn();
    }
}

KeyCode CursorKeyLoop(bool placeMouse)
{
    if (!plot.cursorOn)
        return ReadInput();
    const bool mouse = MousePresent();
    const PlotFrame& f = ScreenPlotFrame();
    if (mouse) {
        MouseSetRange(static_cast<int>(std::lround(f.left)), static_cast<int>(std::lround(f.top)),
                      static_cast<int>(std::lround(f.right)), static_cast<int>(std::lround(f.bottom)));
        if (placeMouse)
            PlaceMouseOnPoint();
    }
    KeyCode key = Key::None;
    for (;;) {
        key = mouse ? ReadFollowingMouse() : ReadInput();
        if (!plot.cursorOn || curveTable.curveCount < 1)
            break;
        const Curve& c = Current();
        const int32_t page = (c.last - c.first) / 40 + 1;
        switch (key) {
        case Key::Home: Move(-c.count, 0); break;
        case Key::End: Move(c.count, 0); break;
        case Key::Left: Move(-1, 0); break;
        case Key::Right: Move(1, 0); break;
        case Key::PgUp:
        case Key::CtrlLeft: Move(-page, 0); break;
        case Key::PgDn:
        case Key::CtrlRight: Move(page, 0); break;
        case Key::Up: Move(0, -1); break;
        case Key::Down: Move(0, 1); break;
        case Key::None:
        case Key::MouseMoveLeft:
        case Key::MouseMoveRight:
        case Key::MouseMoveUp:
        case Key::MouseMoveDown: break;
        default: goto done;
        }
    }
done:
    if (mouse)
        MouseSetRange(0, 0, GetMaxX(), GetMaxY());
    return key;
}

KeyCode CursorReadInput() { return CursorKeyLoop(false); }

void CloseCursorList() { CloseList(); }

bool PickTwoPoints(int& from, int& to)
{
    if (curveTable.curveCount < 1)
        return false;
    if (!plot.cursorOn)
        CursorOn();
    if (!plot.cursorOn)
        return false;
    Sound(1760, 250);
    PushKeyLine(Cp437("Ersten Punkt angeben..."));
    int points[2] = {0, 0};
    int taken = 0;
    while (taken < 2) {
        const KeyCode key = CursorKeyLoop(taken == 0);
        if (key == Key::Enter || key == Key::MouseLeft) {
            points[taken++] = cursor.point;
            if (taken == 1) {
                PopKeyLine();
                PushKeyLine(Cp437("Zweiten Punkt angeben..."));
                // The mark of the first point, under the cross-hair.
                DrawCrossHair();
                ScreenDevice& s = Screen();
                const PlotFrame& f = s.screenFrame;
                const Curve& c = Current();
                if (CurveUsable(c)) {
                    const float px = MapX(f, c.x[points[0]]);
                    s.SetWriteMode(CopyPut);
                    s.SetColor(Colour(ColFrame));
                    s.Line(px, f.top, px, f.bottom);
                }
                DrawCrossHair();
            }
        } else if (key == Key::Esc || key == Key::MouseRight) {
            PopKeyLine();
            return false;
        }
    }
    from = points[0] <= points[1] ? points[0] : points[1];
    to = points[0] <= points[1] ? points[1] : points[0];
    PopKeyLine();
    return true;
}

void ZoomCommand()
{
    if (curveTable.nameCount < 1 || curveTable.curveCount < 1)
        return;
    int from = 0, to = 0;
    if (!PickTwoPoints(from, to))
        return;
    const Curve& c = Current();
    // The cursor may change curve between the two points: only a range of
    // the current curve zooms.
    if (!CurveUsable(c) || from < 1 || from > to || to > c.count)
        return;
    const float a = c.x[from];
    const float b = c.x[to];
    if (a == b || !std::isfinite(a) || !std::isfinite(b))
        return;
    plot.x.min = a < b ? a : b;
    plot.x.max = a < b ? b : a;
    UpdateAxes();
    Redraw();
}

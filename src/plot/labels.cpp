// The label dialog (axis titles, caption, free texts and their placement
// choices) and the placing of a new free text by mouse or arrow keys.
#include <array>
#include <cmath>
#include <vector>

#include "core/config.h"
#include "platform/cp437.h"
#include "platform/graph.h"
#include "plot/cursor.h"
#include "plot/screen.h"
#include "plot/settings.h"
#include "ui/dialog.h"
#include "ui/input.h"

namespace {

ChoiceList hJustifyList{{"Links", "Zentriert", "Rechts"}, &config.textHJustify};
ChoiceList vJustifyList{{"Unten", "Zentriert", "Oben"}, &config.textVJustify};
ChoiceList directionList{{"Horizontal", "Vertical"}, &config.textDirection};

std::array<DialogItem, 9> LabelItems()
{
    return {{
        {Cp437("X-Beschriftung:"), 1, 44, ItemKind::Text, &plot.xAxisText, nullptr},
        {Cp437("Y-Beschriftung:"), 1, 45, ItemKind::Text, &plot.yAxisText, nullptr},
        {Cp437("Überschrift:"), 5, 46, ItemKind::Text, &plot.caption, nullptr},
        {Cp437("Beschriftung im Bild"), 1, 47, ItemKind::Action, nullptr, nullptr},
        {Cp437("Lösche Beschriftung"), 1, 48, ItemKind::Action, nullptr, nullptr},
        {Cp437("Alle Beschr. löschen"), 1, 49, ItemKind::Action, nullptr, nullptr},
        {Cp437("Horizontale Justage:"), 1, 50, ItemKind::List, &hJustifyList, nullptr},
        {Cp437("Vertikale Justage:"), 1, 51, ItemKind::List, &vJustifyList, nullptr},
        {Cp437("Ausrichtung:"), 4, 52, ItemKind::List, &directionList, nullptr},
    }};
}

// A text drawn over the plot that can be moved with its background saved
// under it, so moving it leaves the plot as it was.
class DraggedText {
public:
    DraggedText(int x, int y, const std::string& text, int hj, int vj, int colour)
        : text_(text), hj_(hj), vj_(vj), colour_(colour)
    {
        SetTextStyle(DefaultFont, HorizDir, 1);
        const int w = TextWidth(text);
        const int h = TextHeight(text);
        left_ = hj == 0 ? 0 : (hj == 1 ? w / 2 : w);
        right_ = w - left_ + 2;
        up_ = vj == 0 ? h : (vj == 1 ? h / 2 : 0);
        down_ = h - up_;
        left_ += 1;
        up_ += 1;
        Clamp(x, y);
        x_ = x;
        y_ = y;
        Take();
        Draw();
    }

    void MoveTo(int x, int y)
    {
        Clamp(x, y);
        if (x == x_ && y == y_)
            return;
        Restore();
        x_ = x;
        y_ = y;
        Take();
        Draw();
    }

    int X() const { return x_; }
    int Y() const { return y_; }

private:
    void Clamp(int& x, int& y) const
    {
        if (x < left_) x = left_;
        if (x > GetMaxX() - right_) x = GetMaxX() - right_;
        if (y < up_) y = up_;
        if (y > GetMaxY() - down_) y = GetMaxY() - down_;
    }
    void Take()
    {
        const unsigned size = ImageSize(x_ - left_, y_ - up_, x_ + right_, y_ + down_);
        background_.assign(size, 0);
        if (size > 0)
            GetImage(x_ - left_, y_ - up_, x_ + right_, y_ + down_, background_.data());
    }
    void Restore()
    {
        if (!background_.empty())
            PutImage(x_ - left_, y_ - up_, background_.data(), CopyPut);
    }
    void Draw()
    {
        SetWriteMode(CopyPut);
        SetColor(colour_);
        SetTextStyle(DefaultFont, HorizDir, 1);
        SetTextJustify(hj_, vj_);
        OutTextXY(x_, y_, text_);
        SetTextJustify(LeftText, BottomText);
    }

    std::string text_;
    int hj_, vj_, colour_;
    int left_ = 0, right_ = 0, up_ = 0, down_ = 0;
    int x_ = 0, y_ = 0;
    std::vector<uint8_t> background_;
};

int Limit(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

} // namespace

void PlaceFreeText(const std::string& text)
{
    DrawCrossHair();
    FreeText entry;
    entry.text = text;
    entry.hJustify = config.textHJustify;
    entry.vJustify = config.textVJustify;
    entry.direction = config.textDirection;
    const PlotFrame& f = Screen().frame;
    const int xmin = static_cast<int>(std::lround(f.left));
    const int xmax = static_cast<int>(std::lround(f.right));
    const int ymin = static_cast<int>(std::lround(f.top));
    const int ymax = static_cast<int>(std::lround(f.bottom));
    const bool mouse = MousePresent();
    if (mouse)
        PushKeyLine(Cp437("Maus-Bewegen    Linke Maustaste-Fixieren"));
    else
        PushKeyLine("\x18 \x19 \x1A \x1B-Bewegen  " KEY_ENTER_SYMBOL
                    "-Fixieren  C-Schneller  F-Langsamer");

    FullScreen();
    DraggedText box((xmin + xmax) / 2, (ymin + ymax) / 2, entry.text.Str(), entry.hJustify,
                    entry.vJustify, config.colours[ColText]);
    ClearInput();
    int x = box.X();
    int y = box.Y();
    if (mouse) {
        MouseSetRange(xmin, ymin, xmax, ymax);
        MouseSetPosition(x, y);
        for (;;) {
            int mx = x, my = y;
            MouseGetPosition(mx, my);
            box.MoveTo(Limit(mx, xmin, xmax), Limit(my, ymin, ymax));
            if (PollMouse() == Key::MouseLeft)
                break;
        }
        MouseSetRange(0, 0, GetMaxX(), GetMaxY());
    } else {
        int step = 4;
        for (;;) {
            const KeyCode key = ReadInput();
            if (key == Key::Enter)
                break;
            if (key == 'c' || key == 'C')
                step = step * 2 > 100 ? 100 : step * 2;
            else if (key == 'f' || key == 'F')
                step = step / 2 < 1 ? 1 : step / 2;
            else if (key == Key::Left)
                x = Limit(x - step, xmin, xmax);
            else if (key == Key::Right)
                x = Limit(x + step, xmin, xmax);
            else if (key == Key::Up)
                y = Limit(y - step, ymin, ymax);
            else if (key == Key::Down)
                y = Limit(y + step, ymin, ymax);
            box.MoveTo(x, y);
        }
    }
    x = box.X();
    y = box.Y();
    PopKeyLine();
    const float width = f.right - f.left;
    const float height = f.bottom - f.top;
    entry.relX = width != 0.0f ? (static_cast<float>(x) - f.left) / width : 0.5f;
    entry.relY = height != 0.0f ? (static_cast<float>(y) - f.top) / height : 0.5f;
    plot.freeTexts.insert(plot.freeTexts.begin(), entry);
    DrawCrossHair();
}

void LabelCommand()
{
    const bool captionWasEmpty = plot.caption.Empty();
    std::array<DialogItem, 9> items = LabelItems();
    uint8_t selection = 1;
    RunDialogCentred(items.data(), static_cast<int>(items.size()), selection);
    auto captionToggled = [&] { return captionWasEmpty != plot.caption.Empty(); };
    switch (selection) {
    case 4: {
        std::string text;
        bool cancelled = false;
        InputBox(text, Cp437("Text: "), cancelled);
        if (!cancelled)
            PlaceFreeText(text);
        if (captionToggled())
            Redraw();
        else
            RedrawTitles();
        break;
    }
    case 5:
        if (!plot.freeTexts.empty())
            plot.freeTexts.erase(plot.freeTexts.begin());
        Redraw();
        break;
    case 6:
        plot.freeTexts.clear();
        Redraw();
        break;
    default:
        if (captionToggled())
            Redraw();
        else
            RedrawTitles();
        break;
    }
}

// The menu frame RunDialog: box geometry, the item rows with their value
// columns, the key table, hotkeys, help, and choosing an item by its kind.
#include <algorithm>
#include <string>

#include "model/pstring.h"
#include "platform/bios.h"
#include "platform/cp437.h"
#include "platform/graph.h"
#include "ui/dialog.h"
#include "ui/help.h"
#include "ui/input.h"
#include "ui/popup.h"
#include "ui/savearea.h"
#include "ui/style.h"
#include "ui/values.h"

namespace {

const char* const kMenuHint = "F1-Hilfe   ESC-Abbruch   " KEY_DOWN_ARROW "   " KEY_UP_ARROW
                              "   " KEY_ENTER_SYMBOL "-Auswahl";

void DoNothing() {}

// One open menu box.
struct MenuFrame {
    DialogItem* items = nullptr;
    int count = 0;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int cw = 8, lh = 12;
    int labelWidth = 0, valueWidth = 0;
    SaveArea area;
    void (*after)() = DoNothing;
    bool reopen = false;

    int ValueX() const { return x1 + (1 + labelWidth) * cw; }
    int Baseline(int k) const { return y1 + (k + 1) * lh; }
    void Highlight(int k, int colour) const { DrawRowHighlight(x1, x2, Baseline(k) + 1, colour); }
};

// The hotkey character of an item, or 0 when it has none.
uint8_t HotkeyChar(const DialogItem& item)
{
    if (item.hotkey == 0 || item.hotkey > item.label.size())
        return 0;
    return static_cast<uint8_t>(item.label[item.hotkey - 1u]);
}

// Clears a row up to the frame, so nothing of an old value or of the line
// editor's marks stays beside the value column. The highlight's right edge
// is cleared with it; callers draw the highlight again.
void ClearRow(const MenuFrame& f, int k, int fromX)
{
    const int yb = f.Baseline(k);
    SetFillStyle(SolidFill, UiColour(ColPopupBackground));
    Bar(fromX, yb - TextHeight("W") - 1, f.x2 - 1, yb);
}

void DrawToggle(int x, int yb, bool on)
{
    const int r = TextHeight("(") / 2;
    const int cx = x + r, cy = yb - r;
    const int colour = UiColour(ColPopupText);
    // Midpoint circle.
    int px = r, py = 0, err = 1 - r;
    while (px >= py) {
        const int pts[8][2] = {{px, py}, {py, px}, {-py, px}, {-px, py},
                               {-px, -py}, {-py, -px}, {py, -px}, {px, -py}};
        for (const auto& p : pts)
            PutPixel(cx + p[0], cy + p[1], colour);
        ++py;
        if (err < 0) {
            err += 2 * py + 1;
        } else {
            --px;
            err += 2 * (py - px) + 1;
        }
    }
    if (on) {
        SetColor(colour);
        Line(cx - r, cy - r, cx + r, cy + r);
        Line(cx - r, cy + r, cx + r, cy - r);
    }
}

void DrawItem(const MenuFrame& f, int k)
{
    const DialogItem& item = f.items[k - 1];
    const int yb = f.Baseline(k);
    ClearRow(f, k, f.x1 + f.cw);
    SetColor(UiColour(ColPopupText));
    OutTextXY(f.x1 + f.cw, yb, item.label);
    const uint8_t hot = HotkeyChar(item);
    if (hot != 0) {
        SetColor(UiColour(ColHotkey));
        OutTextXY(f.x1 + item.hotkey * f.cw, yb, std::string(1, static_cast<char>(hot)));
    }
    if (item.kind == ItemKind::Toggle) {
        if (item.target != nullptr)
            DrawToggle(f.ValueX(), yb, *static_cast<bool*>(item.target));
        return;
    }
    const std::string value = ItemValueText(item);
    if (!value.empty()) {
        SetColor(UiColour(ColPopupText));
        OutTextXY(f.ValueX(), yb, value);
    }
}

// Edits the value of a number or text item in place.
void EditItem(MenuFrame& f, int k)
{
    DialogItem& item = f.items[k - 1];
    if (item.target == nullptr)
        return;
    ClearRow(f, k, f.ValueX());
    MoveTo(f.ValueX(), f.Baseline(k));
    bool cancelled = false;
    switch (item.kind) {
    case ItemKind::Integer: {
        std::string text;
        EditLine(text, 6, cancelled);
        int value = 0;
        if (!cancelled && ParseInteger(text, value))
            *static_cast<int16_t*>(item.target) = static_cast<int16_t>(value);
        break;
    }
    case ItemKind::Real: {
        std::string text;
        EditLine(text, 10, cancelled);
        float value = 0.0f;
        if (!cancelled && ParseReal(text, value))
            *static_cast<float*>(item.target) = value;
        break;
    }
    case ItemKind::Text: {
        String79& target = *static_cast<String79*>(item.target);
        std::string text = target.Str();
        EditLine(text, 79, cancelled);
        if (!cancelled)
            target = text;
        break;
    }
    default: break;
    }
    UseUiFont();
    DrawItem(f, k);
    f.Highlight(k, UiColour(ColHighlight));
}

// The choice list of kinds 8..12 on the item's variable.
void ChooseItemValue(DialogItem& item)
{
    if (item.target == nullptr)
        return;
    switch (item.kind) {
    case ItemKind::FileType:
        fileTypeList.variable = static_cast<uint8_t*>(item.target);
        ChooseFromList(fileTypeList);
        break;
    case ItemKind::Port:
        portList.variable = static_cast<uint8_t*>(item.target);
        ChooseFromList(portList);
        break;
    case ItemKind::Colour: {
        int16_t& variable = *static_cast<int16_t*>(item.target);
        uint8_t value = static_cast<uint8_t>(variable & 0xFF);
        colourList.variable = &value;
        ChooseFromList(colourList);
        variable = static_cast<int16_t>((variable & ~0xFF) | value);
        break;
    }
    case ItemKind::StrokeFont: {
        // Fonts count from 1, the list from 0.
        int16_t& variable = *static_cast<int16_t*>(item.target);
        uint8_t value = static_cast<uint8_t>((variable & 0xFF) - 1);
        strokeFontList.variable = &value;
        ChooseFromList(strokeFontList);
        variable = static_cast<int16_t>((variable & ~0xFF) | static_cast<uint8_t>(value + 1));
        break;
    }
    case ItemKind::List: ChooseFromList(*static_cast<ChoiceList*>(item.target)); break;
    default: break;
    }
}

// Box geometry: metrics, column widths, position.
void Measure(MenuFrame& f, int xPercent, int yPercent)
{
    UseUiFont();
    f.cw = TextWidth("W");
    f.lh = TextHeight("W") + 4;
    int labelWidth = 0, valueWidth = 0;
    for (int i = 0; i < f.count; ++i) {
        labelWidth = std::max(labelWidth, static_cast<int>(f.items[i].label.size()));
        valueWidth = std::max(valueWidth, ValueColumnWidth(f.items[i].kind));
    }
    if (valueWidth > 0)
        ++labelWidth;
    f.labelWidth = labelWidth;
    f.valueWidth = valueWidth;
    const long w = static_cast<long>(labelWidth + valueWidth + 2) * f.cw;
    const long h = static_cast<long>(f.count + 2) * f.lh;
    PlaceBox(xPercent, yPercent, w, h, f.x1, f.y1, f.x2, f.y2);
}

void MoveHighlight(const MenuFrame& f, uint8_t& selection, int k)
{
    f.Highlight(selection, UiColour(ColPopupBackground));
    selection = static_cast<uint8_t>(k);
    f.Highlight(selection, UiColour(ColHighlight));
}

// The first item from the top (or from the bottom) whose hotkey matches.
int FindHotkey(const MenuFrame& f, KeyCode key, bool fromTop)
{
    const uint8_t wanted = static_cast<uint8_t>(UpperAscii(static_cast<char>(key)));
    for (int n = 0; n < f.count; ++n) {
        const int k = fromTop ? n + 1 : f.count - n;
        const uint8_t hot = HotkeyChar(f.items[k - 1]);
        if (hot != 0 && static_cast<uint8_t>(UpperAscii(static_cast<char>(hot))) == wanted)
            return k;
    }
    return 0;
}

// Acts on the chosen item; true when it ends the loop.
bool Choose(MenuFrame& f, uint8_t& selection, int k)
{
    MoveHighlight(f, selection, k);
    DialogItem& item = f.items[k - 1];
    switch (item.kind) {
    case ItemKind::Toggle:
        if (item.target != nullptr) {
            bool& value = *static_cast<bool*>(item.target);
            value = !value;
            DrawItem(f, k);
            f.Highlight(k, UiColour(ColHighlight));
        }
        return false;
    case ItemKind::Integer:
    case ItemKind::Real:
    case ItemKind::Text: EditItem(f, k); return false;
    case ItemKind::Action: return true;
    case ItemKind::ProcReopen:
        f.after = item.proc != nullptr ? item.proc : DoNothing;
        f.reopen = true;
        return true;
    case ItemKind::ProcClose: f.after = item.proc != nullptr ? item.proc : DoNothing; return true;
    case ItemKind::ProcInPlace:
        if (item.proc != nullptr)
            item.proc();
        UseUiFont();
        return false;
    case ItemKind::FileType:
    case ItemKind::StrokeFont:
    case ItemKind::Port:
    case ItemKind::List:
    case ItemKind::Colour:
        ChooseItemValue(item);
        UseUiFont();
        DrawItem(f, k);
        f.Highlight(k, UiColour(ColHighlight));
        return item.kind == ItemKind::Colour;
    }
    return false;
}

void ShowItemHelp(const DialogItem& item)
{
    std::string message;
    if (!ShowHelp(50, 50, item.help, message))
        MessageBox(message);
    UseUiFont();
}

} // namespace

void RunDialog(int xPercent, int yPercent, DialogItem* items, int count, uint8_t& selection)
{
    if (items == nullptr || count < 1) {
        selection = 0;
        return;
    }
    count = std::min(count, 255);
    for (;;) {
        MenuFrame f;
        f.items = items;
        f.count = count;
        Measure(f, xPercent, yPercent);
        if (selection < 1)
            selection = 1;
        if (selection > count)
            selection = static_cast<uint8_t>(count);

        f.area.Save(f.x1, f.y1, f.x2, f.y2);
        PushKeyLine(kMenuHint);
        UseUiFont();
        DrawPopupBox(f.x1, f.y1, f.x2, f.y2);
        for (int k = 1; k <= count; ++k)
            DrawItem(f, k);
        f.Highlight(selection, UiColour(ColHighlight));
        Trace("dialog " + items[0].label);

        ClearInput();
        for (bool done = false; !done;) {
            const KeyCode key = ReadInput();
            switch (key) {
            case Key::Up:
                MoveHighlight(f, selection, selection > 1 ? selection - 1 : count);
                break;
            case Key::MouseMoveUp:
                if (selection > 1)
                    MoveHighlight(f, selection, selection - 1);
                break;
            case Key::Down:
                MoveHighlight(f, selection, selection < count ? selection + 1 : 1);
                break;
            case Key::MouseMoveDown:
                if (selection < count)
                    MoveHighlight(f, selection, selection + 1);
                break;
            case Key::Esc:
            case Key::MouseRight:
                selection = 0;
                done = true;
                break;
            case Key::Enter:
            case Key::MouseLeft: done = Choose(f, selection, selection); break;
            case Key::F1:
            case Key::MouseMiddle: ShowItemHelp(items[selection - 1]); break;
            default: {
                int k = 0;
                if (key >= 'a' && key <= 'z')
                    k = FindHotkey(f, key, true);
                else if (key >= '!' && key <= 'Z')
                    k = FindHotkey(f, key, false);
                if (k > 0)
                    done = Choose(f, selection, k);
                break;
            }
            }
        }
        PopKeyLine();
        f.area.Restore();
        SetWriteMode(CopyPut);
        f.after();
        if (!f.reopen)
            break;
    }
    Trace("chosen " + std::to_string(selection));
}

void RunDialogCentred(DialogItem* items, int count, uint8_t& selection)
{
    RunDialog(50, 50, items, count, selection);
}

void ChooseFromList(ChoiceList& list)
{
    if (list.variable == nullptr || list.entries.empty())
        return;
    std::vector<DialogItem> items;
    for (const std::string& entry : list.entries)
        items.push_back(DialogItem{entry, 0, 0, ItemKind::Action, nullptr, nullptr});
    uint8_t selection = static_cast<uint8_t>(*list.variable + 1);
    RunDialogCentred(items.data(), static_cast<int>(items.size()), selection);
    if (selection > 0)
        *list.variable = static_cast<uint8_t>(selection - 1);
}

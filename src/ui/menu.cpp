// The menu runner: box geometry, the rows with their value columns, the key
// table, hotkeys, help, choosing a row by what it binds and does, and the
// memory of each table's converted labels and last choice.
#include "ui/menu.h"

#include <algorithm>
#include <string>
#include <unordered_map>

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

const char* const kMenuHint =
    "F1-Hilfe   ESC-Abbruch   " KEY_DOWN_ARROW "   " KEY_UP_ARROW "   " KEY_ENTER_SYMBOL "-Auswahl";

void DoNothing() {}

// One open menu box over its rows and their labels as shown.
struct MenuFrame {
    std::span<const RowView> rows;
    const std::vector<std::string>* labels = nullptr;
    int count = 0;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int cw = 8, lh = 12;
    int labelWidth = 0, valueWidth = 0;
    SaveArea area;
    void (*after)() = DoNothing;
    bool reopen = false;

    const RowView& Row(int k) const { return rows[static_cast<size_t>(k - 1)]; }
    const std::string& Label(int k) const { return (*labels)[static_cast<size_t>(k - 1)]; }
    int ValueX() const { return x1 + (1 + labelWidth) * cw; }
    int Baseline(int k) const { return y1 + (k + 1) * lh; }
    void Highlight(int k, int colour) const { DrawRowHighlight(x1, x2, Baseline(k) + 1, colour); }
};

// The hotkey character of row k, or 0 when it has none.
uint8_t HotkeyChar(const MenuFrame& f, int k)
{
    const uint8_t hotkey = f.Row(k).hotkey;
    const std::string& label = f.Label(k);
    if (hotkey == 0 || hotkey > label.size())
        return 0;
    return static_cast<uint8_t>(label[hotkey - 1u]);
}

// What choosing the row does: a bound value makes a plain row an edit.
Then Effect(const RowView& row)
{
    if (row.then == Then::Close && !std::holds_alternative<std::monostate>(row.value))
        return Then::Edit;
    return row.then;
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
        const int pts[8][2] = {{px, py}, {py, px}, {-py, px}, {-px, py}, {-px, -py}, {-py, -px}, {py, -px}, {px, -py}};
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
    const RowView& row = f.Row(k);
    const int yb = f.Baseline(k);
    ClearRow(f, k, f.x1 + f.cw);
    SetColor(UiColour(ColPopupText));
    OutTextXY(f.x1 + f.cw, yb, f.Label(k));
    const uint8_t hot = HotkeyChar(f, k);
    if (hot != 0) {
        SetColor(UiColour(ColHotkey));
        OutTextXY(f.x1 + row.hotkey * f.cw, yb, std::string(1, static_cast<char>(hot)));
    }
    if (const auto* toggle = std::get_if<bool*>(&row.value)) {
        if (*toggle != nullptr)
            DrawToggle(f.ValueX(), yb, **toggle);
        return;
    }
    const std::string value = ValueText(row.value);
    if (!value.empty()) {
        SetColor(UiColour(ColPopupText));
        OutTextXY(f.ValueX(), yb, value);
    }
}

// Edits the value of a number or text row in place.
void EditItem(MenuFrame& f, int k)
{
    const Binding& value = f.Row(k).value;
    const auto* number = std::get_if<int16_t*>(&value);
    const auto* real = std::get_if<float*>(&value);
    const auto* text = std::get_if<String79*>(&value);
    if ((number != nullptr && *number == nullptr) || (real != nullptr && *real == nullptr) ||
        (text != nullptr && *text == nullptr))
        return;
    ClearRow(f, k, f.ValueX());
    MoveTo(f.ValueX(), f.Baseline(k));
    bool cancelled = false;
    if (number != nullptr) {
        std::string edited;
        EditLine(edited, 6, cancelled);
        int parsed = 0;
        if (!cancelled && ParseInteger(edited, parsed))
            **number = static_cast<int16_t>(parsed);
    } else if (real != nullptr) {
        std::string edited;
        EditLine(edited, 10, cancelled);
        float parsed = 0.0f;
        if (!cancelled && ParseReal(edited, parsed))
            **real = parsed;
    } else if (text != nullptr) {
        std::string edited = (*text)->Str();
        EditLine(edited, 79, cancelled);
        if (!cancelled)
            **text = edited;
    }
    UseUiFont();
    DrawItem(f, k);
    f.Highlight(k, UiColour(ColHighlight));
}

// The entries of a choice list as rows of a box of their own.
std::vector<std::string> EntryLabels(Choices list) { return std::vector<std::string>(list.begin(), list.end()); }

// The choice list of a choice row on its variable. The box opens on the
// current entry; the index arithmetic is 8-bit, as the variables are.
void ChooseItemValue(const Binding& value)
{
    if (const auto* choice = std::get_if<ChoiceOf8>(&value)) {
        if (choice->value == nullptr || choice->list.empty())
            return;
        const int k = RunList(EntryLabels(choice->list), Place{}, static_cast<uint8_t>(*choice->value + 1));
        if (k > 0)
            *choice->value = static_cast<uint8_t>(k - 1);
    } else if (const auto* low = std::get_if<LowByteOf16>(&value)) {
        if (low->value == nullptr || low->list.empty())
            return;
        int16_t& variable = *low->value;
        uint8_t index = static_cast<uint8_t>((variable & 0xFF) - low->offset);
        const int k = RunList(EntryLabels(low->list), Place{}, static_cast<uint8_t>(index + 1));
        if (k > 0)
            index = static_cast<uint8_t>(k - 1);
        variable = static_cast<int16_t>((variable & ~0xFF) | static_cast<uint8_t>(index + low->offset));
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
        labelWidth = std::max(labelWidth, static_cast<int>((*f.labels)[i].size()));
        valueWidth = std::max(valueWidth, ValueColumnWidth(f.rows[i].value));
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
        const uint8_t hot = HotkeyChar(f, k);
        if (hot != 0 && static_cast<uint8_t>(UpperAscii(static_cast<char>(hot))) == wanted)
            return k;
    }
    return 0;
}

// Acts on the chosen row; true when it ends the loop.
bool Choose(MenuFrame& f, uint8_t& selection, int k)
{
    MoveHighlight(f, selection, k);
    const RowView& row = f.Row(k);
    const Then then = Effect(row);
    switch (then) {
    case Then::Close: return true;
    case Then::Edit:
    case Then::EditThenClose:
        if (const auto* toggle = std::get_if<bool*>(&row.value)) {
            if (*toggle != nullptr) {
                **toggle = !**toggle;
                DrawItem(f, k);
                f.Highlight(k, UiColour(ColHighlight));
            }
        } else if (std::holds_alternative<ChoiceOf8>(row.value) || std::holds_alternative<LowByteOf16>(row.value)) {
            ChooseItemValue(row.value);
            UseUiFont();
            DrawItem(f, k);
            f.Highlight(k, UiColour(ColHighlight));
        } else {
            EditItem(f, k);
        }
        return then == Then::EditThenClose;
    case Then::RunReopen:
        f.after = row.proc != nullptr ? row.proc : DoNothing;
        f.reopen = true;
        return true;
    case Then::RunClose: f.after = row.proc != nullptr ? row.proc : DoNothing; return true;
    case Then::RunInPlace:
        if (row.proc != nullptr)
            row.proc();
        UseUiFont();
        return false;
    }
    return false;
}

void ShowItemHelp(const RowView& row)
{
    std::string message;
    if (!ShowHelp(50, 50, row.help, message))
        MessageBox(message);
    UseUiFont();
}

// The box loop: shows the rows until one is reported or the box is
// cancelled; selection is in and out (1..count chosen, 0 cancelled).
void RunFrame(std::span<const RowView> rows, const std::vector<std::string>& labels, Place place, uint8_t& selection)
{
    int count = static_cast<int>(std::min(rows.size(), labels.size()));
    if (count < 1) {
        selection = 0;
        return;
    }
    count = std::min(count, 255);
    for (;;) {
        MenuFrame f;
        f.rows = rows;
        f.labels = &labels;
        f.count = count;
        Measure(f, place.xPercent, place.yPercent);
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
        Trace("dialog " + labels[0]);

        ClearInput();
        for (bool done = false; !done;) {
            const KeyCode key = ReadInput();
            switch (key) {
            case Key::Up: MoveHighlight(f, selection, selection > 1 ? selection - 1 : count); break;
            case Key::MouseMoveUp:
                if (selection > 1)
                    MoveHighlight(f, selection, selection - 1);
                break;
            case Key::Down: MoveHighlight(f, selection, selection < count ? selection + 1 : 1); break;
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
            case Key::MouseMiddle: ShowItemHelp(f.Row(selection)); break;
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

// What the runner keeps per table: the labels as shown (with the source
// texts they came from, so a table built anew at the same address is
// converted anew) and the row chosen last.
struct Memory {
    std::vector<std::string_view> sources;
    std::vector<std::string> labels;
    bool used = false;
    uint8_t last = 0;
};

std::unordered_map<const void*, Memory>& Memories()
{
    static std::unordered_map<const void*, Memory> memories;
    return memories;
}

bool SameSources(const Memory& m, std::span<const RowView> rows)
{
    if (m.sources.size() != rows.size())
        return false;
    for (size_t i = 0; i < rows.size(); ++i)
        if (m.sources[i].data() != rows[i].label.data() || m.sources[i].size() != rows[i].label.size())
            return false;
    return true;
}

} // namespace

int RunRows(const void* key, std::span<const RowView> rows, Place place, Start start, int first)
{
    Memory& m = Memories()[key];
    if (!SameSources(m, rows)) {
        m.sources.clear();
        m.labels.clear();
        for (const RowView& row : rows) {
            m.sources.push_back(row.label);
            m.labels.push_back(Cp437(std::string(row.label)));
        }
    }
    if (start == Start::Fixed || !m.used) {
        m.last = static_cast<uint8_t>(first);
        m.used = true;
    }
    uint8_t selection = start == Start::Fixed ? static_cast<uint8_t>(first) : m.last;
    RunFrame(rows, m.labels, place, selection);
    if (selection != 0)
        m.last = selection;
    return selection;
}

int RunList(const std::vector<std::string>& labels, Place place, int first, uint8_t hotkey)
{
    std::vector<RowView> rows(labels.size());
    for (RowView& row : rows)
        row.hotkey = hotkey;
    uint8_t selection = static_cast<uint8_t>(first);
    RunFrame(rows, labels, place, selection);
    return selection;
}

void ResetMenuMemory() { Memories().clear(); }

void ResetMenuMemory(const void* table) { Memories().erase(table); }

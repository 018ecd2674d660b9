// ListBox: the paged list with highlight and the arrows that show more
// entries above or below.
#include "ui/listbox.h"

#include <algorithm>

#include "platform/bios.h"
#include "platform/graph.h"
#include "ui/dialog.h"
#include "ui/input.h"
#include "ui/popup.h"
#include "ui/style.h"

namespace {

// Keeps a list of entries cut to a fixed length and shows one page of it at a time in a popup box.
// Open computes the box from the font metrics, and the screen beneath is saved before the first
// drawing, either there or in SetItems. Run turns input events into Select calls, which repaint
// only the highlight while the selection stays on the page and otherwise go through Draw. Close
// puts the saved screen back.
const char* const kListHint =
    "ESC-Abbruch   " KEY_ENTER_SYMBOL "-Auswahl  " KEY_UP_ARROW " " KEY_DOWN_ARROW " PgUp PgDn Home End-Bl\x84ttern";

// One hook shared by all list boxes; while it is null, the lines go to the trace only.
void (*resultHook)(const std::string&) = nullptr;

} // namespace

void SetResultHook(void (*hook)(const std::string& line)) { resultHook = hook; }

void ListBox::ReportResults() const
{
    for (const std::string& entry : entries_) {
        Trace("line " + entry);
        if (resultHook != nullptr)
            resultHook(entry);
    }
}

void ListBox::Open(const std::vector<std::string>* entries, int entrySize, int cols, int rows, int selection,
                   int xPercent, int yPercent)
{
    Close();
    entrySize_ = std::max(0, entrySize);
    cols_ = std::max(1, cols);
    rows_ = std::max(1, rows);
    top_ = 0;
    hasItems_ = entries != nullptr;
    entries_.clear();
    if (entries != nullptr)
        for (const std::string& e : *entries)
            entries_.push_back(e.substr(0, static_cast<size_t>(entrySize_)));
    // Kept at 1 or more even for an empty list, so row arithmetic stays 1-based.
    selection_ = std::min(std::max(1, selection), std::max(1, Count()));
    // The UI font must be set before measuring, since cell width and line height fix the box size.
    UseUiFont();
    cw_ = TextWidth("W");
    lh_ = TextHeight("W") + 4;
    const long w = static_cast<long>(cols_ + 2) * cw_;
    const long h = static_cast<long>(rows_ + 2) * lh_ + 3;
    PlaceBox(xPercent, yPercent, w, h, x1_, y1_, x2_, y2_);
    open_ = true;
    if (hasItems_) {
        area_.Save(x1_, y1_, x2_, y2_);
        Trace("list " + std::to_string(Count()));
        Draw();
    }
}

void ListBox::SetItems(const std::vector<std::string>& entries, int entrySize, int selection)
{
    if (!open_)
        return;
    entrySize_ = std::max(0, entrySize);
    entries_.clear();
    for (const std::string& e : entries)
        entries_.push_back(e.substr(0, static_cast<size_t>(entrySize_)));
    // Taken unclamped; Draw brings it into 1..count once there are entries.
    selection_ = selection;
    top_ = 0;
    // Saved only before the first drawing; a later save would capture the box itself as
    // background.
    if (!hasItems_ || area_.Empty()) {
        area_.Save(x1_, y1_, x2_, y2_);
        Trace("list " + std::to_string(Count()));
    }
    hasItems_ = true;
    Draw();
}

void ListBox::DrawHighlight(int colour) const
{
    const int row = selection_ - top_;
    DrawRowHighlight(x1_, x2_, y1_ + (row + 1) * lh_ + 1, colour);
}

void ListBox::Draw()
{
    UseUiFont();
    DrawPopupBox(x1_, y1_, x2_, y2_);
    const int count = Count();
    if (count <= 0 || !hasItems_)
        return;
    selection_ = std::min(std::max(1, selection_), count);
    // The page moves in whole steps of rows_: with 10 rows and selection 25, top_ goes 0, 10, 20
    // and the entry lands on row 5. rows_ is at least 1, so both loops end.
    while (rows_ < selection_ - top_)
        top_ += rows_;
    while (selection_ - top_ <= 0)
        top_ -= rows_;
    top_ = std::max(0, top_);
    SetColor(UiColour(ColPopupText));
    for (int row = 1; row <= rows_ && top_ + row <= count; ++row) {
        const std::string& entry = entries_[static_cast<size_t>(top_ + row - 1)];
        OutTextXY(x1_ + cw_, y1_ + (row + 1) * lh_, entry.substr(0, static_cast<size_t>(cols_)));
    }
    DrawHighlight(UiColour(ColHighlight));
    SetColor(UiColour(ColHighlight));
    const int xc = (x1_ + x2_) / 2;
    if (top_ > 0) {
        SetTextJustify(CenterText, TopText);
        OutTextXY(xc, y1_ + 3, KEY_UP_ARROW);
    }
    if (top_ + rows_ < count) {
        SetTextJustify(CenterText, BottomText);
        OutTextXY(xc, y2_ - 3, KEY_DOWN_ARROW);
    }
    SetTextJustify(LeftText, BottomText);
}

void ListBox::Select(int k)
{
    // Without entries the result is 1, whatever k is.
    if (!open_ || !hasItems_ || Count() <= 0) {
        selection_ = std::max(1, std::min(k, Count()));
        return;
    }
    UseUiFont();
    // Erased before selection_ changes, because DrawHighlight derives the row from it.
    DrawHighlight(UiColour(ColPopupBackground));
    selection_ = std::max(1, std::min(k, Count()));
    const int row = selection_ - top_;
    if (row < 1 || row > rows_)
        Draw();
    else
        DrawHighlight(UiColour(ColHighlight));
}

int ListBox::Run()
{
    PushKeyLine(kListHint);
    // Drops input left from before, so a stale key cannot choose an entry.
    ClearInput();
    for (;;) {
        switch (ReadInput()) {
        case Key::Enter:
        // An empty list gives 0, the same as cancelling.
        case Key::MouseLeft: PopKeyLine(); return Count() > 0 ? selection_ : 0;
        case Key::Esc:
        case Key::MouseRight: PopKeyLine(); return 0;
        case Key::Home: Select(1); break;
        case Key::Up:
        case Key::MouseMoveUp: Select(selection_ - 1); break;
        case Key::PgUp: Select(selection_ - rows_); break;
        case Key::End: Select(Count()); break;
        case Key::Down:
        case Key::MouseMoveDown: Select(selection_ + 1); break;
        case Key::PgDn: Select(selection_ + rows_); break;
        default: break;
        }
    }
}

void ListBox::Close()
{
    if (!open_)
        return;
    // selection_ and top_ are left alone, so Selection() can still be read after closing.
    area_.Restore();
    open_ = false;
    hasItems_ = false;
    entries_.clear();
}

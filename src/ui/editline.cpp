// The one-line text editor behind every text and number field: a window
// of 17 characters with scrolling marks and the blinking insertion mark.
#include <algorithm>
#include <string>

#include "platform/graph.h"
#include "ui/dialog.h"
#include "ui/input.h"
#include "ui/popup.h"
#include "ui/style.h"

namespace {

// Edits one line of text in place, showing a window of it that scrolls sideways under the
// insertion mark. EditLine keeps two positions, the cursor in the text and the first visible
// character, and each key changes the text or these two. After a key the field is repainted from
// them by DrawField and the mark is put back. The caller must set the graphics position
// beforehand, because the field starts there. Enter keeps the text, while Esc puts back the
// starting text and sets cancelled.
const char* const kEditHint = "ESC-Abbruch   " KEY_ENTER_SYMBOL "-\x9A"
                              "bernahme   " KEY_UP_ARROW "-L\x94schen";

// The field's geometry: x0, y0 is where the first visible character is drawn, cw the width of one
// character cell in pixels, and window the number of characters shown at once.
struct Field {
    int x0 = 0, y0 = 0, cw = 8;
    int window = 17;
};

void DrawField(const Field& f, const std::string& text, int first)
{
    SetFillStyle(SolidFill, UiColour(ColPopupBackground));
    // The cleared bar is one cell wider than the text on both sides, which covers the scrolling
    // marks drawn there, so old marks vanish with the old text.
    Bar(f.x0 - f.cw, f.y0 - TextHeight("/"), f.x0 + f.cw * (f.window + 1), f.y0);
    SetColor(UiColour(ColPopupText));
    const int length = static_cast<int>(text.size());
    // Zero for an empty text, in which case nothing is drawn over the cleared bar.
    const int n = std::min(length - first, f.window);
    if (n > 0)
        OutTextXY(f.x0, f.y0, text.substr(static_cast<size_t>(first), static_cast<size_t>(n)));
    if (first > 0)
        OutTextXY(f.x0 - f.cw, f.y0, "\xAE");
    if (length - first > f.window)
        OutTextXY(f.x0 + f.cw * f.window, f.y0, "\xAF");
}

} // namespace

void EditLine(std::string& text, int maximum, bool& cancelled)
{
    maximum = std::max(0, std::min(maximum, 255));
    if (static_cast<int>(text.size()) > maximum)
        text.resize(static_cast<size_t>(maximum));
    PushKeyLine(kEditHint);
    UseUiFont();
    Field f;
    f.x0 = GetX();
    f.y0 = GetY();
    f.cw = TextWidth("A");
    // A short field shows one character less than it can hold: maximum 10 gives a window of 9, and
    // the text scrolls once it is full. Maximum 1 would give 0 and is raised to 1 below.
    f.window = maximum < 18 ? maximum - 1 : 17;
    if (f.window < 1)
        f.window = 1;
    // Taken after the cut to maximum, so a cancel gives back the shortened text.
    const std::string copy = text;
    cancelled = false;
    ClearInput();
    int first = 0;
    int cursor = static_cast<int>(text.size());
    // The cursor may stand one cell past the last visible character. A text of 20 characters
    // starts with cursor 20 and first 3, showing characters 3 to 19 with the mark behind them.
    if (cursor - first > f.window)
        first = cursor - f.window;

    const auto Place = [&]() { MoveTo(f.x0 + f.cw * (cursor - first), f.y0); };
    DrawField(f, text, first);
    Place();
    ShowInsertionMark();
    for (bool done = false; !done;) {
        const KeyCode key = ReadInput();
        // The length before this key is handled; it is out of date after an insertion or deletion,
        // so the scroll correction below asks for the size again.
        const int length = static_cast<int>(text.size());
        // The mark is paused before the field is repainted and resumed once Place has moved the
        // position.
        PauseInsertionMark();
        if (key >= 32 && key <= 254) {
            if (length < maximum) {
                text.insert(text.begin() + cursor, static_cast<char>(key));
                ++cursor;
                if (cursor - first > f.window)
                    ++first;
            }
        } else {
            switch (key) {
            case Key::Backspace:
                // At the left edge of a scrolled field the window scrolls
                // back with the insertion mark, so no character is out of
                // reach of Backspace.
                if (cursor > 0) {
                    text.erase(static_cast<size_t>(cursor - 1), 1);
                    --cursor;
                    first = std::min(first, cursor);
                }
                break;
            case Key::Del:
                if (cursor < length)
                    text.erase(static_cast<size_t>(cursor), 1);
                break;
            case Key::Left:
            case Key::MouseMoveLeft:
                if (cursor > 0) {
                    --cursor;
                    if (cursor < first)
                        --first;
                }
                break;
            case Key::Right:
            case Key::MouseMoveRight:
                if (cursor < length) {
                    ++cursor;
                    if (cursor - first > f.window)
                        ++first;
                }
                break;
            case Key::Home:
                cursor = 0;
                first = 0;
                break;
            case Key::End:
                cursor = length;
                // With 40 characters and a window of 17, first becomes 23; a text that already
                // fits to its end is not scrolled.
                if (length - first > f.window)
                    first = length - f.window;
                break;
            // Clears the whole text, but Esc can still bring the starting text back from copy.
            case Key::Up:
                text.clear();
                cursor = 0;
                first = 0;
                break;
            case Key::Enter:
            case Key::MouseLeft: done = true; break;
            case Key::Esc:
            case Key::MouseRight:
                text = copy;
                cancelled = true;
                done = true;
                break;
            default: break;
            }
        }
        // While characters are hidden left of the window it stays full: a
        // deletion pulls the hidden ones back in, so the field never looks
        // empty (or shows only "«") while it still holds text.
        first = std::min(first, std::max(0, static_cast<int>(text.size()) - f.window));
        if (!done) {
            DrawField(f, text, first);
            Place();
            ResumeInsertionMark();
        }
    }
    HideInsertionMark();
    // The finished field is drawn from its first character, however far it was scrolled, after the
    // mark is gone.
    DrawField(f, text, 0);
    PopKeyLine();
}

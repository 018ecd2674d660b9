// The small modal boxes: notice, message, yes/no question, the input box
// with its edit field, and the question for a real number.
#include <cmath>
#include <string>

#include "platform/bios.h"
#include "platform/graph.h"
#include "ui/dialog.h"
#include "ui/input.h"
#include "ui/popup.h"
#include "ui/savearea.h"
#include "ui/style.h"
#include "ui/values.h"

namespace {

// The one notice box: notice, message, yes/no and input boxes never nest.
struct NoticeBox {
    bool open = false;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    SaveArea area;
};
NoticeBox notice;

bool (*boxHook)(BoxKind, const std::string&) = nullptr;

// Shown texts are cut to 79 characters; the blank text that only sizes the
// input box is taken whole, so that a long prompt still fits beside its field.
void OpenNotice(std::string text, const std::string& hint, bool cut = true)
{
    if (notice.open)
        HideNotice();
    if (cut && text.size() > 79)
        text.resize(79);
    UseUiFont();
    const int m = 2 * TextWidth("M");
    const int w = TextWidth(text);
    const int h = TextHeight(text);
    notice.x1 = (GetMaxX() - w) / 2 - m;
    notice.x2 = (w + GetMaxX()) / 2 + m;
    notice.y1 = (GetMaxY() - h) / 2 - m;
    notice.y2 = (h + GetMaxY()) / 2 + m;
    notice.area.Save(notice.x1, notice.y1, notice.x2, notice.y2);
    notice.open = true;
    PushKeyLine(hint);
    UseUiFont();
    DrawPopupBox(notice.x1, notice.y1, notice.x2, notice.y2);
    SetColor(UiColour(ColPopupText));
    SetTextJustify(CenterText, CenterText);
    OutTextXY((notice.x1 + notice.x2) / 2, (notice.y1 + notice.y2) / 2, text);
    SetTextJustify(LeftText, BottomText);
}

} // namespace

void ShowNotice(const std::string& text)
{
    Trace("notice " + text);
    OpenNotice(text, std::string());
}

void HideNotice()
{
    if (!notice.open)
        return;
    notice.area.Restore();
    notice.open = false;
    PopKeyLine();
}

void SetBoxHook(bool (*hook)(BoxKind kind, const std::string& text)) { boxHook = hook; }

void MessageBox(const std::string& text)
{
    Trace("message " + text);
    if (boxHook != nullptr && boxHook(BoxKind::Message, text))
        return;
    OpenNotice(text, "Dr\x81"
                     "cke irgend eine Taste ...");
    ClearInput();
    ReadInput();
    HideNotice();
}

bool AskYesNo(const std::string& text)
{
    Trace("ask " + text);
    if (boxHook != nullptr && boxHook(BoxKind::Question, text)) {
        Trace("answer no");
        return false;
    }
    OpenNotice(text, "J,Y," KEY_ENTER_SYMBOL "-Ja   N,ESC-Nein");
    ClearInput();
    bool answer = false;
    for (bool done = false; !done;) {
        switch (ReadInput()) {
        case Key::Enter:
        case 'J':
        case 'Y':
        case 'j':
        case 'y':
        case Key::MouseLeft:
            answer = true;
            done = true;
            break;
        case Key::Esc:
        case 'N':
        case 'n':
        case Key::MouseRight:
            answer = false;
            done = true;
            break;
        default: break;
        }
    }
    HideNotice();
    Trace(answer ? "answer yes" : "answer no");
    return answer;
}

std::optional<std::string> AskText(const std::string& prompt, std::string initial)
{
    Trace("input " + prompt);
    std::string shown = prompt.size() > 79 ? prompt.substr(0, 79) : prompt;
    OpenNotice(std::string(shown.size() + 18, ' '), std::string(), false);
    const int m = TextWidth("M");
    const int x = notice.x1 + 2 * m;
    const int y = notice.y1 + TextHeight("M") + 2 * m;
    SetColor(UiColour(ColPopupText));
    OutTextXY(x, y, shown);
    // One blank after the prompt: the field's left mark goes there.
    MoveTo(x + TextWidth(shown) + TextWidth("A"), y);
    bool cancelled = false;
    EditLine(initial, 79, cancelled);
    HideNotice();
    Trace(cancelled ? std::string("cancelled") : "entered " + initial);
    if (cancelled)
        return std::nullopt;
    return initial;
}

std::optional<float> AskReal(const std::string& prompt, float initial)
{
    // A text that is no number in the single range asks again; an empty
    // one keeps the initial value.
    std::string text;
    for (;;) {
        const std::optional<std::string> answer = AskText(prompt, text);
        if (!answer)
            return std::nullopt;
        text = *answer;
        if (text.empty())
            return initial;
        long double v = 0;
        if (ParseRealText(text, v) && std::fabs(v) <= 3.4028234663852886e38L)
            return static_cast<float>(v);
    }
}

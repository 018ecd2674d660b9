// The key line at the top of the screen with its stack of hints, the status
// line at the bottom, and the UI text metrics.
#include <string>
#include <vector>

#include "platform/graph.h"
#include "ui/dialog.h"
#include "ui/popup.h"
#include "ui/style.h"

namespace {

// The hints of the open popups; the top entry is what the key line shows.
std::vector<std::string> keyLines;

// One character at a time: the first in the hotkey colour, "-" and
// character 255 switch to the text colour (and are drawn in it), a blank
// switches back to the hotkey colour.
void DrawBar(int y1, int y2, int yCentre, const std::string& text)
{
    if (!GraphicsActive())
        return;
    int font = 0, direction = 0, size = 1, h = 0, v = 0;
    GetTextSettings(font, direction, size, h, v);
    const int colour = GetColor();
    UseUiFont();
    SetFillStyle(SolidFill, UiColour(ColPopupBackground));
    Bar(0, y1, GetMaxX(), y2);
    SetTextJustify(LeftText, CenterText);
    int x = PopupCharWidth();
    int current = UiColour(ColHotkey);
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '-' || u == 255)
            current = UiColour(ColPopupText);
        else if (c == ' ')
            current = UiColour(ColHotkey);
        const std::string one(1, c);
        SetColor(current);
        OutTextXY(x, yCentre, one);
        x += TextWidth(one);
    }
    SetTextStyle(font, direction, size);
    SetTextJustify(h, v);
    SetColor(colour);
}

// Text heights in the UI font, whatever font the caller has set.
int UiTextHeight(const std::string& text)
{
    int font = 0, direction = 0, size = 1, h = 0, v = 0;
    GetTextSettings(font, direction, size, h, v);
    SetTextStyle(*uiStyle.font, HorizDir, *uiStyle.size);
    const int height = TextHeight(text);
    SetTextStyle(font, direction, size);
    return height;
}

} // namespace

int UiLineHeight() { return 3 * UiTextHeight("(") / 2; }

int PopupLineHeight() { return UiTextHeight("W") + 4; }

void DrawKeyLine()
{
    if (!GraphicsActive())
        return;
    UseUiFont();
    const int L = UiLineHeight();
    DrawBar(0, L, L / 2, keyLines.empty() ? std::string() : keyLines.back());
}

void DrawStatusLine(const std::string& text)
{
    if (!GraphicsActive())
        return;
    UseUiFont();
    const int L = UiLineHeight();
    DrawBar(GetMaxY() - L, GetMaxY(), GetMaxY() - L / 2, text);
}

void PushKeyLine(const std::string& text)
{
    keyLines.push_back(text.size() > 255 ? text.substr(0, 255) : text);
    DrawKeyLine();
}

void PopKeyLine()
{
    if (keyLines.empty())
        return;
    keyLines.pop_back();
    DrawKeyLine();
}

void ResetKeyLine(const std::string& text)
{
    keyLines.clear();
    PushKeyLine(text);
}

int KeyLineDepth() { return static_cast<int>(keyLines.size()); }

std::string KeyLineTop() { return keyLines.empty() ? std::string() : keyLines.back(); }

void ResetKeyLines()
{
    HideNotice();
    keyLines.clear();
}

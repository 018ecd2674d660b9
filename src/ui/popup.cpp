// Drawing helpers shared by the popups: UI font, box frame, highlight,
// placement in percent of the free screen space.
#include "ui/popup.h"

#include <cstdio>
#include <cstdlib>

#include "model/errors.h"
#include "platform/bios.h"
#include "platform/cp437.h"
#include "platform/graph.h"
#include "ui/style.h"

void UseUiFont()
{
    SetTextStyle(*uiStyle.font, HorizDir, *uiStyle.size);
    SetTextJustify(LeftText, BottomText);
    SetWriteMode(CopyPut);
}

int PopupCharWidth() { return TextWidth("W"); }

void DrawPopupBox(int x1, int y1, int x2, int y2)
{
    SetWriteMode(CopyPut);
    SetFillStyle(SolidFill, UiColour(ColPopupBackground));
    Bar(x1, y1, x2, y2);
    SetColor(UiColour(ColPopupFrame));
    Rectangle(x1, y1, x2, y2);
}

void DrawRowHighlight(int x1, int x2, int yb, int colour)
{
    SetColor(colour);
    Rectangle(x1 + 3, yb - TextHeight("W") - 4, x2 - 3, yb);
}

void PlaceBox(int xPercent, int yPercent, long w, long h, int& x1, int& y1, int& x2, int& y2)
{
    const long ax = static_cast<long>(xPercent) * (GetMaxX() - w) / 100;
    const long ay = static_cast<long>(yPercent) * (GetMaxY() - h) / 100;
    x1 = static_cast<int>(ax);
    y1 = static_cast<int>(ay);
    x2 = static_cast<int>(ax + w);
    y2 = static_cast<int>(ay + h);
}

void SaveAreaFailure()
{
    // Run-time error 101 (disk write error): the screen under a popup
    // could be saved nowhere. The program ends with the display back in
    // text mode, where the message can be read.
    CloseDown(101);
    std::printf("%s\n", ToUtf8("Laufzeitfehler 101: " + ErrorText(101)).c_str());
    std::fflush(stdout);
    std::exit(101);
}

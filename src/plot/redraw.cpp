// The screen layout: the window between key line and status line, the full
// redraw with status and key lines and the plot, and the redraw of the
// titles alone.
#include "plot/screen.h"

#include <unistd.h>

#include "model/config.h"
#include "model/plotsettings.h"
#include "platform/cp437.h"
#include "platform/graph.h"
#include "platform/keys.h"
#include "plot/cursor.h"
#include "ui/dialog.h"

namespace {

// The window the last Redraw composed into, in screen pixels.
struct WindowRect {
    float x1 = 0.0f, y1 = 0.0f, x2 = 640.0f, y2 = 480.0f;
};
WindowRect lastWindow;

} // namespace

void SetWindow(float x1, float y1, float x2, float y2)
{
    ScreenDevice& s = Screen();
    GraphDefaults();
    int a = 0, b = 0, c = 0, d = 0;
    ScreenPixel(x1, a);
    ScreenPixel(y1, b);
    ScreenPixel(x2, c);
    ScreenPixel(y2, d);
    SetViewPort(a, b, c, d, true);
    s.SetWriteMode(0);
    s.windowLeft = x1;
    s.windowTop = y1;
    s.windowRight = x2;
    s.windowBottom = y2;
    s.width = x2 - x1;
    s.height = y2 - y1;
}

void FullScreen()
{
    ScreenDevice& s = Screen();
    GraphDefaults();
    s.SetWriteMode(0);
    s.windowLeft = 0.0f;
    s.windowTop = 0.0f;
    s.width = static_cast<float>(GetMaxX());
    s.height = static_cast<float>(GetMaxY());
    s.windowRight = s.width;
    s.windowBottom = s.height;
}

std::string MainKeyLineText()
{
    return "?-Info  F1-Hilfe  F2-Ausgabe  F3-Lese  " KEY_ENTER_SYMBOL "-Menue  F5-Cursor  F10-Quit";
}

std::string StatusLineText()
{
    std::string directory;
    char buffer[4096];
    if (getcwd(buffer, sizeof buffer) != nullptr)
        directory = FileNameForDisplay(buffer);
    if (directory.empty() || directory.back() != '/')
        directory += '/';
    return "Pfad:\xFF" + directory + "    Extention:\xFF." + config.extension.Str();
}

void Redraw()
{
    ScreenDevice& s = Screen();
    const int font = screenSettings.font;
    const float size = static_cast<float>(screenSettings.size);
    FullScreen();
    s.SetTextStyle(font, 0, size);
    const float width = s.width;
    const float height = s.height;

    DrawStatusLine(StatusLineText());
    // The main key line is the bottom of the key line stack; a redraw
    // under a popup or a picking prompt keeps the hint on top of it.
    if (KeyLineDepth() == 0)
        ResetKeyLine(MainKeyLineText());
    else
        DrawKeyLine();

    const float L = static_cast<float>(UiLineHeight());
    s.SetTextStyle(font, 0, size);
    s.SetFillStyle(1, config.colours[ColBackground]);
    s.Bar(0.0f, L + 1.0f, width, height - L - 1.0f);
    const float W = s.TextWidth("W");
    const float k = plot.cursorOn ? 14.0f : 2.0f;
    lastWindow = {0.0f, 2.0f * L, width - k * W, height - 2.0f * L};
    SetWindow(lastWindow.x1, lastWindow.y1, lastWindow.x2, lastWindow.y2);
    s.windowFrame = Compose(s, CurrentScene(), font, size);
    FullScreen();
    s.screenFrame = s.windowFrame;
    s.screenFrame.left += lastWindow.x1;
    s.screenFrame.right += lastWindow.x1;
    s.screenFrame.top += lastWindow.y1;
    s.screenFrame.bottom += lastWindow.y1;
    if (plot.cursorOn)
        UpdateCursor(0, 0);
}

void RedrawTitles()
{
    ScreenDevice& s = Screen();
    SetWindow(lastWindow.x1, lastWindow.y1, lastWindow.x2, lastWindow.y2);
    ComposeTitles(s, CurrentScene(), s.windowFrame, screenSettings.font, static_cast<float>(screenSettings.size));
    FullScreen();
}

void LastPlotWindow(float& x1, float& y1, float& x2, float& y2)
{
    x1 = lastWindow.x1;
    y1 = lastWindow.y1;
    x2 = lastWindow.x2;
    y2 = lastWindow.y2;
}

const PlotFrame& ScreenPlotFrame() { return Screen().screenFrame; }

void DrawCurve(ScreenDevice& screen, int k) { DrawCurve(screen, CurrentScene(), screen.screenFrame, k); }

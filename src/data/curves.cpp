// Discarding the newest file's curves, with the rescale and redraw it needs.
#include "data/curves.h"

#include <algorithm>

#include "plot/cursor.h"
#include "plot/screen.h"
#include "plot/settings.h"

bool DiscardLastFileData()
{
    CurveTable& t = curveTable;
    if (t.nameCount == 0)
        return false;
    // The curves of the newest entry normally are the last slots. A graphic
    // file may have put them elsewhere: those go too, and the curves behind
    // them move up so that the table keeps no gaps. The freed slots end up
    // at the end with their attributes, for the next allocation.
    const uint8_t doomed = t.nameCount;
    auto first = t.curves.begin() + 1;
    auto end = t.curves.begin() + 1 + t.curveCount;
    auto cut = std::stable_partition(first, end, [doomed](const Curve& c) { return c.nameNumber != doomed; });
    for (auto it = cut; it != end; ++it)
        FreeArrays(*it);
    t.curveCount = static_cast<uint8_t>(cut - first);
    t.nameCount = static_cast<uint8_t>(t.nameCount - 1);
    if (t.nameCount == 0) {
        plot.x.scale = plot.y.scale = 1.0f;
        plot.x.exponent = plot.y.exponent = 0;
        plot.x.log = plot.y.log = false;
        AutoscaleX();
        AutoscaleY();
        UpdateAxes();
    }
    return true;
}

void DiscardLastFile()
{
    const bool wasCursorOn = plot.cursorOn;
    if (curveTable.nameCount == 1 && wasCursorOn)
        CursorOff();
    if (!DiscardLastFileData())
        return;
    Redraw();
}

// The help viewer: one page of the help file in a popup, until any input.
#include "ui/help.h"

#include <string>

#include "platform/bios.h"
#include "platform/cp437.h"
#include "platform/graph.h"
#include "platform/program.h"
#include "ui/dialog.h"
#include "ui/helpfile.h"
#include "ui/input.h"
#include "ui/popup.h"
#include "ui/savearea.h"
#include "ui/style.h"

#include <fstream>
#include <unistd.h>

namespace {

// Finds the help file, reads one page from it and shows that page in a popup until an input
// arrives. ShowHelp asks HelpFileName for the path, lets ReadHelpPage fill the page, and sizes the
// box from its line count and longest line. A path set here by SetHelpFileName takes the place of
// the search.
std::string helpFileOverride;

bool Readable(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return static_cast<bool>(f);
}

} // namespace

void SetHelpFileName(const std::string& path) { helpFileOverride = path; }

std::string HelpFileName()
{
    if (!helpFileOverride.empty())
        return helpFileOverride;
    // The program's own name names its help file: kurvo.hlp beside kurvo,
    // kurvo286.hlp beside kurvo286; an installed program keeps it in
    // ../share/kurvo.
    const std::string self = ProgramPath();
    const size_t slash = self.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : self.substr(0, slash);
    std::string base = slash == std::string::npos ? self : self.substr(slash + 1);
    const size_t dot = base.rfind('.');
    // A dot at the start is part of the name and stays; "kurvo.exe" becomes "kurvo".
    if (dot != std::string::npos && dot > 0)
        base.resize(dot);
    const std::string beside = dir + "/" + base + ".hlp";
    if (Readable(beside))
        return beside;
    const std::string shared = dir + "/../share/kurvo/" + base + ".hlp";
    if (Readable(shared))
        return shared;
    // With neither file readable the first path is returned anyway, and ReadHelpPage then reports
    // the failure.
    return beside;
}

bool ShowHelp(int xPercent, int yPercent, int topic, std::string& message)
{
    UseUiFont();
    HelpPage page;
    // Read before the screen or the key line is changed, so a failure leaves nothing to undo.
    if (!ReadHelpPage(HelpFileName(), topic, page, message))
        return false;
    Trace("help " + std::to_string(topic));

    const int cw = TextWidth("W");
    const int lh = TextHeight("W") + 2;
    // Two extra cells leave a margin: a longest line of 30 characters gives a box 32 cells wide.
    const long w = static_cast<long>(cw) * (page.longest + 2);
    const long h = static_cast<long>(lh) * (static_cast<long>(page.lines.size()) + 2);
    // The percentage divides the free space: 0 puts the box at the left edge, 100 at the right.
    // With GetMaxX 639, width 239 and 50 percent, x1 is 200.
    const int x1 = static_cast<int>(xPercent * (GetMaxX() - w) / 100);
    const int y1 = static_cast<int>(yPercent * (GetMaxY() - h) / 100);
    const int x2 = static_cast<int>(x1 + w);
    const int y2 = static_cast<int>(y1 + h);

    PushKeyLine(Cp437("Drücke irgend eine Taste ..."));
    SaveArea area;
    area.Save(x1, y1, x2, y2);
    UseUiFont();
    DrawPopupBox(x1, y1, x2, y2);
    SetColor(UiColour(ColPopupText));
    for (size_t i = 1; i <= page.lines.size(); ++i)
        OutTextXY(x1 + cw + 2, y1 + static_cast<int>(i) * lh + (2 * lh) / 3 + 2, page.lines[i - 1]);

    ClearInput();
    ReadInput();
    area.Restore();
    PopKeyLine();
    return true;
}

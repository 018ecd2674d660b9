// The label dialog (axis titles, caption, free texts and their placement
// choices) and the placing of a new free text by mouse or arrow keys.
#include <array>
#include <cmath>

#include "model/config.h"
#include "model/plotsettings.h"
#include "platform/cp437.h"
#include "plot/cursor.h"
#include "plot/screen.h"
#include "ui/dialog.h"
#include "ui/input.h"
#include "ui/savearea.h"

namespace {

ChoiceList hJustifyList{{"Links", "Zentriert", "Rechts"}, &config.textHJustify};
ChoiceList vJustifyList{{"Unten", "Zentriert", "Oben"}, &config.textVJustify};
ChoiceList directionList{{"Horizontal", "Vertical"}, &config.textDirection};

std::array<DialogItem, 9> LabelItems()
{
    return {{
        {Cp437("X-Beschriftung:"), 1, 44, ItemKind::Text, &plot.x.text, nullptr},
        {Cp437("Y-Beschriftung:"), 1, 45, ItemKind::Text, &plot.y.text, nullptr},
        {Cp437("Überschrift:"), 5, 46, ItemKind::Text, &plot.caption, nullptr},
        {Cp437("Beschriftung im Bild"), 1, 47, ItemKind::Action, nullptr, nullptr},
        {Cp437("Lösche Beschriftung"), 1, 48, ItemKind::Action, nullptr, nullptr},
        {Cp437("Alle Beschr. löschen"), 1, 49, ItemKind::Action, nullptr, nullptr},
        {Cp437("Horizontale Justage:"), 1, 50, ItemKind::List, &hJustifyList, nullptr},
        {Cp437("Vertikale Justage:"), 1, 51, ItemKind::List, &vJustifyList, nullptr},
        {Cp437("Ausrichtung:"), 4, 52, ItemKind::List, &directionList, nullptr},
    }};
}

} // namespace

void PlaceFreeText(const std::string& text)
{
    DrawCrossHair();
    FreeText entry;
    entry.text = text;
    entry.hJustify = config.textHJustify;
    entry.vJustify = config.textVJustify;
    entry.direction = config.textDirection;
    const PlotFrame& f = ScreenPlotFrame();
    const int xmin = static_cast<int>(std::lround(f.left));
    const int xmax = static_cast<int>(std::lround(f.right));
    const int ymin = static_cast<int>(std::lround(f.top));
    const int ymax = static_cast<int>(std::lround(f.bottom));
    if (MousePresent())
        PushKeyLine(Cp437("Maus-Bewegen    Linke Maustaste-Fixieren"));
    else
        PushKeyLine("\x18 \x19 \x1A \x1B-Bewegen  " KEY_ENTER_SYMBOL
                    "-Fixieren  C-Schneller  F-Langsamer");

    FullScreen();
    MovableText box;
    box.Create((xmin + xmax) / 2, (ymin + ymax) / 2, entry.text.Str(), entry.hJustify,
               entry.vJustify, config.colours[ColText]);
    int x = box.X();
    int y = box.Y();
    box.Drag(xmin, ymin, xmax, ymax, x, y);
    box.Free();
    PopKeyLine();
    const float width = f.right - f.left;
    const float height = f.bottom - f.top;
    entry.relX = width != 0.0f ? (static_cast<float>(x) - f.left) / width : 0.5f;
    entry.relY = height != 0.0f ? (static_cast<float>(y) - f.top) / height : 0.5f;
    plot.freeTexts.insert(plot.freeTexts.begin(), entry);
    DrawCrossHair();
}

void LabelCommand()
{
    const bool captionWasEmpty = plot.caption.Empty();
    std::array<DialogItem, 9> items = LabelItems();
    uint8_t selection = 1;
    RunDialogCentred(items.data(), static_cast<int>(items.size()), selection);
    auto captionToggled = [&] { return captionWasEmpty != plot.caption.Empty(); };
    switch (selection) {
    case 4: {
        std::string text;
        bool cancelled = false;
        InputBox(text, Cp437("Text: "), cancelled);
        if (!cancelled)
            PlaceFreeText(text);
        if (captionToggled())
            Redraw();
        else
            RedrawTitles();
        break;
    }
    case 5:
        if (!plot.freeTexts.empty())
            plot.freeTexts.erase(plot.freeTexts.begin());
        Redraw();
        break;
    case 6:
        plot.freeTexts.clear();
        Redraw();
        break;
    default:
        if (captionToggled())
            Redraw();
        else
            RedrawTitles();
        break;
    }
}

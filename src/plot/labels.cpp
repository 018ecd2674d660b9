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
#include "ui/menu.h"
#include "ui/savearea.h"

namespace {

// The placement choices of a free text, 0-based as the configuration keeps them.
constexpr std::array<std::string_view, 3> kHorizontalJustifyChoices{"Links", "Zentriert", "Rechts"};
constexpr std::array<std::string_view, 3> kVerticalJustifyChoices{"Unten", "Zentriert", "Oben"};
constexpr std::array<std::string_view, 2> kDirectionChoices{"Horizontal", "Vertical"};
// The corners of the legend, as PlotSettings::legend numbers them.
constexpr std::array<std::string_view, 5> kLegendChoices{"aus", "oben rechts", "oben links", "unten rechts",
                                                         "unten links"};

// What the command does once the label dialog has closed.
enum class LabelChoice : uint8_t { Titles, PlaceText, DeleteText, DeleteAll };

constexpr std::array<Row<LabelChoice>, 10> kLabelRows{{
    {"X-Beschriftung:", 1, 44, &plot.x.text},
    {"Y-Beschriftung:", 1, 45, &plot.y.text},
    {"Überschrift:", 5, 46, &plot.caption},
    {"Beschriftung im Bild", 1, 47, {}, Then::Close, nullptr, LabelChoice::PlaceText},
    {"Lösche Beschriftung", 1, 48, {}, Then::Close, nullptr, LabelChoice::DeleteText},
    {"Alle Beschr. löschen", 1, 49, {}, Then::Close, nullptr, LabelChoice::DeleteAll},
    {"Horizontale Justage:", 1, 50, ListOf(&config.textHJustify, kHorizontalJustifyChoices)},
    {"Vertikale Justage:", 1, 51, ListOf(&config.textVJustify, kVerticalJustifyChoices)},
    {"Ausrichtung:", 4, 52, ListOf(&config.textDirection, kDirectionChoices)},
    {"Legende:", 3, 207, ListOf(&plot.legend, kLegendChoices)},
}};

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
        PushKeyLine("\x18 \x19 \x1A \x1B-Bewegen  " KEY_ENTER_SYMBOL "-Fixieren  C-Schneller  F-Langsamer");

    FullScreen();
    MovableText box;
    box.Create((xmin + xmax) / 2, (ymin + ymax) / 2, entry.text.Str(), entry.hJustify, entry.vJustify,
               config.colours[ColText]);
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
    const uint8_t legendWas = plot.legend;
    const int selection = RunMenu(kLabelRows, Place{}, Start::Fixed, 1);
    const LabelChoice choice =
        selection == 0 ? LabelChoice::Titles : kLabelRows[static_cast<size_t>(selection - 1)].tag;
    // A caption that comes or goes moves the frame, and a legend that comes,
    // goes or moves lies over the curves: the whole plot is drawn again.
    auto captionToggled = [&] { return captionWasEmpty != plot.caption.Empty() || legendWas != plot.legend; };
    switch (choice) {
    case LabelChoice::PlaceText: {
        if (const std::optional<std::string> text = AskText(Cp437("Text: ")))
            PlaceFreeText(*text);
        if (captionToggled())
            Redraw();
        else
            RedrawTitles();
        break;
    }
    case LabelChoice::DeleteText:
        if (!plot.freeTexts.empty())
            plot.freeTexts.erase(plot.freeTexts.begin());
        Redraw();
        break;
    case LabelChoice::DeleteAll:
        plot.freeTexts.clear();
        Redraw();
        break;
    case LabelChoice::Titles:
        if (captionToggled())
            Redraw();
        else
            RedrawTitles();
        break;
    }
}

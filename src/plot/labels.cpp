// The label dialog (axis titles, caption, free texts and their placement
// choices, the legend) and the placing of a new free text or of the legend
// by mouse or arrow keys.
#include <algorithm>
#include <array>
#include <cmath>

#include "model/config.h"
#include "model/curves.h"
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
// The places of the legend, as PlotSettings::legend numbers them: the
// corners, then "frei", which has it dragged where the user wants it.
constexpr std::array<std::string_view, 6> kLegendChoices{"aus",          "oben rechts", "oben links",
                                                         "unten rechts", "unten links", "frei"};

// What the command does once the label dialog has closed.
enum class LabelChoice : uint8_t { Titles, PlaceText, DeleteText, DeleteAll, Legend };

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
    // The box closes on a choice, so that "frei" can have the legend
    // dragged at once; for any other choice it opens again on this row.
    {"Legende:", 3, 207, ListOf(&plot.legend, kLegendChoices), Then::EditThenClose, nullptr, LabelChoice::Legend},
}};

// The key line while a text or the legend is placed.
void PushPlacingKeyLine()
{
    if (MousePresent())
        PushKeyLine(Cp437("Maus-Bewegen    Linke Maustaste-Fixieren"));
    else
        PushKeyLine("\x18 \x19 \x1A \x1B-Bewegen  " KEY_ENTER_SYMBOL "-Fixieren  C-Schneller  F-Langsamer");
}

// A screen position rounded to its pixel.
int Pixel(float v) { return static_cast<int>(std::lround(v)); }

// The legend dragged as a free text is placed: its box follows the mouse or
// the arrow keys over the plot drawn without it, its top-left corner within
// the frame and the whole box on the plot's window, which is the page the
// screen composes on. The place is kept as free texts keep theirs, in parts
// of the frame; it starts where the screen shows it (shown is the place
// the plot named when it was drawn), else in the middle.
void DragLegend(uint8_t shown)
{
    ScreenDevice& s = Screen();
    const int font = screenSettings.font;
    const float size = static_cast<float>(screenSettings.size);
    float wx1 = 0.0f, wy1 = 0.0f, wx2 = 0.0f, wy2 = 0.0f;
    LastPlotWindow(wx1, wy1, wx2, wy2);
    // Where the legend is shown now, measured in the window it is composed in.
    const uint8_t chosen = plot.legend;
    plot.legend = shown;
    SetWindow(wx1, wy1, wx2, wy2);
    const LegendBox now = PlaceLegend(s, CurrentScene(), s.windowFrame, font, size);
    FullScreen();
    plot.legend = kLegendNone;
    Redraw();
    plot.legend = chosen;
    // The cross-hair is off while the key moves, as while a text does.
    DrawCrossHair();
    // The key's size, whatever place the plot names now.
    PlotSettings dragged = plot;
    dragged.legend = kLegendFree;
    const Scene scene{dragged, curveTable, config.colours};
    const PlotFrame& f = ScreenPlotFrame();
    const LegendBox box = PlaceLegend(s, scene, f, font, size);
    if (!box.shown) {
        // No curve is shown: the key has nothing to list and keeps its place.
        plot.legend = kLegendFree;
        return;
    }

    const int width = static_cast<int>(std::ceil(box.width));
    const int height = static_cast<int>(std::ceil(box.height));
    const int xmin = Pixel(f.left), ymin = Pixel(f.top);
    const int xmax = std::max(xmin, std::min(Pixel(f.right), static_cast<int>(std::floor(wx2)) - width));
    const int ymax = std::max(ymin, std::min(Pixel(f.bottom), static_cast<int>(std::floor(wy2)) - height));
    int x = now.shown ? Pixel(wx1 + now.left) : Pixel((f.left + f.right - box.width) / 2.0f);
    int y = now.shown ? Pixel(wy1 + now.top) : Pixel((f.top + f.bottom - box.height) / 2.0f);
    x = std::clamp(x, xmin, xmax);
    y = std::clamp(y, ymin, ymax);

    PushPlacingKeyLine();
    FullScreen();
    MovableText legend;
    legend.Create(x, y, 1, width + 2, 1, height + 2, [&](int ax, int ay) {
        DrawLegendAt(s, scene, f, font, size, static_cast<float>(ax), static_cast<float>(ay));
    });
    legend.Drag(xmin, ymin, xmax, ymax, x, y);
    legend.Free();
    PopKeyLine();
    const float frameWidth = f.right - f.left;
    const float frameHeight = f.bottom - f.top;
    // Within the frame, also where its edge lies between two pixels.
    plot.legendX = frameWidth > 0.0f ? std::clamp((static_cast<float>(x) - f.left) / frameWidth, 0.0f, 1.0f) : 0.0f;
    plot.legendY = frameHeight > 0.0f ? std::clamp((static_cast<float>(y) - f.top) / frameHeight, 0.0f, 1.0f) : 0.0f;
    plot.legend = kLegendFree;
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
    PushPlacingKeyLine();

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
    // A corner chosen for the legend leaves the box open on its row, as a
    // choice of a list does; "frei" leaves it to drag the legend.
    int selection = 0;
    LabelChoice choice = LabelChoice::Titles;
    for (int first = 1;; first = selection) {
        selection = RunMenu(kLabelRows, Place{}, Start::Fixed, first);
        choice = selection == 0 ? LabelChoice::Titles : kLabelRows[static_cast<size_t>(selection - 1)].tag;
        if (choice != LabelChoice::Legend || plot.legend == kLegendFree)
            break;
    }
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
    case LabelChoice::Legend:
        DragLegend(legendWas);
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

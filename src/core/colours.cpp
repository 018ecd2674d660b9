// The colour schemes, the start-up colours by display depth and the colour
// dialog of the Quit menu.
#include "core/colours.h"

#include <array>
#include <chrono>
#include <random>

#include "platform/cp437.h"
#include "platform/graph.h"
#include "plot/screen.h"
#include "ui/menu.h"

namespace {

using Scheme = std::array<int16_t, 16>;

// In ConfigBlock order: background, text, frame, popup text, popup frame,
// hotkey, popup background, highlight, cursor, curves 1..7.
const std::array<Scheme, kSchemeCount> schemes{{
    {1, 14, 14, 0, 0, 4, 7, 4, 11, 14, 15, 10, 12, 13, 11, 7},
    {0, 3, 5, 3, 5, 11, 8, 2, 7, 14, 15, 10, 12, 13, 11, 7},
    {0, 15, 15, 15, 15, 15, 0, 15, 15, 15, 15, 15, 15, 15, 15, 15},
    {15, 0, 0, 0, 0, 8, 7, 0, 8, 0, 0, 0, 0, 0, 0, 0},
}};

// A colour row: the choice closes the box, which comes back after the redraw.
constexpr Row<int> ColourRow(std::string_view label, int setting, uint8_t hotkey = 0)
{
    return {label, hotkey, 0, ColourOf(&config.colours[static_cast<size_t>(setting)]), Then::EditThenClose};
}

// The tag of the first four rows is the scheme they apply.
constexpr std::array<Row<int>, 20> kColourRows{{
    {"Default-Farben", 1, 0, {}, Then::Close, nullptr, 1},
    {"Alternative Farben", 1, 0, {}, Then::Close, nullptr, 2},
    {"Schwarz/Weiß", 1, 0, {}, Then::Close, nullptr, 3},
    {"LCD-Farben", 1, 0, {}, Then::Close, nullptr, 4},
    ColourRow("Hintergrund:", ColBackground),
    ColourRow("Text:", ColText),
    ColourRow("Rahmen:", ColFrame),
    ColourRow("Hilfe-Hintergrund:", ColPopupBackground),
    ColourRow("Hilfe-Text:", ColPopupText),
    ColourRow("Hilfe-Rahmen:", ColPopupFrame),
    ColourRow("Hotkey:", ColHotkey),
    ColourRow("Balken:", ColHighlight),
    ColourRow("Cursor:", ColCursor),
    ColourRow("Kurve 1:", ColCurve1 + 0, 7),
    ColourRow("Kurve 2:", ColCurve1 + 1, 7),
    ColourRow("Kurve 3:", ColCurve1 + 2, 7),
    ColourRow("Kurve 4:", ColCurve1 + 3, 7),
    ColourRow("Kurve 5:", ColCurve1 + 4, 7),
    ColourRow("Kurve 6:", ColCurve1 + 5, 7),
    ColourRow("Kurve 7:", ColCurve1 + 6, 7),
}};

} // namespace

void ApplyScheme(int scheme)
{
    if (scheme < 1 || scheme > kSchemeCount)
        return;
    const Scheme& s = schemes[static_cast<size_t>(scheme - 1)];
    for (size_t i = 0; i < s.size(); ++i)
        config.colours[i] = s[i];
}

void RandomPalette()
{
    std::mt19937 random(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (int colour = 255; colour >= 16; --colour) {
        const int r = 50 + static_cast<int>(random() % 200);
        const int g = 50 + static_cast<int>(random() % 200);
        const int b = 50 + static_cast<int>(random() % 200);
        SetRGBPalette(colour, r, g, b);
    }
}

void ColoursForDisplay()
{
    switch (GetMaxColor()) {
    case 1: ApplyScheme(3); break;
    case 15: ApplyScheme(1); break;
    case 255:
        ApplyScheme(1);
        RandomPalette();
        break;
    default: break;
    }
    if (screenSettings.colourScheme >= 1 && screenSettings.colourScheme <= kSchemeCount)
        ApplyScheme(screenSettings.colourScheme);
}

void ColourDialog()
{
    // The box opens again on the row chosen, after every change.
    int selection = 0;
    for (;;) {
        selection = RunMenu(kColourRows, Place{40, 50}, Start::Fixed, selection);
        if (selection == 0)
            return;
        ApplyScheme(kColourRows[static_cast<size_t>(selection - 1)].tag);
        Redraw();
    }
}

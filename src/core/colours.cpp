// The colour schemes, the start-up colours by display depth and the colour
// dialog of the Quit menu.
#include "core/colours.h"

#include <array>
#include <chrono>
#include <random>

#include "platform/cp437.h"
#include "platform/graph.h"
#include "plot/screen.h"
#include "ui/dialog.h"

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

std::array<DialogItem, 20> BuildColourItems()
{
    auto Colour = [](const char* label, int setting, uint8_t hotkey = 0) {
        return DialogItem{Cp437(label), hotkey, 0, ItemKind::Colour, &config.colours[setting],
                          nullptr};
    };
    return {{
        {Cp437("Default-Farben"), 1, 0, ItemKind::Action, nullptr, nullptr},
        {Cp437("Alternative Farben"), 1, 0, ItemKind::Action, nullptr, nullptr},
        {Cp437("Schwarz/Weiß"), 1, 0, ItemKind::Action, nullptr, nullptr},
        {Cp437("LCD-Farben"), 1, 0, ItemKind::Action, nullptr, nullptr},
        Colour("Hintergrund:", ColBackground),
        Colour("Text:", ColText),
        Colour("Rahmen:", ColFrame),
        Colour("Hilfe-Hintergrund:", ColPopupBackground),
        Colour("Hilfe-Text:", ColPopupText),
        Colour("Hilfe-Rahmen:", ColPopupFrame),
        Colour("Hotkey:", ColHotkey),
        Colour("Balken:", ColHighlight),
        Colour("Cursor:", ColCursor),
        Colour("Kurve 1:", ColCurve1 + 0, 7),
        Colour("Kurve 2:", ColCurve1 + 1, 7),
        Colour("Kurve 3:", ColCurve1 + 2, 7),
        Colour("Kurve 4:", ColCurve1 + 3, 7),
        Colour("Kurve 5:", ColCurve1 + 4, 7),
        Colour("Kurve 6:", ColCurve1 + 5, 7),
        Colour("Kurve 7:", ColCurve1 + 6, 7),
    }};
}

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
    std::mt19937 random(static_cast<uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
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
    std::array<DialogItem, 20> items = BuildColourItems();
    uint8_t selection = 0;
    for (;;) {
        RunDialog(40, 50, items.data(), static_cast<int>(items.size()), selection);
        if (selection == 0)
            return;
        if (selection <= kSchemeCount)
            ApplyScheme(selection);
        Redraw();
    }
}

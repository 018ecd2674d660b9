// Choosing curves ("Kurven: "), showing only the chosen ones, and the
// display-style dialog "Linie" for lines, points, symbols and error bars.
#include <array>
#include <cstdlib>

#include "model/config.h"
#include "model/curves.h"
#include "model/plotsettings.h"
#include "platform/cp437.h"
#include "plot/cursor.h"
#include "plot/screen.h"
#include "ui/dialog.h"

namespace {

bool RunChar(char c)
{
    return c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e' || (c >= '0' && c <= '9');
}

// A run names a curve only as a whole integer: an optional sign and digits.
bool RunAsInteger(const std::string& run, long& value)
{
    size_t i = (run[0] == '+' || run[0] == '-') ? 1 : 0;
    if (i == run.size() || run.size() - i > 6)
        return false;
    for (size_t j = i; j < run.size(); ++j)
        if (run[j] < '0' || run[j] > '9')
            return false;
    value = std::strtol(run.c_str(), nullptr, 10);
    return value >= -32768 && value <= 32767;
}

std::array<DialogItem, 19> StyleItems()
{
    auto action = [](const std::string& label, uint8_t hotkey, uint16_t help) {
        return DialogItem{Cp437(label), hotkey, help, ItemKind::Action, nullptr, nullptr};
    };
    return {{
        action("Linie", 1, 53),
        action("Punkte", 1, 54),
        action("0. Symbol +", 1, 55),
        DialogItem{Cp437("1. Symbol ") + "\x16", 1, 56, ItemKind::Action, nullptr, nullptr},
        DialogItem{Cp437("2. Symbol ") + "\x04", 1, 57, ItemKind::Action, nullptr, nullptr},
        DialogItem{Cp437("3. Symbol ") + "\x10", 1, 58, ItemKind::Action, nullptr, nullptr},
        DialogItem{Cp437("4. Symbol ") + "\x11", 1, 59, ItemKind::Action, nullptr, nullptr},
        DialogItem{Cp437("5. Symbol ") + "\x1F", 1, 60, ItemKind::Action, nullptr, nullptr},
        DialogItem{Cp437("6. Symbol ") + "\x1E", 1, 61, ItemKind::Action, nullptr, nullptr},
        action("7. Symbol *", 1, 62),
        action("8. Symbol x", 1, 63),
        DialogItem{Cp437("Symbolgröße:"), 7, 64, ItemKind::Integer, &config.symbolSize, nullptr},
        action("Symbolgröße setzen", 1, 65),
        DialogItem{Cp437("jeder wievielte Balken:"), 1, 66, ItemKind::Integer, &config.errorBarStep,
                   nullptr},
        action("Balkenzahl setzen", 1, 67),
        action("x-Fehlerbalken AN", 1, 68),
        action("X-Fehlerbalken AUS", 1, 69),
        action("y-Fehlerbalken AN", 1, 70),
        action("Y-Fehlerbalken AUS", 1, 71),
    }};
}

void ApplyStyle(Curve& c, int item)
{
    c.symbolSize = static_cast<uint8_t>(config.symbolSize & 0xFF);
    switch (item) {
    case 1: c.style = static_cast<uint8_t>(CurveStyle::Line); break;
    case 2: c.style = static_cast<uint8_t>(CurveStyle::Points); break;
    case 15: c.errorBarStep = config.errorBarStep; break;
    case 16: c.showXError = c.hasXError; break;
    case 17: c.showXError = false; break;
    case 18: c.showYError = c.hasYError; break;
    case 19: c.showYError = false; break;
    default:
        if (item >= 3 && item <= 11) {
            c.style = static_cast<uint8_t>(CurveStyle::Symbols);
            c.symbol = static_cast<uint8_t>(item - 3);
        }
        break;
    }
}

} // namespace

bool ParseCurveSelection(const std::string& answer, int count, bool* flags)
{
    for (int k = 0; k <= kMaxCurves; ++k)
        flags[k] = false;
    bool any = false;
    size_t i = 0;
    while (i < answer.size()) {
        if (!RunChar(answer[i])) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < answer.size() && RunChar(answer[j]))
            ++j;
        long n = 0;
        if (RunAsInteger(answer.substr(i, j - i), n) && n >= 1 && n <= count && n <= kMaxCurves) {
            flags[n] = true;
            any = true;
        }
        i = j;
    }
    return any;
}

bool SelectCurves()
{
    bool* flags = curveTable.curveSelection.data();
    if (curveTable.curveCount <= 1) {
        for (int k = 0; k <= kMaxCurves; ++k)
            flags[k] = false;
        flags[1] = true;
        return true;
    }
    std::string answer;
    bool cancelled = false;
    InputBox(answer, Cp437("Kurven: "), cancelled);
    if (cancelled)
        return false;
    if (answer.find_first_not_of(' ') == std::string::npos) {
        for (int k = 1; k <= kMaxCurves; ++k)
            flags[k] = true;
        return true;
    }
    return ParseCurveSelection(answer, curveTable.curveCount, flags);
}

void ShowSelectedCurves()
{
    if (!SelectCurves())
        return;
    for (int k = 1; k <= curveTable.curveCount; ++k)
        curveTable[k].shown = curveTable.curveSelection[k];
    Redraw();
}

void DisplayStyleCommand()
{
    std::array<DialogItem, 19> items = StyleItems();
    uint8_t selection = 1;
    do {
        RunDialogCentred(items.data(), static_cast<int>(items.size()), selection);
    } while (config.symbolSize <= 0 || config.errorBarStep <= 0);
    if (selection == 0 || !SelectCurves())
        return;
    for (int k = 1; k <= curveTable.curveCount; ++k)
        if (curveTable.curveSelection[k])
            ApplyStyle(curveTable[k], selection);
    Redraw();
}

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
#include "ui/menu.h"

namespace {

// Turns a typed list of curve numbers into flags, then shows the flagged curves or writes a chosen
// look into them. Both commands go through SelectCurves, which leaves its result in
// curveTable.curveSelection, indexed by curve number from 1. The answer is cut into runs of
// characters that can occur in a number, and a run counts if it is a whole integer in range. The
// style dialog first gets a row of kStyleRows, whose tag says what to change, and then asks for
// the curves. A cancelled choice, or one naming no curve, returns before the redraw.
bool RunChar(char c) { return c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e' || (c >= '0' && c <= '9'); }

// A run names a curve only as a whole integer: an optional sign and digits.
bool RunAsInteger(const std::string& run, long& value)
{
    // The run must not be empty, as its first character is read here; the scan in
    // ParseCurveSelection hands over at least one.
    size_t i = (run[0] == '+' || run[0] == '-') ? 1 : 0;
    // A lone sign has no digits and fails here. At most six digits are let through, so strtol
    // cannot overflow a long.
    if (i == run.size() || run.size() - i > 6)
        return false;
    for (size_t j = i; j < run.size(); ++j)
        if (run[j] < '0' || run[j] > '9')
            return false;
    value = std::strtol(run.c_str(), nullptr, 10);
    // Six digits can still exceed the 16-bit range: 99999 is converted but rejected here.
    return value >= -32768 && value <= 32767;
}

// What a row of the style dialog changes in each chosen curve (besides the
// symbol size, which every choice takes); symbol is 0..8 for Symbol and
// the LinePattern for Pattern.
struct StyleChange {
    enum class Kind : uint8_t {
        SizeOnly,
        Line,
        Points,
        Symbol,
        BarStep,
        XErrorOn,
        XErrorOff,
        YErrorOn,
        YErrorOff,
        Pattern
    };
    Kind kind = Kind::SizeOnly;
    uint8_t symbol = 0;
};

using Style = StyleChange::Kind;

constexpr Row<StyleChange> SymbolRow(std::string_view label, uint16_t help, uint8_t symbol)
{
    return {label, 1, help, {}, Then::Close, nullptr, {Style::Symbol, symbol}};
}

constexpr Row<StyleChange> StyleRow(std::string_view label, uint16_t help, Style kind)
{
    return {label, 1, help, {}, Then::Close, nullptr, {kind, 0}};
}

// A line in one of the patterns; the curve is drawn as a line.
constexpr Row<StyleChange> PatternRow(std::string_view label, uint8_t hotkey, uint16_t help, LinePattern pattern)
{
    return {label, hotkey, help, {}, Then::Close, nullptr, {Style::Pattern, static_cast<uint8_t>(pattern)}};
}

// RunMenu's result counts these rows from 1, and DisplayStyleCommand takes the tag at that
// position, so a row and its tag must move together.
constexpr std::array<Row<StyleChange>, 23> kStyleRows{{
    StyleRow("Linie", 53, Style::Line),
    StyleRow("Punkte", 54, Style::Points),
    SymbolRow("0. Symbol +", 55, 0),
    SymbolRow("1. Symbol \x16", 56, 1),
    SymbolRow("2. Symbol \x04", 57, 2),
    SymbolRow("3. Symbol \x10", 58, 3),
    SymbolRow("4. Symbol \x11", 59, 4),
    SymbolRow("5. Symbol \x1F", 60, 5),
    SymbolRow("6. Symbol \x1E", 61, 6),
    SymbolRow("7. Symbol *", 62, 7),
    SymbolRow("8. Symbol x", 63, 8),
    {"Symbolgröße:", 7, 64, &config.symbolSize},
    StyleRow("Symbolgröße setzen", 65, Style::SizeOnly),
    {"jeder wievielte Balken:", 1, 66, &config.errorBarStep},
    StyleRow("Balkenzahl setzen", 67, Style::BarStep),
    StyleRow("x-Fehlerbalken AN", 68, Style::XErrorOn),
    StyleRow("X-Fehlerbalken AUS", 69, Style::XErrorOff),
    StyleRow("y-Fehlerbalken AN", 70, Style::YErrorOn),
    StyleRow("Y-Fehlerbalken AUS", 71, Style::YErrorOff),
    PatternRow("Linie durchgezogen", 7, 203, LinePattern::Solid),
    PatternRow("Linie gestrichelt", 10, 204, LinePattern::Dashed),
    PatternRow("Linie gepunktet", 10, 205, LinePattern::Dotted),
    PatternRow("Linie Strich-Punkt", 9, 206, LinePattern::DashDot),
}};

void ApplyStyle(Curve& c, StyleChange change)
{
    // Set ahead of the switch so that each kind takes the size; SizeOnly then has nothing left to
    // do.
    c.symbolSize = static_cast<uint8_t>(config.symbolSize & 0xFF);
    switch (change.kind) {
    case Style::SizeOnly: break;
    case Style::Line: c.style = static_cast<uint8_t>(CurveStyle::Line); break;
    case Style::Points: c.style = static_cast<uint8_t>(CurveStyle::Points); break;
    case Style::Symbol:
        c.style = static_cast<uint8_t>(CurveStyle::Symbols);
        c.symbol = change.symbol;
        break;
    case Style::BarStep: c.errorBarStep = config.errorBarStep; break;
    // Switching bars on copies hasXError, so a curve without x errors keeps its bars off.
    case Style::XErrorOn: c.showXError = c.hasXError; break;
    case Style::XErrorOff: c.showXError = false; break;
    case Style::YErrorOn: c.showYError = c.hasYError; break;
    case Style::YErrorOff: c.showYError = false; break;
    case Style::Pattern:
        c.style = static_cast<uint8_t>(CurveStyle::Line);
        c.pattern = change.symbol;
        break;
    }
}

} // namespace

// flags needs kMaxCurves + 1 entries, as index 0 is cleared too. With count 4, the answer "1, 3 9"
// sets flags 1 and 3 and drops 9. The result is false when no number fits, and the flags are then
// all cleared.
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
        // The run is taken to its end before it is judged, so "1-3" is one run and is dropped
        // whole: it selects neither a range nor curve 1.
        while (j < answer.size() && RunChar(answer[j]))
            ++j;
        long n = 0;
        // The range test also guards the index into flags, since a signed run such as "-1"
        // converts without error.
        if (RunAsInteger(answer.substr(i, j - i), n) && n >= 1 && n <= count && n <= kMaxCurves) {
            flags[n] = true;
            any = true;
        }
        i = j;
    }
    return any;
}

// On cancel the earlier flags stay as they were, but an answer without a usable number has already
// cleared them, so callers must stop on false in both cases.
bool SelectCurves()
{
    bool* flags = curveTable.curveSelection.data();
    // With one curve there is nothing to ask. With none, flag 1 is set as well, but the callers
    // loop up to curveCount and touch nothing.
    if (curveTable.curveCount <= 1) {
        for (int k = 0; k <= kMaxCurves; ++k)
            flags[k] = false;
        flags[1] = true;
        return true;
    }
    const std::optional<std::string> asked = AskText(Cp437("Kurven: "));
    if (!asked)
        return false;
    const std::string& answer = *asked;
    // An empty or blank answer means all curves, unlike one with text but no valid number, which
    // fails.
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
    // Each curve is written, so one that was not named gets hidden.
    for (int k = 1; k <= curveTable.curveCount; ++k)
        curveTable[k].shown = curveTable.curveSelection[k];
    Redraw();
}

void DisplayStyleCommand()
{
    int selection = 1;
    // The menu comes back until both numbers are positive, whatever row ended it, and opens again
    // with the last selection.
    do
        selection = RunMenu(kStyleRows, Place{}, Start::Fixed, selection);
    while (config.symbolSize <= 0 || config.errorBarStep <= 0);
    // The test for 0 must come first: it skips the curve question and keeps selection - 1 below
    // from wrapping to a huge index.
    if (selection == 0 || !SelectCurves())
        return;
    const StyleChange change = kStyleRows[static_cast<size_t>(selection - 1)].tag;
    for (int k = 1; k <= curveTable.curveCount; ++k)
        if (curveTable.curveSelection[k])
            ApplyStyle(curveTable[k], change);
    Redraw();
}

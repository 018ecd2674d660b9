// The one form of every menu and dialog table: rows with their label, hotkey,
// help, bound value and what choosing them does, and the runner that shows them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/pstring.h"

// The entries of a choice list, as the program shows them (ASCII).
using Choices = std::span<const std::string_view>;

// A choice stored as an 8-bit 0-based index (file type, port, lists).
// width is the value column the row adds to the box; cut (0: none) shortens
// the shown entry.
struct ChoiceOf8 {
    uint8_t* value = nullptr;
    Choices list;
    uint8_t width = 12;
    uint8_t cut = 0;
};

// A choice stored in the low byte of a 16-bit variable; offset is the index
// of the first entry (stroke fonts count from 1, colours from 0).
struct LowByteOf16 {
    int16_t* value = nullptr;
    Choices list;
    int8_t offset = 0;
    uint8_t width = 12;
};

// What a row edits. The alternative decides how the value is shown and edited.
using Binding = std::variant<std::monostate, bool*, int16_t*, float*, String79*, ChoiceOf8, LowByteOf16>;

// What choosing a row does inside the box.
enum class Then : uint8_t {
    Close,         // the box closes and reports the row; a bound value makes it Edit
    Edit,          // toggles, edits or chooses the bound value with the box open
    EditThenClose, // chooses the value, then the box closes and reports the row
    RunReopen,     // the box closes, proc runs, the box opens again
    RunClose,      // the box closes, proc runs, the row is reported
    RunInPlace,    // proc runs with the box open
};

// One row of a table. The label is UTF-8 source text, converted to code page
// 437 once by the runner; hotkey is the 1-based position of its character in
// the label as shown (code page 437 characters), 0 for none. tag says what the
// command does with the row once the box has reported it.
template <class Tag = int>
struct Row {
    std::string_view label;
    uint8_t hotkey = 0;
    uint16_t help = 0;
    Binding value{};
    Then then = Then::Close;
    void (*proc)() = nullptr;
    Tag tag{};
};

// The runner's view of a row: everything but the tag.
struct RowView {
    std::string_view label;
    uint8_t hotkey = 0;
    uint16_t help = 0;
    Binding value{};
    Then then = Then::Close;
    void (*proc)() = nullptr;
};

// Where the box opens: Fixed on the row the caller passes (a caller that
// keeps its own choice passes it back in); Last on the row chosen last in
// this table (first use: the given row), a cancelled box leaving it as it was.
enum class Start : uint8_t { Fixed, Last };

// The box's position in percent of the screen (its centre's place).
struct Place {
    int xPercent = 50;
    int yPercent = 50;
};

// Shows rows until one is reported or the box is cancelled; returns 1..N, or
// 0 for cancelled. key identifies the table for its converted labels and its
// last choice.
int RunRows(const void* key, std::span<const RowView> rows, Place place, Start start, int first);

template <class Tag, size_t N>
int RunMenu(const std::array<Row<Tag>, N>& rows, Place place, Start start, int first = 1)
{
    std::array<RowView, N> views{};
    for (size_t i = 0; i < N; ++i)
        views[i] = RowView{rows[i].label, rows[i].hotkey, rows[i].help, rows[i].value, rows[i].then, rows[i].proc};
    return RunRows(rows.data(), views, place, start, first);
}

// The tag of the row chosen, or nothing when the menu was cancelled: the
// start of a command whose menu only says what to do.
template <class Tag, size_t N>
std::optional<Tag> ChooseRow(const std::array<Row<Tag>, N>& rows, Place place, Start start, int first = 1)
{
    const int chosen = RunMenu(rows, place, start, first);
    if (chosen == 0)
        return std::nullopt;
    return rows[static_cast<size_t>(chosen - 1)].tag;
}

// Rows built at run time (info lines, drive places, list entries): labels
// already as shown, all of them reporting, each with its hotkey at the given
// position (0: none); opens on first, returns 1..N or 0.
int RunList(const std::vector<std::string>& labels, Place place, int first, uint8_t hotkey = 0);

// Forgets every table's last choice and converted labels (tests), or those
// of one table (rows.data() of it).
void ResetMenuMemory();
void ResetMenuMemory(const void* table);

// The value column of a binding: the characters it adds to the box, and its text.
int ValueColumnWidth(const Binding& value);
std::string ValueText(const Binding& value);

// The fixed choice lists of the program and the bindings that show them.
inline constexpr std::array<std::string_view, 12> kFileTypeChoices{
    "Text",   "Byte",   "Word",     "Integer", "Longinteger", "Real",
    "Single", "Double", "Extended", "UniDat",  "NNN (Spek)",  "Kurvo-Grafik"};
inline constexpr std::array<std::string_view, 10> kStrokeFontChoices{
    "Triplex", "Small", "Sansserif", "Gothic", "Script", "Simplex", "Triplexscript", "Complex", "European", "Bold"};
inline constexpr std::array<std::string_view, 16> kColourChoices{
    "Black",    "Blue",      "Green",      "Cyan",      "Red",      "Magenta",      "Brown",  "LightGray",
    "DarkGray", "LightBlue", "LightGreen", "LightCyan", "LightRed", "LightMagenta", "Yellow", "White"};
inline constexpr std::array<std::string_view, 8> kPortChoices{"Lpt1", "Lpt2", "Lpt3", "Lpt4",
                                                              "Com1", "Com2", "Com3", "Com4"};

constexpr ChoiceOf8 FileTypeOf(uint8_t* value) { return {value, kFileTypeChoices, 11, 0}; }
constexpr ChoiceOf8 PortOf(uint8_t* value) { return {value, kPortChoices, 0, 0}; }
// A list of the program's own: 12 columns, entries cut to 12 characters.
constexpr ChoiceOf8 ListOf(uint8_t* value, Choices list) { return {value, list, 12, 12}; }
constexpr LowByteOf16 ColourOf(int16_t* value) { return {value, kColourChoices, 0, 12}; }
constexpr LowByteOf16 StrokeFontOf(int16_t* value) { return {value, kStrokeFontChoices, 1, 13}; }

// The README's glossary: the items of the main menu, the output menu and its
// settings, and the read, fit, transform and new-curve dialogs, read from
// their tables and joined with their English meaning, as Markdown.
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/mainloop.h"
#include "data/reader.h"
#include "devices/output.h"
#include "fit/fitcommand.h"
#include "ops/arithmetic.h"
#include "ops/transform.h"
#include "ui/menu.h"

#include "glossary_english.h"

namespace {

// One box of the glossary: its heading and its rows; keyHints says that the
// labels end in a blank and the key of their command in brackets ("(F-2)"),
// as the main menu's do.
struct Box {
    std::string heading;
    std::vector<RowView> rows;
    bool keyHints = false;
};

template <class Tag, size_t N>
std::vector<RowView> ViewsOf(const std::array<Row<Tag>, N>& rows)
{
    std::vector<RowView> views;
    for (const Row<Tag>& row : rows)
        views.push_back(RowView{row.label, row.hotkey, row.help, row.value, row.then, row.proc});
    return views;
}

std::vector<RowView> ViewsOf(std::span<const Row<>> rows)
{
    std::vector<RowView> views;
    for (const Row<>& row : rows)
        views.push_back(RowView{row.label, row.hotkey, row.help, row.value, row.then, row.proc});
    return views;
}

// The label without its key hint, its blanks run together and trimmed.
std::string Shown(std::string_view label, bool keyHints, std::string* hint)
{
    if (keyHints && !label.empty() && label.back() == ')') {
        const size_t open = label.rfind('(');
        if (open != std::string_view::npos && open >= 1 && label[open - 1] == ' ') {
            if (hint != nullptr) {
                *hint = std::string(label.substr(open + 1, label.size() - open - 2));
                // "F-10" is the key F10.
                if (hint->size() > 2 && (*hint)[0] == 'F' && (*hint)[1] == '-')
                    hint->erase(1, 1);
            }
            label = label.substr(0, open);
        }
    }
    std::string shown;
    for (const char c : label) {
        if (c == ' ' && (shown.empty() || shown.back() == ' '))
            continue;
        shown += c;
    }
    while (!shown.empty() && shown.back() == ' ')
        shown.pop_back();
    return shown;
}

// The character at a 1-based position of a UTF-8 label (its hotkey), "" for 0.
std::string CharacterAt(std::string_view label, int position)
{
    int count = 0;
    for (size_t i = 0; i < label.size();) {
        size_t length = 1;
        const auto lead = static_cast<unsigned char>(label[i]);
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        if (++count == position)
            return std::string(label.substr(i, length));
        i += length;
    }
    return "";
}

// A table cell: the one character Markdown would take for a column break.
std::string Cell(std::string_view text)
{
    std::string cell;
    for (const char c : text) {
        if (c == '|')
            cell += '\\';
        cell += c;
    }
    return cell;
}

std::vector<Box> Boxes()
{
    std::vector<Box> boxes;
    boxes.push_back({"Main menu (Enter)", ViewsOf(kMainMenuRows), true});
    boxes.push_back({"Output menu (F2)", OutputMenuRowViews(), false});
    for (const OutputKind& kind : kOutputKinds)
        boxes.push_back(
            {"Output settings: \"" + Shown(kind.menuRow.label, false, nullptr) + "\"", ViewsOf(kind.settings), false});
    boxes.push_back({"Read dialog (F3)", LoadRowViews(), false});
    boxes.push_back({"Fit dialog (F)", FitRowViews(), false});
    boxes.push_back({"Transform dialog (K)", ViewsOf(kTransformRows), false});
    boxes.push_back({"New-curve dialog (N)", ViewsOf(kNewCurveRows), false});
    return boxes;
}

} // namespace

int main()
{
    std::map<std::string_view, std::string_view> english;
    bool failed = false;
    for (const auto& [german, meaning] : kEnglish) {
        if (!english.emplace(german, meaning).second) {
            std::fprintf(stderr, "glossary: \"%.*s\" is twice in tools/glossary_english.h\n",
                         static_cast<int>(german.size()), german.data());
            failed = true;
        }
    }
    std::set<std::string> used;
    std::string text = "\nGenerated from the menu and dialog tables by `scripts/glossary` (run it after changing them\n"
                       "or `tools/glossary_english.h`; the ctest `glossary` fails while this section is out of date).\n"
                       "\n"
                       "\"key\" is the highlighted letter that chooses the item in its box, small or capital; where\n"
                       "two items share a letter, the small one takes the upper item and the capital the lower.\n"
                       "In the main menu it is the key that runs the command without the menu.\n";
    for (const Box& box : Boxes()) {
        text += "\n### " + box.heading + "\n\n| key | German | English |\n|---|---|---|\n";
        for (const RowView& row : box.rows) {
            std::string hint;
            const std::string shown = Shown(row.label, box.keyHints, &hint);
            const std::string key = box.keyHints ? hint : CharacterAt(row.label, row.hotkey);
            const auto found = english.find(shown);
            if (found == english.end()) {
                std::fprintf(stderr,
                             "glossary: no English meaning for \"%s\" (%s): add it to tools/glossary_english.h\n",
                             shown.c_str(), box.heading.c_str());
                failed = true;
                continue;
            }
            used.insert(shown);
            text += "| " + Cell(key) + " | " + Cell(shown) + " | " + Cell(found->second) + " |\n";
        }
    }
    text += "\n";
    for (const auto& [german, meaning] : english) {
        if (used.count(std::string(german)) == 0) {
            std::fprintf(stderr,
                         "glossary: no item is labelled \"%.*s\" any more: remove it from tools/glossary_english.h\n",
                         static_cast<int>(german.size()), german.data());
            failed = true;
        }
    }
    if (failed)
        return 1;
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// Value column widths and texts of the item kinds, the number conversions
// of the edit fields, and the fixed choice lists of the program.
#include "ui/values.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/cp437.h"

ChoiceList fileTypeList{{"Text", "Byte", "Word", "Integer", "Longinteger", "Real", "Single",
                         "Double", "Extended", "UniDat", "NNN (Spek)", "Kurvo-Grafik"},
                        nullptr};
ChoiceList strokeFontList{{"Triplex", "Small", "Sansserif", "Gothic", "Script", "Simplex",
                           "Triplexscript", "Complex", "European", "Bold"},
                          nullptr};
ChoiceList colourList{{"Black", "Blue", "Green", "Cyan", "Red", "Magenta", "Brown", "LightGray",
                       "DarkGray", "LightBlue", "LightGreen", "LightCyan", "LightRed",
                       "LightMagenta", "Yellow", "White"},
                      nullptr};
ChoiceList portList{{"Lpt1", "Lpt2", "Lpt3", "Lpt4", "Com1", "Com2", "Com3", "Com4"}, nullptr};

namespace {

std::string Entry(const ChoiceList& list, int index)
{
    if (index < 0 || index >= static_cast<int>(list.entries.size()))
        return std::string();
    return list.entries[static_cast<size_t>(index)];
}

int LowByte(const void* target)
{
    return *static_cast<const int16_t*>(target) & 0xFF;
}

} // namespace

int ValueColumnWidth(ItemKind kind)
{
    switch (kind) {
    case ItemKind::Toggle: return 2;
    case ItemKind::Integer: return 6;
    case ItemKind::Text: return 18;
    case ItemKind::Real: return 10;
    case ItemKind::FileType: return 11;
    case ItemKind::Colour: return 12;
    case ItemKind::StrokeFont: return 13;
    case ItemKind::List: return 12;
    default: return 0;
    }
}

std::string ItemValueText(const DialogItem& item)
{
    if (item.target == nullptr)
        return std::string();
    switch (item.kind) {
    case ItemKind::Integer: return std::to_string(*static_cast<const int16_t*>(item.target));
    case ItemKind::Text: {
        std::string text = static_cast<const String79*>(item.target)->Str();
        if (text.size() >= 19)
            text = text.substr(0, 17) + '\xAF';
        return text;
    }
    case ItemKind::Real: return FormatReal(*static_cast<const float*>(item.target), 10);
    case ItemKind::FileType: return Entry(fileTypeList, *static_cast<const uint8_t*>(item.target));
    case ItemKind::Colour: return Entry(colourList, LowByte(item.target));
    case ItemKind::StrokeFont: return Entry(strokeFontList, LowByte(item.target) - 1);
    case ItemKind::Port: return Entry(portList, *static_cast<const uint8_t*>(item.target));
    case ItemKind::List: {
        const ChoiceList& list = *static_cast<const ChoiceList*>(item.target);
        if (list.variable == nullptr)
            return std::string();
        std::string text = Entry(list, *list.variable);
        if (text.size() > 12)
            text.resize(12);
        return text;
    }
    default: return std::string();
    }
}

bool ParseInteger(const std::string& text, int& value)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i >= text.size())
        return false;
    long v = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
        v = v * 10 + (text[i] - '0');
        if (v > 32767)
            return false;
    }
    value = static_cast<int>(negative ? -v : v);
    return true;
}

bool ParseRealText(const std::string& text, long double& value)
{
    // Only the characters a number is made of: no names (inf, nan), no hex.
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    const size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        size_t expDigits = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i, ++expDigits;
        if (expDigits == 0)
            return false;
    }
    if (i != text.size())
        return false;
    const std::string number = text.substr(start);
    char* end = nullptr;
    const long double v = std::strtold(number.c_str(), &end);
    if (end == nullptr || *end != '\0' || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool ParseReal(const std::string& text, float& value)
{
    long double v = 0;
    if (!ParseRealText(text, v) || std::fabs(v) > 3e38L)
        return false;
    value = static_cast<float>(v);
    return true;
}

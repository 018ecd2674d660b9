// Value column widths and texts of the row bindings and the number
// conversions of the edit fields.
#include "ui/values.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/cp437.h"
#include "ui/dialog.h"
#include "ui/menu.h"

namespace {

// Turns the value bound to a menu row into a column width and a display text, and turns typed text
// back into numbers. Both display functions visit the binding, so the type it holds picks the
// overload; null pointers give empty text, and list values go through one bounds-checked lookup.
// The parsers walk the text themselves and store the result as their last step, so a refused text
// leaves the caller's variable untouched.
std::string Entry(Choices list, int index)
{
    if (index < 0 || index >= static_cast<int>(list.size()))
        return std::string();
    return std::string(list[static_cast<size_t>(index)]);
}

} // namespace

// The width follows from the held type or its width field and no bound value is read, so a null
// pointer still gets its column. The longest int16_t text, -32768, just fills the 6 places.
int ValueColumnWidth(const Binding& value)
{
    struct Width {
        int operator()(std::monostate) const { return 0; }
        int operator()(bool*) const { return 2; }
        int operator()(int16_t*) const { return 6; }
        int operator()(float*) const { return 10; }
        int operator()(String79*) const { return 18; }
        int operator()(const ChoiceOf8& c) const { return c.width; }
        int operator()(const LowByteOf16& c) const { return c.width; }
    };
    return std::visit(Width{}, value);
}

std::string ValueText(const Binding& value)
{
    struct Text {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool*) const { return {}; }
        std::string operator()(int16_t* v) const { return v != nullptr ? std::to_string(*v) : std::string(); }
        std::string operator()(float* v) const { return v != nullptr ? FormatReal(*v, 10) : std::string(); }
        std::string operator()(String79* v) const
        {
            if (v == nullptr)
                return {};
            std::string text = v->Str();
            // Up to 18 characters stay whole; from 19 on, 17 are kept and a marker takes the 18th
            // place, so the text still fits the column width of 18.
            if (text.size() >= 19)
                text = text.substr(0, 17) + '\xAF';
            return text;
        }
        std::string operator()(const ChoiceOf8& c) const
        {
            if (c.value == nullptr)
                return {};
            std::string text = Entry(c.list, *c.value);
            // A cut of 0 means the entry is shown in full.
            if (c.cut != 0 && text.size() > c.cut)
                text.resize(c.cut);
            return text;
        }
        std::string operator()(const LowByteOf16& c) const
        {
            if (c.value == nullptr)
                return {};
            // Only the low byte selects: 0x0305 with offset 2 gives 5 - 2, entry 3. A low byte
            // below the offset gives a negative index and so empty text.
            return Entry(c.list, (*c.value & 0xFF) - c.offset);
        }
    };
    return std::visit(Text{}, value);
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
        // Checked after each digit, so v never exceeds 327679 and cannot overflow however long the
        // text is. The sign is applied later, so -32768 is refused too.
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
    // Digits on both sides of the point count together: .5 and 5. pass, a lone point or sign does
    // not.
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
    // Too large an exponent makes strtold return infinity, which is refused here.
    if (end == nullptr || *end != '\0' || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool ParseReal(const std::string& text, float& value)
{
    long double v = 0;
    // The limit lies below the largest float, about 3.4e38, so the cast stays finite.
    if (!ParseRealText(text, v) || std::fabs(v) > 3e38L)
        return false;
    value = static_cast<float>(v);
    return true;
}

// Counted strings of binary layouts: a length byte and a fixed field of
// characters. Bytes behind the length are carried along unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <string>

template <unsigned Capacity>
struct PString {
    uint8_t length = 0;
    std::array<char, Capacity> chars{};

    PString() = default;
    PString(const std::string& text) { Set(text); }

    // The text; a stored length above the capacity is clamped.
    std::string Str() const
    {
        const unsigned n = length > Capacity ? Capacity : length;
        return std::string(chars.data(), n);
    }
    // Stores at most Capacity characters; the rest of the field is kept.
    void Set(const std::string& text)
    {
        const size_t n = text.size() > Capacity ? Capacity : text.size();
        for (size_t i = 0; i < n; ++i)
            chars[i] = text[i];
        length = static_cast<uint8_t>(n);
    }
    PString& operator=(const std::string& text)
    {
        Set(text);
        return *this;
    }
    bool Empty() const { return length == 0; }
};

using String79 = PString<79>;

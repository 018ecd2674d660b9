// FormatReal, the program's fixed-width number text, and the small helpers
// of the toolkit: beep, file tests, number characters.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/bios.h"
#include "platform/cp437.h"
#include "ui/dialog.h"

std::string FormatReal(float value, int width)
{
    // The width is an 8-bit count.
    width = std::clamp(width, 0, 255);
    if (value == 0.0f)
        return " 0.0";
    if (std::isnan(value))
        return std::string(" NAN").substr(0, static_cast<size_t>(std::max(width, 4)));
    if (std::isinf(value))
        return value > 0 ? " INF" : "-INF";
    const float a = std::fabs(value);
    char buffer[512];
    // The bounds compare as the wide value: 0.01f lies just below 0.01.
    const long double wide = a;
    if (wide >= 0.01L && wide < 10000.0L) {
        std::snprintf(buffer, sizeof buffer, "%.*f", width, static_cast<double>(value));
        std::string text = buffer;
        if (static_cast<int>(text.size()) > width)
            text.resize(static_cast<size_t>(width));
        return text;
    }
    // Mantissa and exponent, scaled in single precision as the value is held.
    float m = value;
    int e = 0;
    while (std::fabs(m) < 1.0f) {
        m = static_cast<float>(m * 10.0f);
        --e;
    }
    while (std::fabs(m) >= 10.0f) {
        m = static_cast<float>(m / 10.0f);
        ++e;
    }
    // The mantissa field: a blank or the sign, one digit, the point, the
    // decimals; a negative number keeps one character more than a positive
    // one (as the stored files have it). The last decimal kept is rounded,
    // so that 12345.6 shows as 1.23456e4 although the single is 12345.5996.
    const auto Field = [&](int exponentValue, int& decimals) {
        std::string exponent(1, 'e');
        exponent += std::to_string(exponentValue);
        const int keep = width - static_cast<int>(exponent.size()) + (value < 0 ? 1 : 0);
        decimals = keep - 3;
        return exponent;
    };
    int decimals = 0;
    std::string exponent = Field(e, decimals);
    // A field too narrow for a decimal is only cut.
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals >= 0 ? decimals : 15,
                  std::fabs(static_cast<double>(m)));
    std::string digits = buffer;
    if (digits.size() > 1 && digits[0] == '1' && digits[1] == '0') {
        // Rounding carried into a second digit: 9.99... became 10.0...
        exponent = Field(++e, decimals);
        digits = decimals > 0 ? "1." + std::string(static_cast<size_t>(decimals), '0') : "1";
    }
    std::string mantissa(1, value < 0 ? '-' : ' ');
    mantissa += digits;
    const int keep = decimals + 3;
    if (keep >= 0 && static_cast<int>(mantissa.size()) > keep)
        mantissa.resize(static_cast<size_t>(keep));
    return mantissa + exponent;
}
void Beep()
{
    Sound(1760, 250);
}

bool FileExists(const std::string& name)
{
    std::error_code error;
    const auto status = std::filesystem::status(ToUtf8(name), error);
    if (error || !std::filesystem::exists(status))
        return false;
    return !std::filesystem::is_directory(status);
}

bool EnsureFileCreatable(const std::string& name)
{
    if (FileExists(name))
        return true;
    std::FILE* f = std::fopen(ToUtf8(name).c_str(), "ab");
    if (f == nullptr)
        return false;
    return std::fclose(f) == 0;
}

bool IsNumberChar(char c)
{
    return c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 'E' || c == 'e';
}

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
    // Mantissa and exponent, scaled and rounded in extended precision like
    // every intermediate result: in single precision the scaling itself
    // loses the last digit (80043912 came out as 8.004392e7).
    long double m = value;
    int e = 0;
    while (std::fabs(m) < 1.0L) {
        m *= 10.0L;
        --e;
    }
    while (std::fabs(m) >= 10.0L) {
        m /= 10.0L;
        ++e;
    }
    // The mantissa field takes what the exponent leaves of the width, for
    // either sign: the blank or the sign, one digit, the point, the
    // decimals. The last decimal kept is rounded, so that 12345.6 shows as
    // 1.23456e4 although the single is 12345.5996; with no room for a
    // decimal the point still stands (" 5.e-3"), so the text keeps its width.
    const auto Field = [&](int exponentValue, int& room) {
        std::string exponent(1, 'e');
        exponent += std::to_string(exponentValue);
        room = width - static_cast<int>(exponent.size());
        return exponent;
    };
    // A field too narrow for the point is only cut.
    const auto Digits = [&](long double mantissa, int room) {
        // At most 252 decimals: the width is an 8-bit count.
        const int decimals = room >= 3 ? std::min(room - 3, 252) : 15;
        std::snprintf(buffer, sizeof buffer, "%#.*Lf", decimals, mantissa);
        return std::string(buffer);
    };
    int keep = 0;
    std::string exponent = Field(e, keep);
    std::string digits = Digits(std::fabs(m), keep);
    if (digits.size() > 1 && digits[0] == '1' && digits[1] == '0') {
        // Rounding carried into a second digit: 9.99... became 10.0...
        exponent = Field(++e, keep);
        digits = Digits(1.0L, keep);
    }
    std::string mantissa(1, value < 0 ? '-' : ' ');
    mantissa += digits;
    mantissa.resize(static_cast<size_t>(std::clamp(keep, 0, static_cast<int>(mantissa.size()))));
    return mantissa + exponent;
}

void Beep() { Sound(1760, 250); }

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

bool IsNumberChar(char c) { return c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 'E' || c == 'e'; }

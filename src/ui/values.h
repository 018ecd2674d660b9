// The number conversions that decide whether an edited field value is
// taken (the value column itself is ValueColumnWidth/ValueText of ui/menu.h).
#pragma once

#include <string>

// An integer field's text: optional blanks, an optional sign and digits;
// taken when its absolute value is at most 32767.
bool ParseInteger(const std::string& text, int& value);
// A real number as the line editor gives it (digits, point, exponent);
// taken when its absolute value is at most 3e38.
bool ParseReal(const std::string& text, float& value);
// The same conversion without the range limit of the field.
bool ParseRealText(const std::string& text, long double& value);

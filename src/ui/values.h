// The value column of dialog items: its width per kind, the text shown in
// it, and the conversions that decide whether an edited number is taken.
#pragma once

#include <string>

#include "ui/dialog.h"

// The old item form's value column (converted to its binding).
int ValueColumnWidth(ItemKind kind);
std::string ItemValueText(const DialogItem& item);

// An integer field's text: optional blanks, an optional sign and digits;
// taken when its absolute value is at most 32767.
bool ParseInteger(const std::string& text, int& value);
// A real number as the line editor gives it (digits, point, exponent);
// taken when its absolute value is at most 3e38.
bool ParseReal(const std::string& text, float& value);
// The same conversion without the range limit of the field.
bool ParseRealText(const std::string& text, long double& value);

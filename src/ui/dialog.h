// The modal boxes, the line editor, the fixed-width number text and the key
// line; the menu and dialog tables are rows of ui/menu.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/pstring.h"
#include "ui/menu.h"

// Modal boxes and the line editor.
void MessageBox(const std::string& text);
// A run without a user (the batch command line) takes message boxes and
// yes/no questions here first, text in code page 437: true when the hook
// stood in for the box (nothing is drawn, no key is read, a question is
// answered no), false to show the box as usual. nullptr: no hook.
enum class BoxKind : uint8_t { Message, Question };
void SetBoxHook(bool (*hook)(BoxKind kind, const std::string& text));
bool AskYesNo(const std::string& text);
void ShowNotice(const std::string& text);
void HideNotice();
void EditLine(std::string& text, int maximum, bool& cancelled);
// A prompt with an edit field of 79 characters: the text entered, or
// nothing when cancelled. prompt is code page 437.
std::optional<std::string> AskText(const std::string& prompt, std::string initial = {});
// A number in the single range, asked again until one is given: the number,
// initial for an empty field, or nothing when cancelled.
std::optional<float> AskReal(const std::string& prompt, float initial);
std::string FormatReal(float value, int width);

// Key line stack and status line.
void PushKeyLine(const std::string& text);
void PopKeyLine();
void ResetKeyLine(const std::string& text);
void DrawKeyLine();
void DrawStatusLine(const std::string& text);
int UiLineHeight();
// The number of entries and the top hint of the key line stack.
int KeyLineDepth();
std::string KeyLineTop();
// Empties the key line stack and closes a notice box (tests, restart).
void ResetKeyLines();
int PopupLineHeight();

// Small utilities used everywhere.
void Beep();
bool FileExists(const std::string& name);
bool EnsureFileCreatable(const std::string& name);
bool IsNumberChar(char c);

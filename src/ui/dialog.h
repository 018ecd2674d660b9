// The modal boxes, the line editor, the fixed-width number text, the key
// line, and the old item form of the menu tables (converted to rows).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/pstring.h"
#include "ui/menu.h"

enum class ItemKind : uint8_t {
    Toggle = 0,        // bool*
    Integer = 1,       // int16_t*
    Text = 2,          // String79*
    Action = 3,        // none: closes, reports the item
    Real = 4,          // float*
    ProcReopen = 5,    // proc: close, run, open again
    ProcClose = 6,     // proc: close, run, report the item
    ProcInPlace = 7,   // proc: run with the box open
    FileType = 8,      // uint8_t*
    Colour = 9,        // int16_t* (low byte used)
    StrokeFont = 10,   // int16_t*, 1..10
    Port = 11,         // uint8_t*
    List = 12,         // ChoiceList* whose variable is a uint8_t*
};

// One row of a menu or dialog. Labels are code page 437 (build them with
// Cp437 from UTF-8 source text); the hotkey is the 1-based position of its
// character in the label, 0 for none.
struct DialogItem {
    std::string label;
    uint8_t hotkey = 0;
    uint16_t help = 0;
    ItemKind kind = ItemKind::Action;
    void* target = nullptr;
    void (*proc)() = nullptr;
};

// The entries to choose from and the 8-bit variable holding the 0-based choice.
struct ChoiceList {
    std::vector<std::string> entries;   // code page 437
    uint8_t* variable = nullptr;
};

// Menus. selection is in and out: 1..count chosen, 0 cancelled.
void RunDialog(int xPercent, int yPercent, DialogItem* items, int count, uint8_t& selection);
void RunDialogCentred(DialogItem* items, int count, uint8_t& selection);
void ChooseFromList(ChoiceList& list);
// The row an old item stands for; entries holds a List item's entries.
RowView RowOf(const DialogItem& item, std::vector<std::string_view>& entries);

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
void InputBox(std::string& text, const std::string& prompt, bool& cancelled);
void InputReal(float& value, const std::string& prompt, bool& cancelled);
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

// The main loop: one KeyCode at a time mapped to its command, the main
// menu, "Alles löschen" and the Quit dialog.
#pragma once

#include "platform/keys.h"
#include "ui/menu.h"

// Reads and dispatches keys until a handler ends the program; never returns.
[[noreturn]] void MainLoop();

// The key as the dispatch sees it: upper case, except l, m, x and y, which
// the axis keys tell apart from L, M, X and Y.
KeyCode MainLoopKey(KeyCode key);
// Runs the command of a key already mapped by MainLoopKey; keys without a
// command do nothing.
void DispatchKey(KeyCode key);

// Enter or the left button: the main menu, reopened on the item chosen last.
void MainMenuCommand();
// F9 and menu item 4: asks "Sind sie sicher ?" and empties the table.
void ClearAllCommand();
// F10 and menu item 5.
void QuitCommand();
// "!" and menu item 18: axes computed anew, whole screen redrawn.
void RecomputeCommand();
// "Einstellung speichern": writes the configuration file, reporting a failure.
void SaveSettingsCommand();

// The key code of the main menu's "Cursor An/Aus": the cursor switches
// without the full redraw that F5 makes. No key produces it.
constexpr KeyCode kCursorMenuKey = 0xFFFF;

// The main menu: each row's tag is the key whose command it runs. Labels are
// 33 characters with the key hint right-aligned; rows 1-5 have no hotkey,
// the others the first character of their label.
inline constexpr std::array<Row<KeyCode>, 19> kMainMenuRows{{
    {"Ausgabe...                  (F-2)", 0, 2, {}, Then::Close, nullptr, Key::F2},
    {"Einlesen...                 (F-3)", 0, 3, {}, Then::Close, nullptr, Key::F3},
    {"Cursor An/Aus               (F-5)", 0, 4, {}, Then::Close, nullptr, kCursorMenuKey},
    {"Alles löschen               (F-9)", 0, 5, {}, Then::Close, nullptr, Key::F9},
    {"Quit...                    (F-10)", 0, 6, {}, Then::Close, nullptr, Key::F10},
    {"X/Y-Min/Max...                (X)", 1, 7, {}, Then::Close, nullptr, 'x'},
    {"Beschriftung...               (B)", 1, 8, {}, Then::Close, nullptr, 'B'},
    {"Darstellung...                (D)", 1, 9, {}, Then::Close, nullptr, 'D'},
    {"Auswahl von Kurven...         (A)", 1, 10, {}, Then::Close, nullptr, 'A'},
    {"Verwerfe letzte Datei         (V)", 1, 11, {}, Then::Close, nullptr, 'V'},
    {"Fitten...                     (F)", 1, 12, {}, Then::Close, nullptr, 'F'},
    {"Kurven modifizieren...        (K)", 1, 13, {}, Then::Close, nullptr, 'K'},
    {"Neue Kurven erzeugen...       (N)", 1, 14, {}, Then::Close, nullptr, 'N'},
    {"Werte setzen...               (W)", 1, 15, {}, Then::Close, nullptr, 'W'},
    {"Integral, Nullst., Extrema... (I)", 1, 16, {}, Then::Close, nullptr, 'I'},
    {"Zeichnen einer Funktion...    (Z)", 1, 17, {}, Then::Close, nullptr, 'Z'},
    {"Unterprogrammaufruf...        (U)", 1, 18, {}, Then::Close, nullptr, 'U'},
    {"! Neu Zeichnen                (!)", 1, 19, {}, Then::Close, nullptr, '!'},
    {"? Info...                     (?)", 1, 20, {}, Then::Close, nullptr, '?'},
}};

// The Quit dialog (its procedures live in the program's top files).
const std::array<Row<>, 4>& QuitRows();

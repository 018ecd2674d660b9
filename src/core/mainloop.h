// The main loop: one KeyCode at a time mapped to its command, the main
// menu, "Alles löschen" and the Quit dialog.
#pragma once

#include "platform/keys.h"
#include "ui/dialog.h"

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
// Runs the command of main menu item 1..19.
void RunMainMenuItem(int item);
// F9 and menu item 4: asks "Sind sie sicher ?" and empties the table.
void ClearAllCommand();
// F10 and menu item 5.
void QuitCommand();
// "!" and menu item 18: axes computed anew, whole screen redrawn.
void RecomputeCommand();
// "Einstellung speichern": writes the configuration file, reporting a failure.
void SaveSettingsCommand();

constexpr int kMainMenuCount = 19;
constexpr int kQuitItemCount = 4;
extern DialogItem mainMenuItems[kMainMenuCount];
extern DialogItem quitItems[kQuitItemCount];

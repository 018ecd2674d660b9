// Running another program from inside the plot (key U and the shell).
#pragma once

#include <array>
#include <string>

#include "model/config.h"
#include "platform/process.h"
#include "ui/menu.h"

// Stops graphics, runs the command line, starts graphics again with a full
// redraw and shows the message of a failure. Returns the result code.
int RunProgram(const std::string& commandLine);

// Key U: the "Programm ausführen" dialog.
void RunCommand();
// "Dos-Shell": $COMSPEC, else $SHELL, else /bin/sh.
void RunShell();

// The "Programm ausführen" dialog; the tag marks the row that runs.
inline constexpr std::array<Row<bool>, 3> kRunRows{{
    {"Programm ausführen", 1, 28, {}, Then::Close, nullptr, true},
    {"Kommandozeile:", 1, 29, &config.commandLine},
    {"Programmname:", 9, 30, &config.programName},
}};

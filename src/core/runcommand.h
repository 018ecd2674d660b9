// Running another program from inside the plot (key U and the shell).
#pragma once

#include <string>

#include "platform/process.h"

// Stops graphics, runs the command line, starts graphics again with a full
// redraw and shows the message of a failure. Returns the result code.
int RunProgram(const std::string& commandLine);

// Key U: the "Programm ausführen" dialog.
void RunCommand();
// "Dos-Shell": $COMSPEC, else $SHELL, else /bin/sh.
void RunShell();

struct DialogItem;
// The 3 items of the "Programm ausführen" dialog.
DialogItem* RunDialogItems();

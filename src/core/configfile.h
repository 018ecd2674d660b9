// Reading and writing kurvo.cfg, the saved image of the configuration block.
#pragma once

#include <string>

// Start-up: base name + ".cfg" in the current directory, else in the
// program directory. Returns false when the file is of another version (the
// caller prints the message and ends).
bool LoadConfig();
// "Einstellung speichern": rebuilds the header and writes the file into the
// current directory. Returns 0 or the error number of the failure.
int SaveConfig();

// The file name: the program's base name + ".cfg" (no directory).
std::string ConfigFileName();

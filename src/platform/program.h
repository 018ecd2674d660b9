// The program's own file: its path, found once, and its directory.
#pragma once

#include <string>

// The path of the running program (from /proc/self/exe, read once). When it
// cannot be read: the fallback set by SetProgramPathFallback, else "kurvo".
const std::string& ProgramPath();
// Its directory with the closing "/", empty for a path without one.
std::string ProgramDirectory();
// Start-up passes argv[0], the best guess when the link cannot be read.
void SetProgramPathFallback(const char* argument0);

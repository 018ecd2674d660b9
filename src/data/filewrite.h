// Writing a whole output file so that a failure never leaves half a file
// in place of an old one.
#pragma once

#include <string>

// Writes text to diskName: a regular file through a temporary file beside
// it that replaces the old one only when every byte is written; a device or
// pipe directly. Returns 0 or the error number (as ErrorText knows them).
int WriteFileSafely(const std::string& diskName, const std::string& text);

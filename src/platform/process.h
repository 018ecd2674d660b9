// Running another program as a child: the command line split into program
// and words, fork and exec, and the result codes with their messages.
#pragma once

#include <string>
#include <vector>

// Result codes of a run (0 = the program ran, whatever it returned).
constexpr int kRunOk = 0, kRunNotFound = 2, kRunNoAccess = 5, kRunTooBig = 8, kRunFailed = 255;

// The program name is the leading run up to the first NUL, tab, blank,
// "<", ">" or "|"; blanks and tabs after it are skipped and the rest is the
// argument text.
void SplitCommandLine(const std::string& line, std::string& program, std::string& arguments);

// Splits argument text into words as a shell does with its quotes (single
// quotes literal, double quotes with backslash escapes, backslash outside
// quotes) but without any expansion. False for an unclosed quote.
bool SplitWords(const std::string& text, std::vector<std::string>& words);

// Starts program with the words as its arguments (program name first in
// argv) and waits for it. Returns one of the result codes above.
int StartAndWait(const std::string& program, const std::vector<std::string>& words);

// The message of a result code, empty for 0.
std::string RunResultText(int result);

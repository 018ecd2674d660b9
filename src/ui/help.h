// The help viewer: context help pages by topic number, read anew from the
// help file beside the program for every request.
#pragma once

#include <string>

// Shows the page of topic at the given position and waits for any input;
// true when shown. Otherwise false with the reason in message, for the
// caller to show in a message box.
bool ShowHelp(int xPercent, int yPercent, int topic, std::string& message);

// Where the help file is looked for: beside the program, then in
// ../share/kurvo relative to it. Tests may point it elsewhere.
std::string HelpFileName();
void SetHelpFileName(const std::string& path);

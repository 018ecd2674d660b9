// Reading one page of the help file: the index of topics and the lines of
// one topic, with every length and offset checked against the file.
#pragma once

#include <string>
#include <vector>

struct HelpPage {
    std::vector<std::string> lines; // code page 437, at most 70 characters each
    int longest = 0;
};

// Reads topic into page. False with the viewer's message when the page
// cannot be shown ("Helpfile fehlt!", "Falsche Helpfile-Version!", ...).
bool ReadHelpPage(const std::string& path, int topic, HelpPage& page, std::string& message);

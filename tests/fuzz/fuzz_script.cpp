// Fuzz target: the input script, its lines parsed and its events read
// through the keyboard and mouse functions until it is used up.
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_world.h"
#include "platform/script.h"

namespace {

// Screenshot lines write files named by the script: keep them out of the
// run (their parsing is covered by ParseScriptLine below).
std::string WithoutSnapLines(const std::string& text)
{
    std::string out, line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        size_t i = 0;
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        std::string word;
        while (i < line.size() && std::isalpha(static_cast<unsigned char>(line[i])) && word.size() < 8)
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(line[i++])));
        if (word == "snap")
            continue;
        out += line;
        out += '\n';
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzStartOnce(true);
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        std::vector<ScriptEvent> events;
        std::string line;
        std::istringstream in(text);
        while (std::getline(in, line))
            ParseScriptLine(line, events);
    }
    SetHeadlessMouse(size & 1);
    LoadInputScript(WithoutSnapLines(text));
    MouseDriverReset();
    try {
        for (int step = 0; step < 100000; ++step) {
            if (ScriptEventPending()) {
                if (KeyPressed()) {
                    ReadKeyChar();
                } else {
                    int x, y, buttons, dx, dy;
                    MouseDriverPosition(x, y, buttons);
                    MouseDriverMotion(dx, dy);
                    for (int b = 0; b < 3; ++b) {
                        MouseDriverPresses(b);
                        MouseDriverReleases(b);
                    }
                    BiosTicks();
                }
            } else {
                ScriptIdle();
            }
        }
    } catch (const FuzzScriptUsedUp&) {}
    LoadInputScript("");
    return 0;
}

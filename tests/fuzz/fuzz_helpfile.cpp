// Fuzz target: one page of the help file; the first byte picks the topic.
#include "fuzz_world.h"
#include "ui/helpfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    FuzzStartOnce(false);
    const std::string path = FuzzWriteFile("kurvo.hlp", data + 1, size - 1);
    HelpPage page;
    std::string message;
    const int topic = data[0] - 8; // a few below zero, most in range
    if (ReadHelpPage(path, topic, page, message)) {
        for (const std::string& line : page.lines)
            if (line.size() > 70)
                std::abort();
    }
    return 0;
}

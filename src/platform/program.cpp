// Finding the running program's file once for everyone who asks.
#include "platform/program.h"

#include <unistd.h>

namespace {

// Reads the program's path from /proc/self/exe on the first request and keeps it; the fallback is
// held separately, so setting it later still counts when the link could not be read.
std::string fallback = "kurvo";

} // namespace

const std::string& ProgramPath()
{
    static const std::string path = [] {
        char buffer[4096];
        // readlink adds no terminating zero, so n alone gives the length.
        const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
        if (n <= 0)
            return std::string();
        return std::string(buffer, static_cast<size_t>(n));
    }();
    return path.empty() ? fallback : path;
}

std::string ProgramDirectory()
{
    const std::string& program = ProgramPath();
    const size_t slash = program.rfind('/');
    return slash == std::string::npos ? "" : program.substr(0, slash + 1);
}

void SetProgramPathFallback(const char* argument0) { fallback = argument0 ? argument0 : "kurvo"; }

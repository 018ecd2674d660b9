// The temporaries being written and the signal handler that removes them
// when SIGTERM, SIGINT or SIGHUP ends the program.
#include "platform/tempfiles.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace {

// The temporaries being written, as absolute paths in static storage so
// that the signal handler needs neither the heap nor a lock. A slot is
// marked used only after its path is complete.
constexpr int kSlots = 4;
char slotPath[kSlots][PATH_MAX];
volatile sig_atomic_t slotUsed[kSlots];
int slotsInUse = 0;

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
struct sigaction savedAction[kSignalCount];
bool caught[kSignalCount];

extern "C" void RemoveTemporariesAndEnd(int signalNumber)
{
    for (int i = 0; i < kSlots; ++i)
        if (slotUsed[i])
            ::unlink(slotPath[i]);
    // Then the program ends as the signal would have ended it.
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

// The handler is in place only while a temporary exists; a signal the
// program was told to ignore (nohup) stays ignored.
void CatchSignals()
{
    struct sigaction action {};
    action.sa_handler = RemoveTemporariesAndEnd;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) {
        struct sigaction old {};
        ::sigaction(kSignals[i], nullptr, &old);
        caught[i] = old.sa_handler != SIG_IGN;
        if (caught[i])
            ::sigaction(kSignals[i], &action, &savedAction[i]);
    }
}

void ReleaseSignals()
{
    for (int i = 0; i < kSignalCount; ++i)
        if (caught[i])
            ::sigaction(kSignals[i], &savedAction[i], nullptr);
}

std::string Absolute(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd) == nullptr)
        return path;
    return std::string(cwd) + "/" + path;
}

} // namespace

void RememberTemporary(const std::string& path)
{
    const std::string full = Absolute(path);
    if (full.size() >= PATH_MAX)
        return;
    for (int i = 0; i < kSlots; ++i) {
        if (slotUsed[i])
            continue;
        if (slotsInUse == 0)
            CatchSignals();
        ++slotsInUse;
        std::memcpy(slotPath[i], full.c_str(), full.size() + 1);
        slotUsed[i] = 1;
        return;
    }
}

void ForgetTemporary(const std::string& path)
{
    const std::string full = Absolute(path);
    for (int i = 0; i < kSlots; ++i) {
        if (slotUsed[i] && full == slotPath[i]) {
            slotUsed[i] = 0;
            if (--slotsInUse == 0)
                ReleaseSignals();
            return;
        }
    }
}

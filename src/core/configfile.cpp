// Reading and writing kurvo.cfg: the file beside the data or the program,
// its version check, and the safe replacement of the old file.
#include "core/configfile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/batch.h"
#include "core/startup.h"
#include "data/filewrite.h"
#include "model/config.h"
#include "model/errors.h"
#include "platform/cp437.h"
#include "ui/dialog.h"

namespace {

// A configuration file is a file that exists and is no directory.
bool IsConfigFile(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// Up to max bytes from the start of the file into bytes; 0, or the error
// number of why it cannot be read. The open never waits (a pipe planted as
// the configuration would hold the start-up for good), and only a regular
// file is read.
int ReadStart(const std::string& path, size_t max, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return DosErrorNumber(errno, FileAccess::Read);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return 5;
    }
    bytes.resize(max);
    size_t got = 0;
    int error = 0;
    while (got < max) {
        const ssize_t n = ::read(fd, bytes.data() + got, max - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = 100;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(error == 0 ? got : 0);
    return error;
}

} // namespace

std::string ConfigFileName() { return startup.baseName + ".cfg"; }

bool LoadConfig()
{
    std::string path = ConfigFileName();
    if (!IsConfigFile(path)) {
        path = startup.programDir + ConfigFileName();
        if (!IsConfigFile(path))
            return true;
    }
    // The version lies in the first 84 bytes; a shorter file keeps 331.
    std::vector<uint8_t> bytes;
    const int error = ReadStart(path, kConfigSize, bytes);
    if (error != 0) {
        // The start values then hold, and the user learns why (a batch
        // run counts it as a failure).
        if (BatchRun()) {
            MessageBox(Cp437(path + ": ") + ErrorText(error));
            return true;
        }
        const std::string line = path + ": " + ToUtf8(ErrorText(error)) + "\n";
        std::fputs(line.c_str(), stdout);
        std::fflush(stdout);
        return true;
    }
    ConfigBlock probe = config;
    ConfigFromBytes(probe, bytes.data(), bytes.size() < 84 ? bytes.size() : 84);
    if (probe.version != kConfigVersion)
        return false;
    ConfigFromBytes(config, bytes.data(), bytes.size());
    return true;
}

int SaveConfig()
{
    RebuildConfigHeader(config);
    const std::array<uint8_t, kConfigSize> bytes = ConfigToBytes(config);
    // Through a temporary beside the file (beside a link's target) that
    // replaces it only when complete: a full disk leaves the old settings
    // intact instead of a torn file.
    return WriteFileSafely(ConfigFileName(), std::string(bytes.begin(), bytes.end()));
}

// Reading and writing kurvo.cfg: the file beside the data or the program,
// its version check, and the safe replacement of the old file.
#include "core/configfile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/startup.h"
#include "model/config.h"

namespace {

// The DOS error number a failed file call reports, for ErrorText.
int DosErrorOf(int error)
{
    switch (error) {
    case ENOENT: return 3;
    case ENOTDIR: return 3;
    case EACCES:
    case EPERM:
    case EISDIR: return 5;
    case EROFS: return 150;
    case EMFILE:
    case ENFILE: return 4;
    case ENOSPC:
    case EDQUOT: return 101;
    default: return 101;
    }
}

// A configuration file is a file that exists and is no directory.
bool IsConfigFile(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// Up to max bytes from the start of the file; empty when it cannot be read.
std::vector<uint8_t> ReadStart(const std::string& path, size_t max)
{
    std::vector<uint8_t> bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return bytes;
    bytes.resize(max);
    const size_t got = std::fread(bytes.data(), 1, max, file);
    std::fclose(file);
    bytes.resize(got);
    return bytes;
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
    const std::vector<uint8_t> bytes = ReadStart(path, kConfigSize);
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
    const std::string name = ConfigFileName();
    // Written beside the old file under a fresh name of its own and renamed
    // over it only when complete, so a full disk leaves the old settings
    // intact instead of a torn file, and no other file is touched.
    std::string temporary = name + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return DosErrorOf(errno);
    // A configuration file is as readable as any file the user creates.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0666 & ~mask) != 0) {
        // Kept private then; the settings are saved all the same.
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            ::unlink(temporary.c_str());
            return DosErrorOf(error);
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return DosErrorOf(error);
    }
    if (::rename(temporary.c_str(), name.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return DosErrorOf(error);
    }
    return 0;
}

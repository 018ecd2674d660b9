// Port output through device files, with the time-out of a printer that
// stays busy and the errors a printer reports.
#include "devices/ports.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/filewrite.h"

namespace {

// A device file that does not exist, or a directory, is no port.
bool IsMissingDevice(const std::string& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    // Without this case the open in SendFileToPort would create an ordinary file under /dev for a
    // device that is not there.
    if (path.rfind("/dev/", 0) == 0)
        return true;
    // Elsewhere a name that does not exist yet will do if its directory exists: "out.prn" looks at
    // ".", "/out" at "/", "/tmp/a/out" at "/tmp/a".
    const size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct stat ds {};
    return stat(dir.c_str(), &ds) != 0 || !S_ISDIR(ds.st_mode);
}

int OpenErrorCode(int error)
{
    switch (error) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
    case ENOTDIR:
    case EISDIR: return 151;
    case EACCES:
    case EPERM:
    case EROFS: return 5;
    case ENOSPC: return 159;
    default: return 160;
    }
}

// Writes all bytes; a write that makes no progress within the time-out is 160.
int WriteAll(int fd, const char* data, size_t size)
{
    const int error = WriteFully(fd, data, size);
    if (error == 0)
        return 0;
    return error == ENOSPC ? 159 : 160;
}

} // namespace

void SetPortTimeout(int milliseconds) { SetOutputTimeout(milliseconds); }

std::string PortDeviceName(int port)
{
    static const char* const kVariables[8] = {"KURVO_LPT1", "KURVO_LPT2", "KURVO_LPT3", "KURVO_LPT4",
                                              "KURVO_COM1", "KURVO_COM2", "KURVO_COM3", "KURVO_COM4"};
    static const char* const kDefaults[8] = {"/dev/lp0",   "/dev/lp1",   "/dev/lp2",   "/dev/lp3",
                                             "/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};
    // The number indexes both tables, so their order must stay the same: port 5 is KURVO_COM2,
    // else /dev/ttyS1.
    if (port < 0 || port > 7)
        return {};
    const char* value = std::getenv(kVariables[port]);
    // A variable set to nothing counts as unset.
    return value != nullptr && *value != '\0' ? value : kDefaults[port];
}

int SendFileToPort(const std::string& diskName, int port)
{
    const std::string device = PortDeviceName(port);
    if (device.empty())
        return 105;
    if (IsMissingDevice(device))
        return 151;
    struct stat st {};
    const bool exists = stat(device.c_str(), &st) == 0;
    const bool regular = !exists || S_ISREG(st.st_mode);
    // O_NONBLOCK keeps the open from waiting on a busy device, and O_NOCTTY keeps a serial line
    // from becoming the controlling terminal. Only an ordinary or new file is created and emptied.
    const int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | (regular ? O_CREAT | O_TRUNC : 0);
    const int fd = open(device.c_str(), flags, 0644);
    if (fd < 0)
        return OpenErrorCode(errno);
    // The port is opened first, so its error wins over an unreadable file.
    std::FILE* in = std::fopen(diskName.c_str(), "rb");
    if (in == nullptr) {
        close(fd);
        return 2;
    }
    int result = 0;
    char block[1024];
    for (;;) {
        // A short block means the end or a read error; its bytes are still sent. 2500 bytes go as
        // 1024, 1024 and 452, while 2048 bytes need a third read that returns 0.
        const size_t n = std::fread(block, 1, sizeof(block), in);
        if (n > 0)
            result = WriteAll(fd, block, n);
        if (result != 0)
            break;
        if (n < sizeof(block)) {
            if (std::ferror(in))
                result = 100;
            break;
        }
    }
    std::fclose(in);
    // Closing can report a write that failed late; an earlier error is kept.
    if (close(fd) != 0 && result == 0)
        result = errno == ENOSPC ? 159 : 160;
    return result;
}

int DeleteTempFile(const std::string& diskName) { return std::remove(diskName.c_str()) == 0 ? 0 : 2; }

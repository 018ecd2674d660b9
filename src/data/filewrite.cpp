// Writing a whole output file so that a failure never leaves half a file
// in place of an old one.
#include "data/filewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "data/readerror.h"

namespace {

// All of text to fd; 0 or the errno of the failure.
int WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

// A device or pipe named as the file is written as it is, never replaced.
int WriteDirectly(const std::string& diskName, const std::string& text)
{
    const int fd = ::open(diskName.c_str(), O_WRONLY | O_TRUNC);
    if (fd < 0)
        return DosErrorNumber(errno);
    int error = WriteAll(fd, text);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error == 0 ? 0 : DosErrorNumber(error);
}

} // namespace

int WriteFileSafely(const std::string& diskName, const std::string& text)
{
    const size_t slash = diskName.rfind('/');
    const std::string directory = slash == std::string::npos ? std::string("./") : diskName.substr(0, slash + 1);
    struct stat old {};
    const bool exists = ::stat(diskName.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return 5;
    if (exists && !S_ISREG(old.st_mode))
        return WriteDirectly(diskName, text);
    std::string temporary = directory + ".kurvo-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return DosErrorNumber(errno);
    // The new file gets the old one's permissions, or the usual ones.
    mode_t mode;
    if (exists) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    int error = WriteAll(fd, text);
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), diskName.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return DosErrorNumber(error);
    }
    return 0;
}

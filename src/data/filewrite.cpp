// Safe output for every writer: write-then-rename and non-blocking direct
// output with the time-out of a device that stays busy; the temporaries are
// registered with platform/tempfiles, which removes them on a signal.
#include "data/filewrite.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/tempfiles.h"

void (*temporaryWriteHook)() = nullptr;

namespace {

int outputTimeoutMs = 10000;

std::string DirectoryOf(const std::string& name)
{
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string("./") : name.substr(0, slash + 1);
}

// An existing file the user may replace: the system allows writing, and
// the file is not marked read-only for everybody (which the superuser's
// access test would overlook).
bool MayReplace(const std::string& name, const struct stat& info)
{
    return ::access(name.c_str(), W_OK) == 0 && (info.st_mode & 0222) != 0;
}

} // namespace

std::string ReplacedTarget(const std::string& name)
{
    std::string current = name;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), buffer, sizeof buffer - 1);
        if (n <= 0)
            return current;
        const std::string link(buffer, static_cast<size_t>(n));
        current = link[0] == '/' ? link : DirectoryOf(current) + link;
    }
    return current;
}

void SetOutputTimeout(int milliseconds) { outputTimeoutMs = milliseconds; }

int CreateTemporaryBeside(const std::string& target, std::string& path)
{
    path = DirectoryOf(target) + ".kurvo-XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd >= 0)
        RememberTemporary(path);
    return fd;
}

int OpenDirectOutput(const std::string& diskName)
{
    const int fd = ::open(diskName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        // A disk file is written in the ordinary way.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0)
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    return fd;
}

int WriteFully(int fd, const void* data, size_t size)
{
    using Clock = std::chrono::steady_clock;
    // A pipe whose reader has gone reports EPIPE here instead of ending the
    // program with SIGPIPE.
    sigset_t pipeSignal, oldMask;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &oldMask);
    const char* next = static_cast<const char*>(data);
    auto since = Clock::now();
    int result = 0;
    while (size > 0) {
        const ssize_t n = ::write(fd, next, size);
        if (n > 0) {
            next += n;
            size -= static_cast<size_t>(n);
            since = Clock::now();
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            result = errno;
            break;
        }
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
        if (waited >= outputTimeoutMs) {
            result = ETIMEDOUT;
            break;
        }
        pollfd p{fd, POLLOUT, 0};
        const int left = outputTimeoutMs - static_cast<int>(waited);
        if (::poll(&p, 1, left < 50 ? left : 50) < 0 && errno != EINTR) {
            result = errno;
            break;
        }
        if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) {
            result = EPIPE;
            break;
        }
    }
    if (result == EPIPE) {
        const timespec none{};
        ::sigtimedwait(&pipeSignal, nullptr, &none);
    }
    ::pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
    return result;
}

int WriteFileSafely(const std::string& diskName, const std::string& text)
{
    const std::string target = ReplacedTarget(diskName);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return 5;
    if (exists && !S_ISREG(old.st_mode)) {
        // A device or pipe named as the file is written as it is, never replaced.
        const int fd = OpenDirectOutput(target);
        if (fd < 0)
            return DosErrorNumber(errno, FileAccess::Write);
        int error = WriteFully(fd, text.data(), text.size());
        if (::close(fd) != 0 && error == 0)
            error = errno;
        return error == 0 ? 0 : DosErrorNumber(error, FileAccess::Write);
    }
    if (exists && !MayReplace(target, old))
        return 5;
    std::string temporary;
    const int fd = CreateTemporaryBeside(target, temporary);
    if (fd < 0)
        return DosErrorNumber(errno, FileAccess::Write);
    // The new file gets the old one's permissions and owner, or the usual ones.
    mode_t mode;
    if (exists) {
        mode = old.st_mode & 07777;
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
                // Then the file belongs to the user who wrote it.
            }
        }
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    const size_t half = text.size() / 2;
    int error = WriteFully(fd, text.data(), half);
    if (error == 0 && temporaryWriteHook != nullptr)
        temporaryWriteHook();
    if (error == 0)
        error = WriteFully(fd, text.data() + half, text.size() - half);
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(temporary.c_str());
    ForgetTemporary(temporary);
    return error == 0 ? 0 : DosErrorNumber(error, FileAccess::Write);
}

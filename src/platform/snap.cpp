// Screen snapshots: the framebuffer as an 8-bit palette PNG with the
// current palette colours, written so that a failure never costs the old
// file nor the name it was given.
#include "platform/bios.h"

#include "platform/driver.h"
#include "platform/graph.h"
#include "platform/tempfiles.h"

#include <png.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

void (*snapWriteHook)() = nullptr;

namespace {

// A pipe or device that takes nothing for this long has no one reading it.
constexpr int kStallMilliseconds = 10000;
// Links followed before the name counts as a loop (the system's own limit).
constexpr int kMaxLinks = 40;

void AppendBytes(png_structp png, png_bytep data, size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

// The whole image as PNG bytes, built in memory before any file is touched.
bool EncodeScreen(std::vector<uint8_t>& out)
{
    const uint8_t* pixels = FrameBuffer();
    const int width = ScreenWidth(), height = ScreenHeight();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        errno = ENOMEM;
        return false;
    }
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        errno = ENOMEM;
        return false;
    }
    png_set_write_fn(png, &out, AppendBytes, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i)
        PaletteEntry(i, palette[i].red, palette[i].green, palette[i].blue);
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(pixels + static_cast<size_t>(y) * width);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::string DirectoryOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The name the picture is really stored under: the end of the chain of
// links the given name starts (a link to a name not there yet included).
bool RealTarget(const std::string& name, std::string& target)
{
    target = name;
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0)
            return errno == ENOENT;
        if (!S_ISLNK(st.st_mode))
            return true;
        std::vector<char> buffer(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(target.c_str(), buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (static_cast<size_t>(n) >= buffer.size()) {
            errno = ENAMETOOLONG; // the link changed while it was read
            return false;
        }
        const std::string link(buffer.data(), static_cast<size_t>(n));
        target = link[0] == '/' ? link : DirectoryOf(target) + "/" + link;
    }
    errno = ELOOP;
    return false;
}

// Writes all bytes to a descriptor that may refuse to block; a pipe that
// takes nothing for the stall limit fails with ETIMEDOUT. A reader that
// goes away is EPIPE, not the end of the program.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes)
{
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &previous);
    size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            const int ready = ::poll(&p, 1, kStallMilliseconds);
            if (ready > 0 || (ready < 0 && errno == EINTR))
                continue;
            if (ready == 0)
                errno = ETIMEDOUT;
        } else if (n == 0) {
            errno = EIO;
        }
        ok = false;
        break;
    }
    const int error = errno;
    ::sigaction(SIGPIPE, &previous, nullptr);
    errno = error;
    return ok;
}

// A device or pipe takes the bytes as they come; nothing is created,
// truncated or removed. No reader on a pipe: ENXIO at once.
bool WriteDirect(const std::string& target, const std::vector<uint8_t>& bytes)
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && S_ISREG(st.st_mode)) {
        errno = EBUSY; // became a file after it was looked at: not written blind
        ok = false;
    }
    ok = ok && WriteAll(fd, bytes);
    const int error = errno;
    if (::close(fd) != 0 && ok)
        return false;
    errno = error;
    return ok;
}

// A file (or a new name): the picture goes to a temporary of our own beside
// it, which replaces it only when complete.
bool WriteReplacing(const std::string& target, const struct stat* old, const std::vector<uint8_t>& bytes)
{
    if (old && ::access(target.c_str(), W_OK) != 0)
        return false;
    const size_t slash = target.rfind('/');
    // Hidden, unique, and short enough for any name the target itself may have.
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temporary = DirectoryOf(target) + "/." + base.substr(0, 200) + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    RememberTemporary(temporary);
    mode_t mode;
    if (old) {
        mode = old->st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (snapWriteHook != nullptr)
        snapWriteHook();
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes);
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok)
        ::unlink(temporary.c_str());
    ForgetTemporary(temporary);
    errno = error;
    return ok;
}

} // namespace

bool SnapScreen(const std::string& fileName)
{
    std::vector<uint8_t> bytes;
    if (!EncodeScreen(bytes))
        return false;
    std::string target;
    if (!RealTarget(fileName, target))
        return false;
    struct stat st;
    if (::stat(target.c_str(), &st) != 0) {
        if (errno != ENOENT)
            return false;
        return WriteReplacing(target, nullptr, bytes);
    }
    if (S_ISREG(st.st_mode))
        return WriteReplacing(target, &st, bytes);
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    return WriteDirect(target, bytes);
}

// The help file reader: a count and version, eight index bytes per topic,
// then the text area of length-prefixed lines.
#include "ui/helpfile.h"

#include <cstdint>
#include <cstdio>

#include "platform/cp437.h"

namespace {

// Reads the page of one topic from a binary help file into a list of lines. The header is checked
// first, then the topic's index entry gives the offset and number of its lines. Failures with a
// message return false, while a damaged or empty entry returns true with whatever lines could be
// read, perhaps none.
constexpr int32_t kHelpVersion = 331;
constexpr int kMaxHelpLines = 20;
constexpr int kMaxHelpWidth = 70;

// Builds the number from single bytes, lowest first, so the host's byte order does not matter; v
// stays unchanged on a short read.
bool ReadInt32(std::FILE* f, int32_t& v)
{
    unsigned char b[4];
    if (std::fread(b, 1, 4, f) != 4)
        return false;
    v = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                             (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
    return true;
}

// Closes the file on each of the many returns of ReadHelpPage.
struct File {
    std::FILE* f;
    ~File()
    {
        if (f)
            std::fclose(f);
    }
};

} // namespace

bool ReadHelpPage(const std::string& path, int topic, HelpPage& page, std::string& message)
{
    page = HelpPage{};
    if (topic <= 0) {
        message = Cp437("Leider keine Hilfe verfügbar!");
        return false;
    }
    File file{std::fopen(path.c_str(), "rb")};
    int32_t count = 0, version = 0;
    if (!file.f || !ReadInt32(file.f, count) || !ReadInt32(file.f, version)) {
        message = Cp437("Helpfile fehlt!");
        return false;
    }
    if (version != kHelpVersion) {
        message = Cp437("Falsche Helpfile-Version!");
        return false;
    }
    if (count < 0 || topic > count) {
        message = Cp437("Leider keine Hilfe verfügbar!");
        return false;
    }
    int32_t offset = 0, lines = 0;
    // The count and version fill the first eight bytes, the place of entry 0, so topic 1 is at
    // byte 8.
    const long indexAt = 8L * topic;
    if (std::fseek(file.f, indexAt, SEEK_SET) != 0 || !ReadInt32(file.f, offset) || !ReadInt32(file.f, lines)) {
        // A truncated index shows what there is: nothing.
        return true;
    }
    if (lines > kMaxHelpLines) {
        message = Cp437("Zu Viele Hilfszeilen!");
        return false;
    }
    // The text area follows the header and count entries: count 100 and offset 50 give 8 * 101 +
    // 50 = 858. The sum is made in 64 bits and limited below, as fseek takes a long.
    const long long textAt = 8LL * (static_cast<long long>(count) + 1) + offset;
    if (lines <= 0 || offset < 0 || textAt > 0x7FFFFFFFLL ||
        std::fseek(file.f, static_cast<long>(textAt), SEEK_SET) != 0)
        return true;
    for (int i = 0; i < lines; ++i) {
        const int length = std::fgetc(file.f);
        if (length == EOF)
            break;
        if (length > kMaxHelpWidth) {
            // Drops the lines already read, so a failure never leaves half a page.
            page = HelpPage{};
            message = Cp437("Zu breite Hilfszeilen!");
            return false;
        }
        std::string line(static_cast<size_t>(length), ' ');
        const size_t got = std::fread(line.data(), 1, line.size(), file.f);
        line.resize(got);
        page.lines.push_back(line);
        if (static_cast<int>(got) > page.longest)
            page.longest = static_cast<int>(got);
        // The file ended inside this line; the part that was read stays on the page.
        if (got < static_cast<size_t>(length))
            break;
    }
    return true;
}

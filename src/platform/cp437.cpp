// Code page 437 conversion: one table of the code points the PC shows.
#include "platform/cp437.h"

#include <cstdint>
#include <map>
#include <vector>

namespace {

// What each byte looks like on a PC screen; 0 stays NUL.
constexpr char32_t kGlyph[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A,
    0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190,
    0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029,
    0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045,
    0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061,
    0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D,
    0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561,
    0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C,
    0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564,
    0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Appends the shortest UTF-8 form of u: the lead byte carries the length and the top bits, each
// following byte six more bits under 10xxxxxx. The box line U+2502 takes the three-byte branch and
// becomes E2 94 82.
void AppendUtf8(std::string& out, char32_t u)
{
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i]; advances i. Returns -1 for a
// malformed sequence (one byte is consumed).
long NextCodePoint(const std::string& text, size_t& i)
{
    // The caller guarantees i < text.size(); the byte is taken as unsigned so that the range and
    // mask tests below hold for values from 0x80 up.
    const auto b0 = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t u = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        // The lead byte tells how many bytes follow, and its remaining low bits start the value.
        // For C3 A4, u starts as 3 and the loop makes it (3 << 6) | 0x24 = 0xE4.
        extra = 1;
        u = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        u = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        u = b0 & 0x07;
    } else {
        // A continuation byte without a lead, or a lead of no known length.
        ++i;
        return -1;
    }
    // The last byte of the sequence is text[i + extra], so this test keeps the loop below inside
    // the string when the text is cut off.
    if (i + extra >= text.size()) {
        ++i;
        return -1;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) {
            // Only the lead is skipped, because the byte that broke the sequence may start a
            // character of its own: C3 41 gives -1 and then 'A'.
            ++i;
            return -1;
        }
        u = (u << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return static_cast<long>(u);
}

} // namespace

char32_t Cp437ToUnicode(unsigned char c) { return kGlyph[c]; }

// Returns 0 both for U+0000 and for a character the code page lacks; a caller that must tell them
// apart looks at u as well, as Cp437 does.
unsigned char UnicodeToCp437(char32_t u)
{
    if (u >= 0x20 && u < 0x7F)
        return static_cast<unsigned char>(u);
    if (u < 0x20)
        return static_cast<unsigned char>(u); // control characters stay themselves
    // The upper half is searched linearly: U+00E4 is found at 0x84.
    for (int b = 0x7F; b < 256; ++b)
        if (kGlyph[b] == u)
            return static_cast<unsigned char>(b);
    if (u == 0x00A0)
        return 255;
    // Symbols the PC shows for control bytes come last, so U+263A gives byte 1. Starting at 1
    // leaves 0 free to mean "not found".
    for (int b = 1; b < 0x20; ++b)
        if (kGlyph[b] == u)
            return static_cast<unsigned char>(b);
    return 0;
}

std::string Cp437(const std::string& utf8)
{
    std::string out;
    // Enough for the whole result, since every code point, however many bytes it took, yields one
    // byte.
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const long u = NextCodePoint(utf8, i);
        if (u < 0) {
            // One '?' per consumed byte: a text ending in the cut-off pair E2 82 gives two.
            out += '?';
            continue;
        }
        const unsigned char c = UnicodeToCp437(static_cast<char32_t>(u));
        out += (c == 0 && u != 0) ? '?' : static_cast<char>(c);
    }
    return out;
}

// Control bytes and 0x7F pass through unchanged rather than as their screen symbols, so a line
// feed stays a line feed. Hence a symbol that Cp437 turned into a byte below 0x20 does not come
// back as that symbol.
std::string ToUtf8(const std::string& cp437)
{
    std::string out;
    out.reserve(cp437.size() + cp437.size() / 4);
    // Unsigned, because c indexes the table and must reach 128 to 255.
    for (unsigned char c : cp437) {
        if (c < 0x20 || c == 0x7F)
            out += static_cast<char>(c);
        else
            AppendUtf8(out, kGlyph[c]);
    }
    return out;
}

// Makes a name printable, not reversible: malformed bytes (u is -1), control characters and
// characters outside the code page all become byte 254, the small square. DisplayNameOf keeps the
// real name for the way back.
std::string FileNameForDisplay(const std::string& diskName)
{
    std::string out;
    for (size_t i = 0; i < diskName.size();) {
        const long u = NextCodePoint(diskName, i);
        const unsigned char c = u < 0x20 ? 0 : UnicodeToCp437(static_cast<char32_t>(u));
        out += c == 0 ? static_cast<char>(254) : static_cast<char>(c);
    }
    return out;
}

namespace {

// Display form -> real name, for path segments that differ.
std::map<std::string, std::string>& RememberedNames()
{
    static std::map<std::string, std::string> names;
    return names;
}

// Splits at every '/' and keeps empty parts, so joining them with '/' restores the path: "/a/"
// gives "", "a", "". An empty path gives one empty part.
std::vector<std::string> Segments(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            return parts;
        start = slash + 1;
    }
}

} // namespace

std::string DisplayNameOf(const std::string& diskName)
{
    std::string shown;
    const std::vector<std::string> parts = Segments(diskName);
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string segment = FileNameForDisplay(parts[i]);
        // Only a segment that ToUtf8 cannot restore needs an entry. If two real names share one
        // display form, the one shown last replaces the other.
        if (ToUtf8(segment) != parts[i])
            RememberedNames()[segment] = parts[i];
        if (i > 0)
            shown += '/';
        shown += segment;
    }
    return shown;
}

// The way back from DisplayNameOf, which must have run first for names that do not convert
// cleanly. The lookup goes by segment alone, whatever directory it stands in; a segment not
// remembered, such as a newly typed name, is simply converted to UTF-8.
std::string DiskNameOf(const std::string& cp437Name)
{
    std::string disk;
    const std::vector<std::string> parts = Segments(cp437Name);
    for (size_t i = 0; i < parts.size(); ++i) {
        const auto it = RememberedNames().find(parts[i]);
        if (i > 0)
            disk += '/';
        disk += it != RememberedNames().end() ? it->second : ToUtf8(parts[i]);
    }
    return disk;
}

// Independent of the locale; code page 437 umlauts and other bytes outside a to z stay as they
// are.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperAscii(std::string text)
{
    for (char& c : text)
        c = UpperAscii(c);
    return text;
}

// Build-time maker of the built-in 8x8 font: the PC glyphs of code page 437
// taken from Debian's console fonts, written as a C++ table.
//
// Usage: font8x8 OUTPUT.inc FONTDIR
//
// cp850-8x8 holds the PC glyphs at their code page positions (including the
// symbols 1-31 and 127), except where code page 850 put other characters
// than code page 437. Those codes are looked up by their Unicode character
// in fonts that carry a Unicode table; the few that no 8x8 console font has
// are drawn below.
#include "platform/cp437.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using Glyph = std::vector<uint8_t>; // 8 rows, leftmost pixel in the top bit

struct ConsoleFont {
    std::string name;
    std::vector<Glyph> glyphs;
    std::map<char32_t, int> unicode; // first glyph showing a code point
};

// The codes at which code page 850 differs from code page 437.
constexpr int kCp850Differs[] = {155, 157, 158, 169, 181, 182, 183, 184, 189, 190, 198, 199, 207, 208, 209, 210,
                                 211, 212, 213, 214, 215, 216, 221, 222, 224, 226, 227, 228, 229, 231, 232, 233,
                                 234, 235, 236, 237, 238, 239, 240, 242, 243, 244, 245, 247, 249, 251, 252};

// The fonts searched for those codes, in this order.
const char* const kUnicodeFonts[] = {"Cyr_a8x8", "iso07.f08", "lat1-08"};

// Glyphs none of the console fonts has, as text art ('#' = pixel).
struct ArtGlyph {
    int code;
    const char* rows[8];
};
const ArtGlyph kArt[] = {
    {158, {"###.....", "#..#....", "#..#.#..", "###.###.", "#....#..", "#....#.#", "#.....#.", "........"}}, // Pts
    {169,
     {"........", "........", "........", "######..", "##......", "##......", "........", "........"}}, // reversed not
    {236, {"........", "........", ".##.##..", "#..#..#.", "#..#..#.", ".##.##..", "........", "........"}}, // infinity
    {239,
     {"........", "..###...", ".##.##..", "##...##.", "##...##.", "##...##.", "##...##.", "........"}}, // intersection
    {240,
     {"........", "#######.", "........", "#######.", "........", "#######.", "........", "........"}}, // identical to
};

bool ReadGzip(const std::string& path, std::vector<uint8_t>& out)
{
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f)
        return false;
    uint8_t buffer[16384];
    int n;
    while ((n = gzread(f, buffer, sizeof buffer)) > 0)
        out.insert(out.end(), buffer, buffer + n);
    gzclose(f);
    return n == 0;
}

// PSF version 1 with 8-pixel-high glyphs: 4-byte header, glyphs, then
// (mode bit 1) for each glyph its 16-bit code points up to 0xFFFF.
bool LoadFont(const std::string& dir, const std::string& name, ConsoleFont& font)
{
    std::vector<uint8_t> d;
    if (!ReadGzip(dir + "/" + name + ".psf.gz", d) || d.size() < 4 || d[0] != 0x36 || d[1] != 0x04)
        return false;
    const int mode = d[2], height = d[3];
    const size_t count = (mode & 1) ? 512 : 256;
    if (height != 8 || d.size() < 4 + count * 8)
        return false;
    font.name = name;
    for (size_t i = 0; i < count; ++i)
        font.glyphs.emplace_back(d.begin() + 4 + i * 8, d.begin() + 4 + (i + 1) * 8);
    if (mode & 2) {
        size_t p = 4 + count * 8;
        size_t glyph = 0;
        while (p + 1 < d.size() && glyph < count) {
            const unsigned v = d[p] | (d[p + 1] << 8);
            p += 2;
            if (v == 0xFFFF)
                ++glyph;
            else if (v != 0xFFFE)
                font.unicode.emplace(static_cast<char32_t>(v), static_cast<int>(glyph));
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: font8x8 OUTPUT.inc FONTDIR\n");
        return 1;
    }
    const std::string dir = argv[2];
    ConsoleFont base;
    if (!LoadFont(dir, "cp850-8x8", base)) {
        std::fprintf(stderr, "font8x8: cannot read %s/cp850-8x8.psf.gz (package console-data)\n", dir.c_str());
        return 1;
    }
    std::vector<ConsoleFont> others;
    for (const char* name : kUnicodeFonts) {
        ConsoleFont f;
        if (!LoadFont(dir, name, f)) {
            std::fprintf(stderr, "font8x8: cannot read %s/%s.psf.gz\n", dir.c_str(), name);
            return 1;
        }
        others.push_back(std::move(f));
    }

    std::vector<Glyph> table(256, Glyph(8, 0));
    std::vector<std::string> source(256, "cp850-8x8");
    for (int c = 1; c < 256; ++c)
        table[c] = base.glyphs[c];
    source[0] = "blank";
    for (int c : kCp850Differs) {
        const char32_t u = Cp437ToUnicode(static_cast<unsigned char>(c));
        bool found = false;
        for (const ConsoleFont& f : others) {
            const auto it = f.unicode.find(u);
            if (it != f.unicode.end()) {
                table[c] = f.glyphs[it->second];
                source[c] = f.name;
                found = true;
                break;
            }
        }
        if (found)
            continue;
        for (const ArtGlyph& art : kArt)
            if (art.code == c) {
                for (int r = 0; r < 8; ++r) {
                    uint8_t bits = 0;
                    for (int k = 0; k < 8; ++k)
                        if (art.rows[r][k] == '#')
                            bits |= static_cast<uint8_t>(0x80 >> k);
                    table[c][r] = bits;
                }
                source[c] = "drawn";
                found = true;
            }
        if (!found) {
            std::fprintf(stderr, "font8x8: no glyph for code %d\n", c);
            return 1;
        }
    }

    FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Generated by tools/font8x8 from the console-data fonts; do not edit.\n");
    std::fprintf(out, "static const unsigned char kFont8x8[256][8] = {\n");
    for (int c = 0; c < 256; ++c) {
        std::fprintf(out, "    {");
        for (int r = 0; r < 8; ++r)
            std::fprintf(out, "0x%02X%s", table[c][r], r < 7 ? ", " : "");
        std::fprintf(out, "},   // %d U+%04X %s\n", c,
                     static_cast<unsigned>(Cp437ToUnicode(static_cast<unsigned char>(c))), source[c].c_str());
    }
    std::fprintf(out, "};\n");
    return std::fclose(out) == 0 ? 0 : 1;
}

// The configuration block's start values and its 1150-byte file image,
// field by field.
#include "model/config.h"

#include <cassert>
#include <cstdio>
#include <cstring>

ConfigBlock config;

ConfigBlock::ConfigBlock()
{
    header = "Kurvo Konfiguration Ver. ";
    extension = "krv";
    searchMask = "*.*";
    cadExtension = "scr";
    texExtension = "tex";
    texFont = "\\rm";
    printerExtension = "prn";
    psExtension = "ps";
    plotExtension = "plt";
    // A shell is what a Linux user runs where DOS had command.com.
    programName = "/bin/sh";
}

void ResetConfig() { config = ConfigBlock(); }

namespace {

// Walks the block in file order. Every call names the offset the field has in
// the file, so a slip in the order or in a width shows at once as a gap or an
// overlap (see ConfigLayoutValid).
template <class Visitor, class Block>
void VisitConfig(Visitor& v, Block& b)
{
    v.Str(0, b.header);
    v.Int32(80, b.version);
    v.Int16(84, b.curvesPerFile);
    v.Str(86, b.extension);
    v.Str(166, b.searchMask);
    v.Byte(246, b.fileType);
    v.Bool(247, b.autoDetect);
    v.Byte(248, b.textHJustify);
    v.Byte(249, b.textVJustify);
    v.Byte(250, b.textDirection);
    v.Byte(251, b.reserved251);
    v.Str(252, b.cadExtension);
    v.Single(332, b.cadWidth);
    v.Single(336, b.cadHeight);
    v.Single(340, b.cadTextHeight);
    v.Str(344, b.texExtension);
    v.Single(424, b.texWidth);
    v.Single(428, b.texHeight);
    v.Str(432, b.texFont);
    v.Int16(512, b.texFontSize);
    v.Bool(514, b.texInputFile);
    v.Bool(515, b.texEmlines);
    v.Str(516, b.printerExtension);
    v.Int16(596, b.printerWidth);
    v.Int16(598, b.printerHeight);
    v.Byte(600, b.printerPort);
    v.Byte(601, b.reserved601);
    v.Int16(602, b.printerFont);
    v.Int16(604, b.printerTextSize);
    v.Bool(606, b.printerToFile);
    v.Byte(607, b.printerType);
    v.Str(608, b.psExtension);
    v.Int16(688, b.psWidth);
    v.Int16(690, b.psHeight);
    v.Int16(692, b.psXOffset);
    v.Int16(694, b.psYOffset);
    v.Bool(696, b.psEncapsulated);
    v.Bool(697, b.psColour);
    v.Int16(698, b.psFont);
    v.Int16(700, b.psTextSize);
    v.Bool(702, b.psToFile);
    v.Byte(703, b.psPort);
    v.Int16(704, b.symbolSize);
    v.Int16(706, b.errorBarStep);
    v.Single(708, b.plotWidth);
    v.Single(712, b.plotHeight);
    v.Single(716, b.plotXOffset);
    v.Single(720, b.plotYOffset);
    v.Single(724, b.penSpeed);
    v.Int16(728, b.plotFont);
    v.Single(730, b.plotTextSize);
    v.Int16(734, b.plotPen);
    v.Str(736, b.plotExtension);
    v.Bool(816, b.plotToFile);
    v.Byte(817, b.plotPort);
    for (int i = 0; i < 5; ++i)
        v.Int16(818 + 2 * i, b.reserved818[i]);
    v.Str(828, b.programName);
    v.Str(908, b.commandLine);
    v.Byte(988, b.reserved988);
    v.Byte(989, b.pictureFormat);
    v.Byte(990, b.reserved990);
    v.Dpi(991, b.pictureDpi);
    v.Byte(993, b.reserved993);
    v.Int16(994, b.polynomialDegree);
    v.Int16(996, b.fitCurvePoints);
    v.Int16(998, b.filterRatio);
    v.Int16(1000, b.filterHalfWidth);
    v.Int16(1002, b.splinePoints);
    v.Single(1004, b.searchValue);
    v.Int16(1008, b.curveA);
    v.Int16(1010, b.curveB);
    v.Str(1012, b.formula);
    for (int i = 0; i < 5; ++i)
        v.Single(1092 + 4 * i, b.parameters[i]);
    for (int i = 0; i < 5; ++i)
        v.Bool(1112 + i, b.fitParameter[i]);
    v.Byte(1117, b.reserved1117);
    for (int i = 0; i < 16; ++i)
        v.Int16(1118 + 2 * i, b.colours[i]);
}

// Checks that the fields follow each other without gap or overlap.
struct LayoutChecker {
    unsigned next = 0;
    bool valid = true;
    void Take(unsigned offset, unsigned size)
    {
        if (offset != next)
            valid = false;
        next = offset + size;
    }
    void Str(unsigned o, const String79&) { Take(o, 80); }
    void Int32(unsigned o, const int32_t&) { Take(o, 4); }
    void Int16(unsigned o, const int16_t&) { Take(o, 2); }
    void Dpi(unsigned o, const int16_t&) { Take(o, 2); }
    void Single(unsigned o, const float&) { Take(o, 4); }
    void Byte(unsigned o, const uint8_t&) { Take(o, 1); }
    void Bool(unsigned o, const bool&) { Take(o, 1); }
};

void PutLe(uint8_t* out, uint32_t value, unsigned size)
{
    for (unsigned i = 0; i < size; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetLe(const uint8_t* in, unsigned size)
{
    uint32_t value = 0;
    for (unsigned i = 0; i < size; ++i)
        value |= static_cast<uint32_t>(in[i]) << (8 * i);
    return value;
}

struct Writer {
    uint8_t* out;
    void Str(unsigned o, const String79& s)
    {
        out[o] = s.length;
        std::memcpy(out + o + 1, s.chars.data(), 79);
    }
    void Int32(unsigned o, const int32_t& v) { PutLe(out + o, static_cast<uint32_t>(v), 4); }
    void Int16(unsigned o, const int16_t& v) { PutLe(out + o, static_cast<uint16_t>(v), 2); }
    // Files written before the picture output hold 0 here: the default
    // resolution is stored as 0, so a default configuration keeps its bytes.
    void Dpi(unsigned o, const int16_t& v) { Int16(o, v == kDefaultPictureDpi ? int16_t{0} : v); }
    void Single(unsigned o, const float& v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        PutLe(out + o, bits, 4);
    }
    void Byte(unsigned o, const uint8_t& v) { out[o] = v; }
    // A bool field holds whatever byte the file had as 0 or 1.
    void Bool(unsigned o, const bool& v) { out[o] = v ? 1 : 0; }
};

struct Reader {
    const uint8_t* in;
    void Str(unsigned o, String79& s)
    {
        // A length above the field's capacity would read past it: clamp.
        s.length = in[o] > 79 ? 79 : in[o];
        std::memcpy(s.chars.data(), in + o + 1, 79);
    }
    void Int32(unsigned o, int32_t& v) { v = static_cast<int32_t>(GetLe(in + o, 4)); }
    void Int16(unsigned o, int16_t& v) { v = static_cast<int16_t>(static_cast<uint16_t>(GetLe(in + o, 2))); }
    void Dpi(unsigned o, int16_t& v)
    {
        Int16(o, v);
        if (v == 0)
            v = kDefaultPictureDpi;
    }
    void Single(unsigned o, float& v)
    {
        const uint32_t bits = GetLe(in + o, 4);
        std::memcpy(&v, &bits, 4);
    }
    void Byte(unsigned o, uint8_t& v) { v = in[o]; }
    void Bool(unsigned o, bool& v) { v = in[o] != 0; }
};

} // namespace

bool ConfigLayoutValid()
{
    LayoutChecker checker;
    const ConfigBlock block;
    VisitConfig(checker, block);
    return checker.valid && checker.next == kConfigSize;
}

std::array<uint8_t, kConfigSize> ConfigToBytes(const ConfigBlock& block)
{
    assert(ConfigLayoutValid());
    std::array<uint8_t, kConfigSize> bytes{};
    Writer writer{bytes.data()};
    VisitConfig(writer, block);
    return bytes;
}

void ConfigFromBytes(ConfigBlock& block, const uint8_t* bytes, size_t size)
{
    // The bytes present replace the start of the image; a field the short
    // image only partly covers keeps its other bytes.
    std::array<uint8_t, kConfigSize> image = ConfigToBytes(block);
    if (size > kConfigSize)
        size = kConfigSize;
    if (size > 0)
        std::memcpy(image.data(), bytes, size);
    Reader reader{image.data()};
    VisitConfig(reader, block);
}

void RebuildConfigHeader(ConfigBlock& block)
{
    char number[16];
    std::snprintf(number, sizeof number, "%.2f", block.version / 100.0);
    std::string text = "\x08";
    text += "Kurvo Konfiguration Ver. ";
    text += number;
    text += std::string("\r\n\0\x1a", 4);
    block.header = text;
}

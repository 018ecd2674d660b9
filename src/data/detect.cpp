// Finding the type of a data file from its first bytes and its size.
#include <string_view>

#include "data/reader.h"
#include "data/unidat.h"
#include "model/config.h"
#include "platform/cp437.h"

namespace {

bool IsTextByte(unsigned char c)
{
    // TAB too: the text reader takes it as a separator, and a column file
    // of tabs and short numbers is mostly tabs.
    return c == '\t' || c == '\n' || c == '\r' || c == 0x15 || (c >= 0x20 && c <= 0x7F);
}

} // namespace

int DetectFileType(const std::string& name)
{
    const std::string diskName = DiskNameOf(name);
    // Only the first 1000 bytes and the size decide.
    DataFile file;
    if (file.Open(diskName) != 0)
        return config.fileType;
    const long long size = file.Size();
    char head[1000];
    const long long read = file.ReadAt(0, head, sizeof head);
    const size_t got = read > 0 ? static_cast<size_t>(read) : 0;

    // The graphic file: "Kurvo" within the first 128 bytes, behind nothing
    // but blanks and line breaks.
    const std::string_view first(head, got < 128 ? got : 128);
    const size_t at = first.find("Kurvo");
    if (at != std::string_view::npos && first.substr(0, at).find_first_not_of(" \r\n") == std::string_view::npos) {
        config.fileType = static_cast<uint8_t>(FileType::Graphic);
        return config.fileType;
    }
    if (IsUniDatFile(diskName)) {
        config.fileType = static_cast<uint8_t>(FileType::UniDat);
        return config.fileType;
    }
    if (size == 2093) {
        config.fileType = static_cast<uint8_t>(FileType::Spectrum);
        return config.fileType;
    }
    long text = 0, others = 0;
    // A UTF-8 byte order mark is no text of the file, as for the reader.
    const size_t start = got >= 3 && std::string_view(head, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    for (size_t i = start; i < got; ++i) {
        if (IsTextByte(static_cast<unsigned char>(head[i])))
            ++text;
        else
            ++others;
    }
    if (text > 0 && static_cast<double>(others) / static_cast<double>(text) < 0.1) {
        config.fileType = static_cast<uint8_t>(FileType::Text);
        return config.fileType;
    }
    // Binary: keep a binary type the size fits, else the first that fits.
    // Options with no value per point count as one.
    long long perPoint = ValuesPerPoint();
    if (perPoint <= 0)
        perPoint = 1;
    auto fits = [&](int type) { return size % (perPoint * BytesPerValue(type)) == 0; };
    if (BytesPerValue(config.fileType) > 0 && fits(config.fileType))
        return config.fileType;
    for (const FileType type : {FileType::Single, FileType::Extended, FileType::Real, FileType::Integer}) {
        if (fits(static_cast<int>(type))) {
            config.fileType = static_cast<uint8_t>(type);
            return config.fileType;
        }
    }
    config.fileType = static_cast<uint8_t>(FileType::Byte);
    return config.fileType;
}

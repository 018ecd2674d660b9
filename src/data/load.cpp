// The load: the "Einlesen" dialog, splitting the name, the reading shared
// by every way of loading, opening data files without waiting, and
// bringing the new curves onto the screen.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>

#include "data/browser.h"
#include "data/graphicfile.h"
#include "data/reader.h"
#include "data/readerror.h"
#include "data/unidat.h"
#include "model/config.h"
#include "model/curves.h"
#include "model/errors.h"
#include "platform/cp437.h"
#include "platform/graph.h"
#include "plot/cursor.h"
#include "plot/device.h"
#include "plot/screen.h"
#include "plot/settings.h"
#include "ui/dialog.h"
#include "ui/menu.h"

// Loads a data file into the shared curve table and brings the result onto the screen. LoadCommand
// settles a name in loadName, LoadDataFile has it split into directory, base name and extension,
// and ReadDataFile picks a reader by config.fileType for the name those parts form. The split must
// come before the read, and the curve count must be noted before it too, because new curves are
// recognised as the slots above the old count. Failures travel up as a ReadResult until
// LoadDataFile shows the text. DataFile supplies bytes by offset and owns its descriptor, which is
// closed here.
DataFile::~DataFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// Returns 0 or an error number. The object can be reopened: the old descriptor is closed first,
// and fd_ stays -1 with size 0 until the new file has passed every check, so after a failure the
// destructor has nothing to close.
int DataFile::Open(const std::string& diskName)
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    size_ = 0;
    // Without O_NONBLOCK a pipe nobody writes into would hold the open.
    const int fd = ::open(diskName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return DosErrorNumber(errno, FileAccess::Read);
    struct stat info {};
    // The check uses the open descriptor, not the name, so the file tested is the one that will be
    // read even if the name was given to another file since ReadDataFile looked at it.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return kNotReadable;
    }
    fd_ = fd;
    size_ = info.st_size;
    return 0;
}

// Returns the number of bytes read, which is below n only when the file ends first, or -1 on an
// error even if some bytes had already arrived. With 1000 bytes in the file, asking for 300 at
// offset 900 gives 100, and asking at 1000 gives 0. pread leaves the descriptor's own position
// alone, so the caller keeps the offset.
long long DataFile::ReadAt(long long offset, void* buffer, size_t n) const
{
    size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd_, static_cast<char*>(buffer) + done, n - done,
                                    static_cast<off_t>(offset + static_cast<long long>(done)));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        // A short read does not end the loop; only zero bytes mean the end of the file.
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return static_cast<long long>(done);
}

// The settings are checked before the file is opened, so an unusable curve count or an empty point
// layout is reported without touching the disk.
ReadResult OpenColumnFile(const std::string& diskName, DataFile& file)
{
    if (config.curvesPerFile < 0)
        return ReadErrorOf(ReadError::BadCurveCount, 0);
    if (ValuesPerPoint() <= 0)
        return ReadErrorOf(ReadError::NoValues, 0);
    if (const int error = file.Open(diskName); error != 0)
        return ReadErrorOf(ReadError::OpenFailure, error);
    return ReadResult{};
}

// The meaning of number depends on the kind: a line, a point, a block, or for OpenFailure an error
// number to be put into words. Only Missing uses name. Several kinds share code 9, so the text
// alone tells them apart.
ReadResult ReadErrorOf(ReadError kind, long number, const std::string& name)
{
    switch (kind) {
    case ReadError::ReadFailure: return {5, "Auslesefehler in Zeile " + std::to_string(number)};
    case ReadError::Missing: return {7, name + " " + " existiert nicht!"};
    case ReadError::Refused: return {8, "Datei wurde nicht eingelesen!"};
    case ReadError::OpenFailure: return {9, ErrorText(static_cast<int>(number))};
    case ReadError::NotFiniteLine: return {9, Cp437("Ungültiger Zahlenwert in Zeile ") + std::to_string(number)};
    case ReadError::NotFinitePoint: return {9, Cp437("Ungültiger Zahlenwert bei Punkt ") + std::to_string(number)};
    case ReadError::NoValues: return {9, Cp437("Keine Werte pro Punkt: Kurvenanzahl 0 ohne X-Werte!")};
    case ReadError::BadCurveCount: return {9, Cp437("Ungültige Kurvenanzahl!")};
    case ReadError::NoSuchBlock: return {9, "Kein Block " + std::to_string(number) + " im UNI-File!"};
    }
    // A kind without a case ends up here with the empty result that successful reads also return,
    // so a new kind needs its own case above.
    return {};
}

// Counts up the first run of digits, not the last: "run2_07" becomes "run3_07". Leading zeros keep
// the width, so "m009" gives "m010", while "m99" grows to "m100". A name without digits is left as
// it is.
void NextFileName(std::string& name)
{
    const size_t start = name.find_first_of("0123456789");
    if (start == std::string::npos)
        return;
    size_t end = start;
    while (end < name.size() && name[end] >= '0' && name[end] <= '9')
        ++end;
    const size_t width = end - start;
    int64_t value = 0;
    for (size_t i = start; i < end; ++i) {
        value = value * 10 + (name[i] - '0');
        // Testing after each digit keeps the 64-bit value from overflowing, however long the run
        // is. INT32_MAX itself passes and still counts up correctly in 64 bits.
        if (value > INT32_MAX)
            return; // no 32-bit number: the name stays
    }
    std::string digits = std::to_string(value + 1);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    name.replace(start, width, digits);
}

ReadResult ReadDataFile(bool wasEmpty)
{
    CurveTable& t = curveTable;
    const std::string name = DataFileName();
    const std::string diskName = DiskNameOf(name);
    struct stat info {};
    if (::stat(diskName.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
        return ReadErrorOf(ReadError::Missing, 0, name);
    }
    // A pipe, a device or a socket is no data file: reading one could wait
    // for ever or never end.
    if (!S_ISREG(info.st_mode)) {
        return ReadErrorOf(ReadError::OpenFailure, kNotReadable);
    }
    // Detection comes before config.fileType is copied into type, so a type it sets there decides
    // which reader runs.
    if (config.autoDetect)
        DetectFileType(name);
    const int before = t.curveCount;
    const int type = config.fileType;
    ReadResult result;
    if (type == 0) {
        result = ReadTextFile(diskName, wasEmpty);
    } else if (type >= 1 && type <= 8) {
        result = ReadBinaryFile(diskName, wasEmpty);
    } else if (type == 9) {
        result = ReadUniDatFile(diskName, wasEmpty);
    } else if (type == 10) {
        result = ReadSpectrumFile(diskName, wasEmpty);
    } else {
        // Every type above 10 lands here. ReadGraphicFile empties the table as its first step, so
        // the question has to come before the call; a "no" keeps the old curves. The direct return
        // also means that auto-sort is not applied to a graphic file.
        if (t.curveCount > 0 && !AskYesNo(Cp437("Sollen die alten Daten gelöscht werden ?"))) {
            return ReadErrorOf(ReadError::Refused, 0);
        }
        return ReadGraphicFile(diskName);
    }
    if (!result)
        return result;
    if (readerOptions.autoSort)
        for (int k = before + 1; k <= t.curveCount; ++k)
            SortByX(k);
    return result;
}

namespace {

// Splits loadName into directory, base name and extension, changes into
// the directory and keeps the others for DataFileName.
void TakeLoadName()
{
    std::string name = loadName.size() > 79 ? loadName.substr(0, 79) : loadName;
    const size_t slash = name.rfind('/');
    std::string directory, file = name;
    if (slash != std::string::npos) {
        directory = name.substr(0, slash + 1);
        file = name.substr(slash + 1);
    }
    if (!directory.empty()) {
        // "data/" becomes "data", but the root "/" keeps its only character.
        if (directory.size() > 1 && directory.back() == '/')
            directory.pop_back();
        if (::chdir(DiskNameOf(directory).c_str()) != 0)
            MessageBox(ErrorText(DosErrorNumber(errno, FileAccess::Read)));
    }
    // The extension starts at the last dot that is not the first character
    // (".hidden" is a name).
    const size_t dot = file.rfind('.');
    std::string base = file, extension;
    bool hasExtension = false;
    if (dot != std::string::npos && dot > 0) {
        base = file.substr(0, dot);
        extension = file.substr(dot + 1);
        hasExtension = true;
    }
    // A name that ends in a slash has no file part: it only changes the directory, and the
    // previous base name and extension stay in force.
    if (!base.empty())
        baseName = base;
    if (hasExtension) {
        config.extension = extension; // empty after a lone dot: no extension
    } else if (!base.empty()) {
        // A name without a dot takes the current extension, unless only
        // the name itself is there: then that file is meant.
        struct stat info {};
        // This lookup relies on the steps above: DataFileName needs the new baseName, and a
        // relative name is searched in the directory just entered.
        const bool withExtension = ::stat(DiskNameOf(DataFileName()).c_str(), &info) == 0;
        if (!withExtension && ::stat(DiskNameOf(base).c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
            config.extension = std::string();
    }
    DrawStatusLine(StatusLineText());
}

} // namespace

void LoadDataFile()
{
    CurveTable& t = curveTable;
    const bool wasEmpty = t.curveCount == 0;
    const int before = t.curveCount;
    TakeLoadName();
    ShowNotice("Einen Augenblick bitte ...");
    const ReadResult result = ReadDataFile(wasEmpty);
    HideNotice();
    if (!result) {
        MessageBox(result.text);
        return;
    }
    SetWindowTitle(DataFileName());
    // A graphic file has replaced the whole plot and set its own axis ranges, autoscaling those it
    // lacked, so another autoscale here would discard the stored limits.
    if (config.fileType == static_cast<uint8_t>(FileType::Graphic)) {
        UpdateAxes();
        Redraw();
        return;
    }
    if (wasEmpty) {
        AutoscaleX();
        AutoscaleY();
        UpdateAxes();
        Redraw();
        return;
    }
    // Curves added to an existing plot do not change its ranges by autoscaling; only the new slots
    // are drawn, over what is already there.
    const bool cursorShown = plot.cursorOn;
    if (cursorShown)
        DrawCrossHair();
    UpdateAxes();
    for (int k = before + 1; k <= t.curveCount; ++k)
        DrawCurve(Screen(), k);
    if (cursorShown)
        DrawCrossHair();
}

namespace {

// What the command does once the load dialog has closed.
enum class LoadChoice : uint8_t { Nothing, NextFile, Directory };

// The order of the rows matters: RunMenu's answer is a 1-based row number, and LoadCommand uses it
// to look up the tag in this table.
constexpr std::array<Row<LoadChoice>, 11> kLoadRows{{
    {"Nächste Datei", 1, 72, {}, Then::Close, nullptr, LoadChoice::NextFile},
    {"Verzeichnis...", 1, 73, {}, Then::Close, nullptr, LoadChoice::Directory},
    {"Laufwerk wechseln...", 1, 74, {}, Then::RunInPlace, ChangeDrive},
    {"Such-Maske:", 6, 75, &config.searchMask},
    {"Datei-Typ:", 7, 76, FileTypeOf(&config.fileType)},
    {"Kurvenanzahl:", 1, 77, &config.curvesPerFile},
    {"X-Fehlerbalken:", 1, 78, &readerOptions.withXErrors},
    {"Y-Fehlerbalken:", 1, 79, &readerOptions.withYErrors},
    {"Mit X-Werten:", 1, 80, &readerOptions.withX},
    {"Auto-Sort:", 6, 81, &readerOptions.autoSort},
    {"Auto-Detekt:", 6, 82, &config.autoDetect},
}};

} // namespace

void LoadCommand()
{
    if (plot.x.log || plot.y.log) {
        MessageBox("Einlesen nur in Lineardarstellung!");
        return;
    }
    // The dialog always opens on "Nächste Datei".
    const int chosen = RunMenu(kLoadRows, Place{35, 7}, Start::Fixed, 1);
    const LoadChoice choice = chosen == 0 ? LoadChoice::Nothing : kLoadRows[static_cast<size_t>(chosen - 1)].tag;
    if (choice == LoadChoice::NextFile) {
        // The proposal starts from the base name alone, so unless the user types more, the current
        // directory and extension apply.
        loadName = baseName;
        NextFileName(loadName);
        // The field holds at most 79 characters, also when cancelled.
        if (loadName.size() > 79)
            loadName.resize(79);
        // Cancelling reads nothing, but the counted-up proposal stays in loadName.
        const std::optional<std::string> asked = AskText("Datei: ", loadName);
        if (!asked)
            return;
        loadName = *asked;
    } else if (choice == LoadChoice::Directory) {
        // Browsing works on a copy, so a cancelled choice leaves loadName unchanged.
        std::string name = loadName;
        bool cancelled = false;
        BrowseFiles(name, config.searchMask.Str(), cancelled);
        if (cancelled)
            return;
        // A picked name is the whole name: one without an extension gets
        // the lone dot that says so.
        const size_t dot = name.rfind('.');
        // "probe" becomes "probe.", which TakeLoadName splits into base "probe" and an empty
        // extension, so the current extension is not added. A leading dot does not count, so
        // ".hidden" becomes ".hidden.".
        if (dot == std::string::npos || dot == 0)
            name += '.';
        loadName = name;
    } else {
        return;
    }
    LoadDataFile();
}

// The views follow the table's order and leave out the tag, whose type is private to this file.
std::vector<RowView> LoadRowViews()
{
    std::vector<RowView> views;
    for (const auto& row : kLoadRows)
        views.push_back(RowView{row.label, row.hotkey, row.help, row.value, row.then, row.proc});
    return views;
}

// The load: the "Einlesen" dialog, splitting the name, the reading shared
// by every way of loading, opening data files without waiting, and
// bringing the new curves onto the screen.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "core/config.h"
#include "data/browser.h"
#include "data/curves.h"
#include "data/graphicfile.h"
#include "data/readerror.h"
#include "data/reader.h"
#include "data/unidat.h"
#include "dos/errors.h"
#include "platform/cp437.h"
#include "platform/graph.h"
#include "plot/cursor.h"
#include "plot/device.h"
#include "plot/screen.h"
#include "plot/settings.h"
#include "ui/dialog.h"

ReaderOptions readerOptions;
std::string loadName;

void ResetReaderOptions()
{
    readerOptions = ReaderOptions{};
    loadName.clear();
}

int DosErrorNumber(int err)
{
    switch (err) {
    case ENOENT:
        return 2;
    case ENOTDIR:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
        return 5;
    case EROFS:
        return 150;
    case ENOSPC:
    case EFBIG:    // past the file size limit: the disk is full for this file
    case EDQUOT:
        return 101;
    default:
        return 100;
    }
}

DataFile::~DataFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

int DataFile::Open(const std::string& diskName)
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    size_ = 0;
    // Without O_NONBLOCK a pipe nobody writes into would hold the open.
    const int fd = ::open(diskName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return DosErrorNumber(errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return kNotReadable;
    }
    fd_ = fd;
    size_ = info.st_size;
    return 0;
}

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
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return static_cast<long long>(done);
}

void SetReadError(ReadError kind, long number, const std::string& name)
{
    CurveTable& t = curveTable;
    switch (kind) {
    case ReadError::ReadFailure:
        t.errorCode = 5;
        t.errorText = "Auslesefehler in Zeile " + std::to_string(number);
        break;
    case ReadError::Missing:
        t.errorCode = 7;
        t.errorText = name + " " + " existiert nicht!";
        break;
    case ReadError::Refused:
        t.errorCode = 8;
        t.errorText = "Datei wurde nicht eingelesen!";
        break;
    case ReadError::OpenFailure:
        t.errorCode = 9;
        t.errorText = ErrorText(static_cast<int>(number));
        break;
    case ReadError::NotFiniteLine:
        t.errorCode = 9;
        t.errorText = Cp437("Ungültiger Zahlenwert in Zeile ") + std::to_string(number);
        break;
    case ReadError::NotFinitePoint:
        t.errorCode = 9;
        t.errorText = Cp437("Ungültiger Zahlenwert bei Punkt ") + std::to_string(number);
        break;
    case ReadError::NoValues:
        t.errorCode = 9;
        t.errorText = Cp437("Keine Werte pro Punkt: Kurvenanzahl 0 ohne X-Werte!");
        break;
    case ReadError::BadCurveCount:
        t.errorCode = 9;
        t.errorText = Cp437("Ungültige Kurvenanzahl!");
        break;
    case ReadError::NoSuchBlock:
        t.errorCode = 9;
        t.errorText = "Kein Block " + std::to_string(number) + " im UNI-File!";
        break;
    }
}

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
        if (value > INT32_MAX)
            return;     // no 32-bit number: the name stays
    }
    std::string digits = std::to_string(value + 1);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    name.replace(start, width, digits);
}

bool ReadDataFile(bool wasEmpty)
{
    CurveTable& t = curveTable;
    t.errorCode = 0;
    t.errorText = "OK.";
    const std::string name = DataFileName();
    const std::string diskName = DiskNameOf(name);
    struct stat info {};
    if (::stat(diskName.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
        SetReadError(ReadError::Missing, 0, name);
        return false;
    }
    // A pipe, a device or a socket is no data file: reading one could wait
    // for ever or never end.
    if (!S_ISREG(info.st_mode)) {
        SetReadError(ReadError::OpenFailure, kNotReadable);
        return false;
    }
    if (config.autoDetect)
        DetectFileType(name);
    const int before = t.curveCount;
    const int type = config.fileType;
    bool ok = false;
    if (type == 0) {
        ok = ReadTextFile(diskName, wasEmpty);
    } else if (type >= 1 && type <= 8) {
        ok = ReadBinaryFile(diskName, wasEmpty);
    } else if (type == 9) {
        ok = ReadUniDatFile(diskName, wasEmpty);
    } else if (type == 10) {
        ok = ReadSpectrumFile(diskName, wasEmpty);
    } else {
        if (t.curveCount > 0 && !AskYesNo(Cp437("Sollen die alten Daten gelöscht werden ?"))) {
            SetReadError(ReadError::Refused, 0);
            return false;
        }
        return ReadGraphicFile(diskName);
    }
    if (!ok)
        return false;
    if (readerOptions.autoSort)
        for (int k = before + 1; k <= t.curveCount; ++k)
            SortByX(k);
    return true;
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
        if (directory.size() > 1 && directory.back() == '/')
            directory.pop_back();
        if (::chdir(DiskNameOf(directory).c_str()) != 0)
            MessageBox(ErrorText(DosErrorNumber(errno)));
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
    if (!base.empty())
        baseName = base;
    if (hasExtension) {
        config.extension = extension;     // empty after a lone dot: no extension
    } else if (!base.empty()) {
        // A name without a dot takes the current extension, unless only
        // the name itself is there: then that file is meant.
        struct stat info {};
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
    ReadDataFile(wasEmpty);
    HideNotice();
    if (t.errorCode != 0) {
        MessageBox(t.errorText);
        return;
    }
    SetWindowTitle(DataFileName());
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
    const bool cursorShown = plot.cursorOn;
    if (cursorShown)
        DrawCrossHair();
    UpdateAxes();
    for (int k = before + 1; k <= t.curveCount; ++k)
        DrawCurve(Screen(), k);
    if (cursorShown)
        DrawCrossHair();
}

void LoadCommand()
{
    if (plot.xLog || plot.yLog) {
        MessageBox("Einlesen nur in Lineardarstellung!");
        return;
    }
    static DialogItem items[] = {
        {Cp437("Nächste Datei"), 1, 72, ItemKind::Action, nullptr, nullptr},
        {"Verzeichnis...", 1, 73, ItemKind::Action, nullptr, nullptr},
        {"Laufwerk wechseln...", 1, 74, ItemKind::ProcInPlace, nullptr, ChangeDrive},
        {"Such-Maske:", 6, 75, ItemKind::Text, &config.searchMask, nullptr},
        {"Datei-Typ:", 7, 76, ItemKind::FileType, &config.fileType, nullptr},
        {"Kurvenanzahl:", 1, 77, ItemKind::Integer, &config.curvesPerFile, nullptr},
        {"X-Fehlerbalken:", 1, 78, ItemKind::Toggle, &readerOptions.withXErrors, nullptr},
        {"Y-Fehlerbalken:", 1, 79, ItemKind::Toggle, &readerOptions.withYErrors, nullptr},
        {"Mit X-Werten:", 1, 80, ItemKind::Toggle, &readerOptions.withX, nullptr},
        {"Auto-Sort:", 6, 81, ItemKind::Toggle, &readerOptions.autoSort, nullptr},
        {"Auto-Detekt:", 6, 82, ItemKind::Toggle, &config.autoDetect, nullptr},
    };
    uint8_t selection = 1;      // the dialog always opens on "Nächste Datei"
    RunDialog(35, 7, items, 11, selection);
    if (selection == 1) {
        loadName = baseName;
        NextFileName(loadName);
        bool cancelled = false;
        InputBox(loadName, "Datei: ", cancelled);
        if (cancelled)
            return;
    } else if (selection == 2) {
        std::string name = loadName;
        bool cancelled = false;
        BrowseFiles(name, config.searchMask.Str(), cancelled);
        if (cancelled)
            return;
        // A picked name is the whole name: one without an extension gets
        // the lone dot that says so.
        const size_t dot = name.rfind('.');
        if (dot == std::string::npos || dot == 0)
            name += '.';
        loadName = name;
    } else {
        return;
    }
    LoadDataFile();
}

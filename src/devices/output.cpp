// The output menu, the five device dialogs and the common flow of the
// output commands: file name, overwrite question, wait box, device run,
// error text, port copy and the closing beep.
#include "devices/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "data/export.h"
#include "data/filewrite.h"
#include "data/graphicfile.h"
#include "devices/cad.h"
#include "devices/hpgl.h"
#include "devices/latex.h"
#include "devices/outputfile.h"
#include "devices/ports.h"
#include "devices/postscript.h"
#include "devices/printer.h"
#include "model/config.h"
#include "model/curves.h"
#include "model/errors.h"
#include "platform/cp437.h"
#include "platform/graph.h"
#include "ui/dialog.h"

namespace {

// The 1-based position of the first c in the label (the item's hotkey).
uint8_t Hot(const std::string& label, char c)
{
    const size_t at = label.find(c);
    return at == std::string::npos ? 0 : static_cast<uint8_t>(at + 1);
}

DialogItem Item(const char* utf8, char hotkey, uint16_t help, ItemKind kind, void* target,
                void (*proc)() = nullptr)
{
    const std::string label = Cp437(utf8);
    return DialogItem{label, Hot(label, hotkey), help, kind, target, proc};
}

// The current directory with a trailing "/" (code page 437 for display
// and for the names the user edits).
std::string CurrentDirectory()
{
    std::error_code error;
    std::string dir = std::filesystem::current_path(error).string();
    if (dir.empty() || dir.back() != '/') dir += '/';
    return Cp437(dir);
}

// Where an output goes: the name in the file's own header and on disk.
// For a port the device writes a temporary of its own; keepAs is where it
// stays when the port is not used (kurvo.tmp in the current directory).
struct OutputName {
    OutputName() = default;
    OutputName(const OutputName&) = delete;
    OutputName& operator=(const OutputName&) = delete;
    ~OutputName()
    {
        Keep();
        if (held >= 0) ::close(held);
    }

    // The temporary takes its kept name; a rename replaces whatever was
    // planted under that name instead of writing through it.
    void Keep()
    {
        if (keepAs.empty()) return;
        ::rename(disk.c_str(), keepAs.c_str());
        Drop();
    }
    // The temporary is gone (sent and deleted) or never came to exist.
    void Drop()
    {
        if (keepAs.empty()) return;
        ForgetTemporary(disk);
        keepAs.clear();
    }

    std::string full;    // code page 437
    std::string title;   // the name without directory
    std::string disk;    // UTF-8, as opened
    std::string keepAs;  // UTF-8, set while disk is a port temporary
    int held = -1;       // the creation test's descriptor of a pipe or device
};

// The system's reason why a name cannot be created, as a message.
void ShowCreateError(int err)
{
    MessageBox(ErrorText(WriteErrorNumber(err)));
}

// Steps one to five of every output command. False when the user cancels
// or the name cannot be created (the message is shown).
bool ChooseOutputName(const std::string& extension, bool toFile, OutputName& name)
{
    ClearOutputFailure();
    if (!toFile) {
        name.title = "kurvo.tmp";
        name.full = CurrentDirectory() + name.title;
        const std::string keepAs = ToUtf8(name.full);
        const int fd = CreateTemporaryBeside(keepAs, name.disk);
        if (fd < 0) {
            ShowCreateError(errno);
            return false;
        }
        ::close(fd);
        name.keepAs = keepAs;
        return true;
    }
    const std::optional<std::string> asked = AskText("Datei: ", baseName + "." + extension);
    if (!asked) return false;
    const std::string& edited = *asked;
    // An absolute name stands for itself; any other is taken from the
    // current directory.
    name.full = !edited.empty() && edited[0] == '/' ? edited : CurrentDirectory() + edited;
    const size_t slash = edited.find_last_of('/');
    name.title = slash == std::string::npos ? edited : edited.substr(slash + 1);
    name.disk = ToUtf8(name.full);
    if (FileExists(name.full) && !AskYesNo(Cp437("Datei existiert. Überschreiben ?"))) return false;
    // The creation test. A pipe or device stays open until the command
    // ends: closing the test open would end a reader's input before the
    // output starts.
    const int fd = OpenDirectOutput(name.disk);
    if (fd < 0) {
        ShowCreateError(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && !S_ISREG(info.st_mode)) {
        name.held = fd;
        return true;
    }
    if (::close(fd) != 0) {
        ShowCreateError(errno);
        return false;
    }
    return true;
}

void ShowWaitBox()
{
    ShowNotice("Einen Augenblick bitte ...");
}

// Step seven: a device result other than 0 is shown; true when it was 0.
bool CheckDeviceResult(int result)
{
    if (result == 0) return true;
    MessageBox("Grafik-Fehler: " + GraphErrorMsg(result));
    return false;
}

// A failed write keeps the partial file and ends the command. A pipe or
// device that took nothing for the time-out says so; any other failure is
// the write error of a disk.
void ReportWriteError()
{
    const int error = LastOutputFailure();
    MessageBox(ErrorText(error == 0 ? 101 : WriteErrorNumber(error)));
}

// Step nine: the port question, the copy and the deletion of the file.
// False when the user declines (the file stays, the command ends).
bool CopyToPort(OutputName& name, int port, const char* question, const char* progress)
{
    if (!AskYesNo(Cp437(question))) return false;
    if (progress != nullptr) ShowNotice(Cp437(progress));
    const int result = SendFileToPort(name.disk, port);
    if (progress != nullptr) HideNotice();
    if (result != 0) MessageBox(ErrorText(result));
    // Nothing stays behind, as when the output itself was kurvo.tmp: an
    // earlier one kept there would have been overwritten by this output.
    DeleteTempFile(name.disk);
    ::unlink(name.keepAs.c_str());
    name.Drop();
    return true;
}

} // namespace

void PostScriptOutputCommand()
{
    OutputName name;
    if (!ChooseOutputName(config.psExtension.Str(), config.psToFile, name)) return;
    ShowWaitBox();
    bool writeFailed = false;
    const int result = PostScriptOutputRun(name.disk, name.title, writeFailed);
    HideNotice();
    if (!CheckDeviceResult(result)) return;
    if (writeFailed) {
        ReportWriteError();
        return;
    }
    if (!config.psToFile && !CopyToPort(name, config.psPort, "Ist der Drucker eingeschaltet ?", nullptr)) return;
    Beep();
}

void PlotterOutputCommand()
{
    OutputName name;
    if (!ChooseOutputName(config.plotExtension.Str(), config.plotToFile, name)) return;
    ShowWaitBox();
    bool writeFailed = false;
    const int result = PlotterOutputRun(name.disk, writeFailed);
    HideNotice();
    if (!CheckDeviceResult(result)) return;
    if (writeFailed) {
        ReportWriteError();
        return;
    }
    if (!config.plotToFile && !CopyToPort(name, config.plotPort, "Ist der Plotter eingeschaltet ?", "Plotte ..."))
        return;
    Beep();
}

void PrinterOutputCommand()
{
    OutputName name;
    if (!ChooseOutputName(config.printerExtension.Str(), config.printerToFile, name)) return;
    ShowWaitBox();
    bool writeFailed = false;
    int rowBytes = 0;
    const int result = PrinterOutputRun(name.disk, rowBytes, writeFailed);
    if (result != 0 || writeFailed) {
        HideNotice();
        if (!CheckDeviceResult(result)) return;
        ReportWriteError();
        return;
    }
    const int conversion = ConvertBitmap(name.disk, rowBytes, config.printerType);
    if (conversion != 0) {
        HideNotice();
        if (conversion == 101) ReportWriteError();
        else MessageBox("Grafik-Konvertierungsfehler !");
        return;
    }
    Beep();
    HideNotice();
    if (!config.printerToFile) CopyToPort(name, config.printerPort, "Ist der Drucker eingeschaltet ?", "Drucke ...");
}

void LatexOutputCommand()
{
    OutputName name;
    if (!ChooseOutputName(config.texExtension.Str(), true, name)) return;
    ShowWaitBox();
    bool writeFailed = false;
    const int result = LatexOutputRun(name.disk, writeFailed);
    HideNotice();
    // The completion beep only for a picture that was written whole.
    if (!CheckDeviceResult(result)) return;
    if (writeFailed) {
        ReportWriteError();
        return;
    }
    Beep();
}

void CadOutputCommand()
{
    OutputName name;
    if (!ChooseOutputName(config.cadExtension.Str(), true, name)) return;
    ShowWaitBox();
    const bool written = WriteCadScript(name.disk);
    HideNotice();
    if (!written) {
        ReportWriteError();
        return;
    }
    Beep();
}

namespace {

ChoiceList printerTypeList{{"HP-Laserjet", "HP-Deskjet", "PCX-File"}, &config.printerType};

void PrinterDialog()
{
    DialogItem items[] = {
        Item("Drucken", 'D', 119, ItemKind::ProcClose, nullptr, PrinterOutputCommand),
        Item("Schriftgröße (pt):", 'g', 120, ItemKind::Integer, &config.printerTextSize),
        Item("Schrift:", 'S', 121, ItemKind::StrokeFont, &config.printerFont),
        Item("Breite (mm):", 'B', 122, ItemKind::Integer, &config.printerWidth),
        Item("Höhe (mm):", 'H', 123, ItemKind::Integer, &config.printerHeight),
        Item("Ausgabe in Datei:", 'u', 124, ItemKind::Toggle, &config.printerToFile),
        Item("Extention:", 'E', 125, ItemKind::Text, &config.printerExtension),
        Item("Druckertyp:", 't', 126, ItemKind::List, &printerTypeList),
        Item("Drucker-Anschluss:", 'A', 127, ItemKind::Port, &config.printerPort),
    };
    printerTypeList.variable = &config.printerType;
    uint8_t selection = 0;
    RunDialogCentred(items, 9, selection);
}

void LatexDialog()
{
    DialogItem items[] = {
        Item("TeX-File anlegen", 'X', 106, ItemKind::ProcClose, nullptr, LatexOutputCommand),
        Item("Extention:", 'E', 107, ItemKind::Text, &config.texExtension),
        Item("Breite (mm):", 'B', 108, ItemKind::Real, &config.texWidth),
        Item("Höhe (mm):", 'H', 109, ItemKind::Real, &config.texHeight),
        Item("Font:", 'F', 110, ItemKind::Text, &config.texFont),
        Item("Font-Größe (pt):", 'G', 111, ItemKind::Integer, &config.texFontSize),
        Item("\\input{}-File:", 'i', 112, ItemKind::Toggle, &config.texInputFile),
        Item("EMLine-\\specials:", 's', 113, ItemKind::Toggle, &config.texEmlines),
    };
    uint8_t selection = 0;
    RunDialogCentred(items, 8, selection);
}

void PlotterDialog()
{
    DialogItem items[] = {
        Item("Plotten", 'P', 83, ItemKind::ProcClose, nullptr, PlotterOutputCommand),
        Item("Schriftgröße (mm):", 'g', 84, ItemKind::Real, &config.plotTextSize),
        Item("Schrift:", 'S', 85, ItemKind::StrokeFont, &config.plotFont),
        Item("Stift Nr (0=bunt):", 'N', 86, ItemKind::Integer, &config.plotPen),
        Item("Breite (mm):", 'B', 87, ItemKind::Real, &config.plotWidth),
        Item("Höhe (mm):", 'H', 88, ItemKind::Real, &config.plotHeight),
        Item("X-Offset (mm):", 'X', 89, ItemKind::Real, &config.plotXOffset),
        Item("Y-Offset (mm):", 'Y', 90, ItemKind::Real, &config.plotYOffset),
        Item("Stiftgeschw. (cm/s):", 't', 91, ItemKind::Real, &config.penSpeed),
        Item("Ausgabe in Datei:", 'D', 92, ItemKind::Toggle, &config.plotToFile),
        Item("Extention:", 'E', 93, ItemKind::Text, &config.plotExtension),
        Item("Plotter-Anschluss:", 'A', 94, ItemKind::Port, &config.plotPort),
    };
    uint8_t selection = 0;
    RunDialogCentred(items, 12, selection);
}

void CadDialog()
{
    DialogItem items[] = {
        Item("ACAD-File anlegen", 'F', 114, ItemKind::ProcClose, nullptr, CadOutputCommand),
        Item("Extention:", 'E', 115, ItemKind::Text, &config.cadExtension),
        Item("Breite (mm):", 'B', 116, ItemKind::Real, &config.cadWidth),
        Item("Höhe (mm):", 'H', 117, ItemKind::Real, &config.cadHeight),
        Item("Schriftgröße (mm):", 'S', 118, ItemKind::Real, &config.cadTextHeight),
    };
    uint8_t selection = 0;
    RunDialogCentred(items, 5, selection);
}

void PostScriptDialog()
{
    DialogItem items[] = {
        Item("Postscript-Ausgabe", 'P', 95, ItemKind::ProcClose, nullptr, PostScriptOutputCommand),
        Item("Schriftgröße (pt):", 'g', 96, ItemKind::Integer, &config.psTextSize),
        Item("Schrift:", 'S', 97, ItemKind::StrokeFont, &config.psFont),
        Item("Encapsulated PS:", 'E', 98, ItemKind::Toggle, &config.psEncapsulated),
        Item("Breite (mm):", 'B', 99, ItemKind::Integer, &config.psWidth),
        Item("Höhe (mm):", 'H', 100, ItemKind::Integer, &config.psHeight),
        Item("X-Offset (mm):", 'X', 101, ItemKind::Integer, &config.psXOffset),
        Item("Y-Offset (mm):", 'Y', 102, ItemKind::Integer, &config.psYOffset),
        Item("Ausgabe in Datei:", 'D', 103, ItemKind::Toggle, &config.psToFile),
        Item("Extention:", 'E', 104, ItemKind::Text, &config.psExtension),
        Item("Plotter-Anschluss:", 'A', 105, ItemKind::Port, &config.psPort),
    };
    uint8_t selection = 0;
    RunDialogCentred(items, 11, selection);
}

} // namespace

void OutputMenu()
{
    DialogItem items[] = {
        Item("Ausgabe auf Drucker...", 'D', 21, ItemKind::Action, nullptr),
        Item("TeX-File erzeugen...", 'T', 22, ItemKind::Action, nullptr),
        Item("Plot-File erzeugen...", 'P', 23, ItemKind::Action, nullptr),
        Item("ACAD-script-file erzeugen...", 's', 24, ItemKind::Action, nullptr),
        Item("Postscript-Ausgabe...", 'o', 25, ItemKind::Action, nullptr),
        Item("Kurvo-Grafikdatei erzeugen", 'G', 26, ItemKind::Action, nullptr),
        Item("ASCII-File ausgeben", 'A', 27, ItemKind::Action, nullptr),
    };
    uint8_t selection = 1;
    RunDialog(20, 7, items, 7, selection);
    switch (selection) {
    case 1: PrinterDialog(); break;
    case 2: LatexDialog(); break;
    case 3: PlotterDialog(); break;
    case 4: CadDialog(); break;
    case 5: PostScriptDialog(); break;
    case 6: WriteGraphicFile(); break;
    case 7: ExportValues(); break;
    default: break;
    }
}


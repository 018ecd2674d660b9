// The output menu, the table of output kinds with their settings dialogs,
// and the one flow of the output commands: file name, overwrite question,
// wait box, device run, result text, port copy and the closing beep.
#include "devices/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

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

// A table row as the dialog runner takes it (the label in code page 437).
DialogItem Item(const SettingRow& row)
{
    return DialogItem{Cp437(std::string(row.label)), row.hotkey, row.help, row.kind, row.target, row.proc};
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

// The name of every output command: the suggested name, the overwrite
// question and the creation test, or the port temporary. False when the user cancels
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
    std::string edited = baseName + "." + extension;
    bool cancelled = false;
    InputBox(edited, "Datei: ", cancelled);
    if (cancelled) return false;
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

// A failed write keeps the partial file and ends the command. A pipe or
// device that took nothing for the time-out says so; any other failure is
// the write error of a disk.
void ReportWriteError()
{
    const int error = LastOutputFailure();
    MessageBox(ErrorText(error == 0 ? 101 : WriteErrorNumber(error)));
}

// The port question, the copy and the deletion of the file. False when
// the user declines (the file stays, the command ends).
bool CopyToPort(OutputName& name, int port, std::string_view question, std::string_view progress)
{
    if (!AskYesNo(Cp437(std::string(question)))) return false;
    if (!progress.empty()) ShowNotice(Cp437(std::string(progress)));
    const int result = SendFileToPort(name.disk, port);
    if (!progress.empty()) HideNotice();
    if (result != 0) MessageBox(ErrorText(result));
    // Nothing stays behind, as when the output itself was kurvo.tmp: an
    // earlier one kept there would have been overwritten by this output.
    DeleteTempFile(name.disk);
    ::unlink(name.keepAs.c_str());
    name.Drop();
    return true;
}

// The kind whose settings dialog is open: the dialog's first row runs its
// output, so the rows of every kind share one procedure.
const OutputKind* openKind = nullptr;

void RunOpenKind()
{
    if (openKind != nullptr) RunOutput(*openKind);
}

void OpenSettings(const OutputKind& kind)
{
    std::vector<DialogItem> items;
    for (const SettingRow& row : kind.settings) items.push_back(Item(row));
    openKind = &kind;
    uint8_t selection = 0;
    RunDialogCentred(items.data(), static_cast<int>(items.size()), selection);
    openKind = nullptr;
}

ChoiceList printerTypeList{{"HP-Laserjet", "HP-Deskjet", "PCX-File"}, &config.printerType};

// The settings dialogs. Hotkeys are positions in the label as shown; the
// first row runs the output of its kind.
const SettingRow kPrinterSettings[] = {
    {"Drucken", 1, 119, ItemKind::ProcClose, nullptr, RunOpenKind},
    {"Schriftgröße (pt):", 8, 120, ItemKind::Integer, &config.printerTextSize},
    {"Schrift:", 1, 121, ItemKind::StrokeFont, &config.printerFont},
    {"Breite (mm):", 1, 122, ItemKind::Integer, &config.printerWidth},
    {"Höhe (mm):", 1, 123, ItemKind::Integer, &config.printerHeight},
    {"Ausgabe in Datei:", 2, 124, ItemKind::Toggle, &config.printerToFile},
    {"Extention:", 1, 125, ItemKind::Text, &config.printerExtension},
    {"Druckertyp:", 8, 126, ItemKind::List, &printerTypeList},
    {"Drucker-Anschluss:", 9, 127, ItemKind::Port, &config.printerPort},
};

const SettingRow kLatexSettings[] = {
    {"TeX-File anlegen", 3, 106, ItemKind::ProcClose, nullptr, RunOpenKind},
    {"Extention:", 1, 107, ItemKind::Text, &config.texExtension},
    {"Breite (mm):", 1, 108, ItemKind::Real, &config.texWidth},
    {"Höhe (mm):", 1, 109, ItemKind::Real, &config.texHeight},
    {"Font:", 1, 110, ItemKind::Text, &config.texFont},
    {"Font-Größe (pt):", 6, 111, ItemKind::Integer, &config.texFontSize},
    {"\\input{}-File:", 2, 112, ItemKind::Toggle, &config.texInputFile},
    {"EMLine-\\specials:", 9, 113, ItemKind::Toggle, &config.texEmlines},
};

const SettingRow kPlotterSettings[] = {
    {"Plotten", 1, 83, ItemKind::ProcClose, nullptr, RunOpenKind},
    {"Schriftgröße (mm):", 8, 84, ItemKind::Real, &config.plotTextSize},
    {"Schrift:", 1, 85, ItemKind::StrokeFont, &config.plotFont},
    {"Stift Nr (0=bunt):", 7, 86, ItemKind::Integer, &config.plotPen},
    {"Breite (mm):", 1, 87, ItemKind::Real, &config.plotWidth},
    {"Höhe (mm):", 1, 88, ItemKind::Real, &config.plotHeight},
    {"X-Offset (mm):", 1, 89, ItemKind::Real, &config.plotXOffset},
    {"Y-Offset (mm):", 1, 90, ItemKind::Real, &config.plotYOffset},
    {"Stiftgeschw. (cm/s):", 2, 91, ItemKind::Real, &config.penSpeed},
    {"Ausgabe in Datei:", 12, 92, ItemKind::Toggle, &config.plotToFile},
    {"Extention:", 1, 93, ItemKind::Text, &config.plotExtension},
    {"Plotter-Anschluss:", 9, 94, ItemKind::Port, &config.plotPort},
};

const SettingRow kCadSettings[] = {
    {"ACAD-File anlegen", 6, 114, ItemKind::ProcClose, nullptr, RunOpenKind},
    {"Extention:", 1, 115, ItemKind::Text, &config.cadExtension},
    {"Breite (mm):", 1, 116, ItemKind::Real, &config.cadWidth},
    {"Höhe (mm):", 1, 117, ItemKind::Real, &config.cadHeight},
    {"Schriftgröße (mm):", 1, 118, ItemKind::Real, &config.cadTextHeight},
};

const SettingRow kPostScriptSettings[] = {
    {"Postscript-Ausgabe", 1, 95, ItemKind::ProcClose, nullptr, RunOpenKind},
    {"Schriftgröße (pt):", 8, 96, ItemKind::Integer, &config.psTextSize},
    {"Schrift:", 1, 97, ItemKind::StrokeFont, &config.psFont},
    {"Encapsulated PS:", 1, 98, ItemKind::Toggle, &config.psEncapsulated},
    {"Breite (mm):", 1, 99, ItemKind::Integer, &config.psWidth},
    {"Höhe (mm):", 1, 100, ItemKind::Integer, &config.psHeight},
    {"X-Offset (mm):", 1, 101, ItemKind::Integer, &config.psXOffset},
    {"Y-Offset (mm):", 1, 102, ItemKind::Integer, &config.psYOffset},
    {"Ausgabe in Datei:", 12, 103, ItemKind::Toggle, &config.psToFile},
    {"Extention:", 1, 104, ItemKind::Text, &config.psExtension},
    {"Plotter-Anschluss:", 9, 105, ItemKind::Port, &config.psPort},
};

} // namespace

// A new output device is its own file (the device and its run function)
// plus one row here with its settings rows above; the menu, the flow and
// the result texts need nothing else.
const std::array<OutputKind, 5> kOutputKinds{{
    {"Ausgabe auf Drucker...", 13, 21, kPrinterSettings, &config.printerExtension, &config.printerToFile,
     &config.printerPort, "Ist der Drucker eingeschaltet ?", "Drucke ...", PrinterOutputRun,
     BeepOrder::BeforeWaitBoxCloses},
    {"TeX-File erzeugen...", 1, 22, kLatexSettings, &config.texExtension, nullptr, nullptr, "", "",
     LatexOutputRun},
    {"Plot-File erzeugen...", 1, 23, kPlotterSettings, &config.plotExtension, &config.plotToFile,
     &config.plotPort, "Ist der Plotter eingeschaltet ?", "Plotte ...", PlotterOutputRun},
    {"ACAD-script-file erzeugen...", 6, 24, kCadSettings, &config.cadExtension, nullptr, nullptr, "", "",
     CadOutputRun},
    {"Postscript-Ausgabe...", 2, 25, kPostScriptSettings, &config.psExtension, &config.psToFile,
     &config.psPort, "Ist der Drucker eingeschaltet ?", "", PostScriptOutputRun},
}};

void RunOutput(const OutputKind& kind)
{
    const bool toFile = kind.toFile == nullptr || *kind.toFile;
    OutputName name;
    if (!ChooseOutputName(kind.extension->Str(), toFile, name)) return;
    ShowWaitBox();
    const RunOutcome outcome = kind.run(OutputTarget{name.full, name.title, name.disk});
    // A picture that was not made whole ends the command without the beep.
    if (outcome.result != DeviceResult::Ok || outcome.writeFailed || outcome.conversion != 0) {
        HideNotice();
        if (outcome.result != DeviceResult::Ok)
            MessageBox("Grafik-Fehler: " + GraphErrorMsg(static_cast<int>(outcome.result)));
        else if (outcome.writeFailed || outcome.conversion == 101) ReportWriteError();
        else MessageBox("Grafik-Konvertierungsfehler !");
        return;
    }
    if (kind.beep == BeepOrder::BeforeWaitBoxCloses) {
        Beep();
        HideNotice();
        if (!toFile) CopyToPort(name, *kind.port, kind.portQuestion, kind.progress);
        return;
    }
    HideNotice();
    if (!toFile && !CopyToPort(name, *kind.port, kind.portQuestion, kind.progress)) return;
    Beep();
}

void OutputMenu()
{
    std::vector<DialogItem> items;
    for (const OutputKind& kind : kOutputKinds)
        items.push_back(Item(SettingRow{kind.menuLabel, kind.menuHotkey, kind.menuHelp}));
    items.push_back(Item(SettingRow{"Kurvo-Grafikdatei erzeugen", 7, 26}));
    items.push_back(Item(SettingRow{"ASCII-File ausgeben", 1, 27}));
    uint8_t selection = 1;
    RunDialog(20, 7, items.data(), static_cast<int>(items.size()), selection);
    if (selection >= 1 && selection <= kOutputKinds.size()) OpenSettings(kOutputKinds[selection - 1]);
    else if (selection == kOutputKinds.size() + 1) WriteGraphicFile();
    else if (selection == kOutputKinds.size() + 2) ExportValues();
}

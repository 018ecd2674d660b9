// The output menu, the table of output kinds with their settings dialogs,
// and the one flow of the output commands: file name, overwrite question,
// wait box, device run, result text, port copy and the closing beep.
#include "devices/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/export.h"
#include "data/filewrite.h"
#include "data/graphicfile.h"
#include "devices/cad.h"
#include "devices/cairo.h"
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
#include "platform/strokefont.h"
#include "ui/dialog.h"
#include "ui/menu.h"

namespace {

// The current directory with a trailing "/" (code page 437 for display
// and for the names the user edits).
std::string CurrentDirectory()
{
    std::error_code error;
    std::string dir = std::filesystem::current_path(error).string();
    if (dir.empty() || dir.back() != '/')
        dir += '/';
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
        if (held >= 0)
            ::close(held);
    }

    // The temporary takes its kept name; a rename replaces whatever was
    // planted under that name instead of writing through it.
    void Keep()
    {
        if (keepAs.empty())
            return;
        ::rename(disk.c_str(), keepAs.c_str());
        Drop();
    }
    // The temporary is gone (sent and deleted) or never came to exist.
    void Drop()
    {
        if (keepAs.empty())
            return;
        ForgetTemporary(disk);
        keepAs.clear();
    }

    std::string full;   // code page 437
    std::string title;  // the name without directory
    std::string disk;   // UTF-8, as opened
    std::string keepAs; // UTF-8, set while disk is a port temporary
    int held = -1;      // the creation test's descriptor of a pipe or device
};

// The system's reason why a name cannot be created, as a message.
void ShowCreateError(int err) { MessageBox(ErrorText(DosErrorNumber(err, FileAccess::Write))); }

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
    const std::optional<std::string> asked = AskText("Datei: ", baseName + "." + extension);
    if (!asked)
        return false;
    const std::string& edited = *asked;
    // An absolute name stands for itself; any other is taken from the
    // current directory.
    name.full = !edited.empty() && edited[0] == '/' ? edited : CurrentDirectory() + edited;
    const size_t slash = edited.find_last_of('/');
    name.title = slash == std::string::npos ? edited : edited.substr(slash + 1);
    name.disk = ToUtf8(name.full);
    if (FileExists(name.full) && !AskYesNo(Cp437("Datei existiert. Überschreiben ?")))
        return false;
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

void ShowWaitBox() { ShowNotice("Einen Augenblick bitte ..."); }

// A failed write keeps the partial file and ends the command. A run that
// knows its error number has it shown; otherwise a pipe or device that took
// nothing for the time-out says so, and any other failure is the write
// error of a disk.
void ReportWriteError(const RunOutcome& outcome)
{
    if (outcome.writeError != 0) {
        MessageBox(ErrorText(outcome.writeError));
        return;
    }
    const int error = LastOutputFailure();
    MessageBox(ErrorText(error == 0 ? 101 : DosErrorNumber(error, FileAccess::Write)));
}

// The end of a port output: the port question, the copy and the deletion of the file.
// False when the user declines (the file stays, the command ends).
bool CopyToPort(OutputName& name, int port, std::string_view question, std::string_view progress)
{
    if (!AskYesNo(Cp437(std::string(question))))
        return false;
    if (!progress.empty())
        ShowNotice(Cp437(std::string(progress)));
    const int result = SendFileToPort(name.disk, port);
    if (!progress.empty())
        HideNotice();
    if (result != 0)
        MessageBox(ErrorText(result));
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
    if (openKind != nullptr)
        RunOutput(*openKind);
}

// The settings dialog of a kind, centred, opening on no row.
void OpenSettings(const OutputKind& kind)
{
    std::vector<RowView> views;
    for (const Row<>& row : kind.settings)
        views.push_back(RowView{row.label, row.hotkey, row.help, row.value, row.then, row.proc});
    openKind = &kind;
    RunRows(kind.settings.data(), views, Place{}, Start::Fixed, 0);
    openKind = nullptr;
}

constexpr std::array<std::string_view, 3> kPrinterTypeChoices{"HP-Laserjet", "HP-Deskjet", "PCX-File"};

// The settings dialogs. Hotkeys are positions in the label as shown; the
// first row runs the output of its kind.
constexpr Row<> kPrinterSettings[] = {
    {"Drucken", 1, 119, {}, Then::RunClose, RunOpenKind},
    {"Schriftgröße (pt):", 8, 120, &config.printerTextSize},
    {"Schrift:", 1, 121, StrokeFontOf(&config.printerFont)},
    {"Breite (mm):", 1, 122, &config.printerWidth},
    {"Höhe (mm):", 1, 123, &config.printerHeight},
    {"Ausgabe in Datei:", 2, 124, &config.printerToFile},
    {"Extention:", 1, 125, &config.printerExtension},
    {"Druckertyp:", 8, 126, ListOf(&config.printerType, kPrinterTypeChoices)},
    {"Drucker-Anschluss:", 9, 127, PortOf(&config.printerPort)},
};

constexpr Row<> kLatexSettings[] = {
    {"TeX-File anlegen", 3, 106, {}, Then::RunClose, RunOpenKind},
    {"Extention:", 1, 107, &config.texExtension},
    {"Breite (mm):", 1, 108, &config.texWidth},
    {"Höhe (mm):", 1, 109, &config.texHeight},
    {"Font:", 1, 110, &config.texFont},
    {"Font-Größe (pt):", 6, 111, &config.texFontSize},
    {"\\input{}-File:", 2, 112, &config.texInputFile},
    {"EMLine-\\specials:", 9, 113, &config.texEmlines},
};

constexpr Row<> kPlotterSettings[] = {
    {"Plotten", 1, 83, {}, Then::RunClose, RunOpenKind}, {"Schriftgröße (mm):", 8, 84, &config.plotTextSize},
    {"Schrift:", 1, 85, StrokeFontOf(&config.plotFont)}, {"Stift Nr (0=bunt):", 7, 86, &config.plotPen},
    {"Breite (mm):", 1, 87, &config.plotWidth},          {"Höhe (mm):", 1, 88, &config.plotHeight},
    {"X-Offset (mm):", 1, 89, &config.plotXOffset},      {"Y-Offset (mm):", 1, 90, &config.plotYOffset},
    {"Stiftgeschw. (cm/s):", 2, 91, &config.penSpeed},   {"Ausgabe in Datei:", 12, 92, &config.plotToFile},
    {"Extention:", 1, 93, &config.plotExtension},        {"Plotter-Anschluss:", 9, 94, PortOf(&config.plotPort)},
};

constexpr Row<> kCadSettings[] = {
    {"ACAD-File anlegen", 6, 114, {}, Then::RunClose, RunOpenKind},
    {"Extention:", 1, 115, &config.cadExtension},
    {"Breite (mm):", 1, 116, &config.cadWidth},
    {"Höhe (mm):", 1, 117, &config.cadHeight},
    {"Schriftgröße (mm):", 1, 118, &config.cadTextHeight},
};

constexpr Row<> kPostScriptSettings[] = {
    {"Postscript-Ausgabe", 1, 95, {}, Then::RunClose, RunOpenKind},
    {"Schriftgröße (pt):", 8, 96, &config.psTextSize},
    {"Schrift:", 1, 97, StrokeFontOf(&config.psFont)},
    {"Encapsulated PS:", 1, 98, &config.psEncapsulated},
    {"Breite (mm):", 1, 99, &config.psWidth},
    {"Höhe (mm):", 1, 100, &config.psHeight},
    {"X-Offset (mm):", 1, 101, &config.psXOffset},
    {"Y-Offset (mm):", 1, 102, &config.psYOffset},
    {"Ausgabe in Datei:", 12, 103, &config.psToFile},
    {"Extention:", 1, 104, &config.psExtension},
    {"Plotter-Anschluss:", 9, 105, PortOf(&config.psPort)},
    {"Farbe:", 1, 202, &config.psColour},
};

constexpr std::array<std::string_view, 3> kPictureFormatChoices{"PDF", "SVG", "PNG"};

// The picture file's format and resolution are its own; its size and font
// are the PostScript dialog's, so that a PDF matches the EPS of the plot.
constexpr Row<> kPictureSettings[] = {
    {"PDF/SVG/PNG anlegen", 1, 195, {}, Then::RunClose, RunOpenKind},
    {"Format:", 1, 196, ListOf(&config.pictureFormat, kPictureFormatChoices)},
    {"Auflösung (dpi):", 1, 197, &config.pictureDpi},
    {"Schriftgröße (pt):", 8, 198, &config.psTextSize},
    {"Schrift:", 1, 199, StrokeFontOf(&config.psFont)},
    {"Breite (mm):", 1, 200, &config.psWidth},
    {"Höhe (mm):", 1, 201, &config.psHeight},
};

// The extension follows the format; an unknown format byte is a PDF, as
// the run takes it.
String79 pictureExtension;

CairoFormat PictureFormat()
{
    switch (config.pictureFormat) {
    case 1: return CairoFormat::Svg;
    case 2: return CairoFormat::Png;
    default: return CairoFormat::Pdf;
    }
}

} // namespace

static_assert(kDefaultPictureDpi == kDefaultPngDpi);

RunOutcome PictureOutputRun(const OutputTarget& target)
{
    return WriteCairoPicture(target.disk, PictureFormat(), config.psWidth, config.psHeight, config.psFont,
                             config.psTextSize, config.pictureDpi);
}

// A new output device is its own file (the device and its run function)
// plus one row here, with its settings rows above and the count in
// output.h; the menu, the flow and the result texts need nothing else.
constexpr std::array<OutputKind, 6> kOutputKinds{{
    {{"Ausgabe auf Drucker...", 13, 21},
     kPrinterSettings,
     &config.printerExtension,
     &config.printerToFile,
     &config.printerPort,
     "Ist der Drucker eingeschaltet ?",
     "Drucke ...",
     PrinterOutputRun,
     BeepOrder::BeforeWaitBoxCloses},
    {{"TeX-File erzeugen...", 1, 22}, kLatexSettings, &config.texExtension, nullptr, nullptr, "", "", LatexOutputRun},
    {{"Plot-File erzeugen...", 1, 23},
     kPlotterSettings,
     &config.plotExtension,
     &config.plotToFile,
     &config.plotPort,
     "Ist der Plotter eingeschaltet ?",
     "Plotte ...",
     PlotterOutputRun},
    {{"ACAD-script-file erzeugen...", 6, 24},
     kCadSettings,
     &config.cadExtension,
     nullptr,
     nullptr,
     "",
     "",
     CadOutputRun},
    {{"Postscript-Ausgabe...", 2, 25},
     kPostScriptSettings,
     &config.psExtension,
     &config.psToFile,
     &config.psPort,
     "Ist der Drucker eingeschaltet ?",
     "",
     PostScriptOutputRun},
    {{"PDF/SVG/PNG-Datei...", 3, 194}, kPictureSettings, &pictureExtension, nullptr, nullptr, "", "", PictureOutputRun},
}};

// Every settings dialog opens with the row that runs its output.
static_assert(std::all_of(kOutputKinds.begin(), kOutputKinds.end(), [](const OutputKind& kind) {
    return !kind.settings.empty() && kind.settings[0].then == Then::RunClose && kind.settings[0].proc == RunOpenKind;
}));

bool OutcomeWhole(const RunOutcome& outcome)
{
    if (outcome.result != DeviceResult::Ok)
        MessageBox("Grafik-Fehler: " + GraphErrorMsg(static_cast<int>(outcome.result)));
    else if (outcome.writeFailed || outcome.conversion == 101)
        ReportWriteError(outcome);
    else if (outcome.conversion != 0)
        MessageBox("Grafik-Konvertierungsfehler !");
    else
        return true;
    return false;
}

std::string MissingFontText(int font, int code)
{
    const std::string file = StrokeFontBaseName(font) + ".chr";
    const char* what = code == 13 ? " ist ungültig" : " nicht gefunden";
    return Cp437("Zeichensatz-Datei " + file + what + "! Texte in Zeichensatz 1.");
}

void RunOutput(const OutputKind& kind)
{
    // The picture file's suggested name ends as its format does.
    if (kind.extension == &pictureExtension) {
        static constexpr std::array<std::string_view, 3> kExtensions{"pdf", "svg", "png"};
        pictureExtension = std::string(kExtensions[static_cast<size_t>(PictureFormat())]);
    }
    const bool toFile = kind.toFile == nullptr || *kind.toFile;
    OutputName name;
    if (!ChooseOutputName(kind.extension->Str(), toFile, name))
        return;
    ShowWaitBox();
    const RunOutcome outcome = kind.run(OutputTarget{name.full, name.title, name.disk});
    // A picture that was not made whole ends the command without the beep.
    if (outcome.result != DeviceResult::Ok || outcome.writeFailed || outcome.conversion != 0) {
        HideNotice();
        OutcomeWhole(outcome);
        return;
    }
    if (outcome.missingFont != 0) {
        HideNotice();
        MessageBox(MissingFontText(outcome.missingFont, outcome.missingFontCode));
        ShowWaitBox();
    }
    if (kind.beep == BeepOrder::BeforeWaitBoxCloses) {
        Beep();
        HideNotice();
        if (!toFile)
            CopyToPort(name, *kind.port, kind.portQuestion, kind.progress);
        return;
    }
    HideNotice();
    if (!toFile && !CopyToPort(name, *kind.port, kind.portQuestion, kind.progress))
        return;
    Beep();
}

namespace {

// What a row of the output menu opens: a kind's settings, or a command.
struct OutputChoice {
    const OutputKind* kind = nullptr;
    void (*command)() = nullptr;
};

// The first five kinds, whose rows come before the graphic file and the
// ASCII export; kinds added later follow those two, so that no row moves.
constexpr size_t kFirstKinds = 5;

// The output menu: the first kinds, the graphic file, the ASCII export,
// then the later kinds.
constexpr std::array<Row<OutputChoice>, kOutputKinds.size() + 2> OutputMenuRows()
{
    std::array<Row<OutputChoice>, kOutputKinds.size() + 2> rows{};
    for (size_t i = 0; i < kOutputKinds.size(); ++i) {
        const Row<>& row = kOutputKinds[i].menuRow;
        rows[i < kFirstKinds ? i : i + 2] = {
            row.label, row.hotkey, row.help, {}, Then::Close, nullptr, {&kOutputKinds[i], nullptr}};
    }
    rows[kFirstKinds] = {"Kurvo-Grafikdatei erzeugen", 7, 26, {}, Then::Close, nullptr, {nullptr, WriteGraphicFile}};
    rows[kFirstKinds + 1] = {"ASCII-File ausgeben", 1, 27, {}, Then::Close, nullptr, {nullptr, ExportValues}};
    return rows;
}

constexpr auto kOutputMenuRows = OutputMenuRows();

} // namespace

void OutputMenu()
{
    const int chosen = RunMenu(kOutputMenuRows, Place{20, 7}, Start::Fixed, 1);
    if (chosen == 0)
        return;
    const OutputChoice& choice = kOutputMenuRows[static_cast<size_t>(chosen - 1)].tag;
    if (choice.kind != nullptr)
        OpenSettings(*choice.kind);
    else
        choice.command();
}

std::vector<RowView> OutputMenuRowViews()
{
    std::vector<RowView> views;
    for (const auto& row : kOutputMenuRows)
        views.push_back(RowView{row.label, row.hotkey, row.help, row.value, row.then, row.proc});
    return views;
}

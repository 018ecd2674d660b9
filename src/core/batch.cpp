// The batch command line: its options, the settings of --set, the hooks
// that turn boxes into lines on standard error and result windows into
// lines on standard output, and the exports by extension.
#include "core/batch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "core/startup.h"
#include "data/export.h"
#include "data/filewrite.h"
#include "data/graphicfile.h"
#include "data/reader.h"
#include "data/readerror.h"
#include "devices/cad.h"
#include "devices/cairo.h"
#include "devices/hpgl.h"
#include "devices/latex.h"
#include "devices/output.h"
#include "devices/postscript.h"
#include "devices/printer.h"
#include "model/config.h"
#include "model/cursorstate.h"
#include "model/curves.h"
#include "model/errors.h"
#include "model/plotsettings.h"
#include "platform/bios.h"
#include "platform/cp437.h"
#include "platform/graph.h"
#include "platform/program.h"
#include "plot/screen.h"
#include "plot/settings.h"
#include "ui/dialog.h"
#include "ui/listbox.h"

namespace {

// ---- settings ------------------------------------------------------------

enum class SettingKind { Text, Real, Switch, Millimetres, Dpi };

// What --set NAME=VALUE asks for, gathered before anything is applied:
// the log switches go first (they rescale the axis), the ranges after them.
struct Settings {
    // An empty optional means that the setting was not given, which differs from an empty text:
    // caption= clears the caption.
    std::optional<std::string> xText, yText, caption; // code page 437
    std::optional<double> xMin, xMax, yMin, yMax;     // real units
    std::optional<bool> xLog, yLog, grid;
    std::optional<double> width, height; // mm, every device
    std::optional<int> dpi;
};

// One row drives both sides of a setting: StoreSetting finds, checks and stores by it, and
// BatchSettingsHelp prints it. A new setting needs a field in Settings, a row here and a use in
// ApplySettings.
struct SettingRow {
    std::string_view name;
    SettingKind kind;
    std::string_view shown; // the form --help shows; empty: shown with the row before
    std::string_view help;
    // Gets the text and the parsed number and uses the one that fits the kind; for a Text row the
    // number is 0.
    void (*store)(Settings&, const std::string& text, double number);
};

constexpr SettingRow kSettings[] = {
    {"xtext", SettingKind::Text, "xtext=TEXT", "Text der X-Achse",
     [](Settings& s, const std::string& t, double) { s.xText = t; }},
    {"ytext", SettingKind::Text, "ytext=TEXT", "Text der Y-Achse",
     [](Settings& s, const std::string& t, double) { s.yText = t; }},
    {"caption", SettingKind::Text, "caption=TEXT", "Überschrift",
     [](Settings& s, const std::string& t, double) { s.caption = t; }},
    {"xmin", SettingKind::Real, "xmin=ZAHL xmax=ZAHL", "X-Bereich, in echten Werten",
     [](Settings& s, const std::string&, double v) { s.xMin = v; }},
    {"xmax", SettingKind::Real, "", "", [](Settings& s, const std::string&, double v) { s.xMax = v; }},
    {"ymin", SettingKind::Real, "ymin=ZAHL ymax=ZAHL", "Y-Bereich, in echten Werten",
     [](Settings& s, const std::string&, double v) { s.yMin = v; }},
    {"ymax", SettingKind::Real, "", "", [](Settings& s, const std::string&, double v) { s.yMax = v; }},
    {"xlog", SettingKind::Switch, "xlog=0|1", "X-Achse logarithmisch (1) oder linear (0)",
     [](Settings& s, const std::string&, double v) { s.xLog = v != 0; }},
    {"ylog", SettingKind::Switch, "ylog=0|1", "Y-Achse logarithmisch (1) oder linear (0)",
     [](Settings& s, const std::string&, double v) { s.yLog = v != 0; }},
    {"grid", SettingKind::Switch, "grid=0|1", "Gitter an (1) oder aus (0)",
     [](Settings& s, const std::string&, double v) { s.grid = v != 0; }},
    {"width", SettingKind::Millimetres, "width=MM", "Bildbreite in mm (jede Ausgabe), bis 1000",
     [](Settings& s, const std::string&, double v) { s.width = v; }},
    {"height", SettingKind::Millimetres, "height=MM", "Bildhöhe in mm (jede Ausgabe), bis 1000",
     [](Settings& s, const std::string&, double v) { s.height = v; }},
    {"dpi", SettingKind::Dpi, "dpi=N", "Auflösung einer PNG-Datei in dpi, sonst wie eingestellt (300)",
     [](Settings& s, const std::string&, double v) { s.dpi = static_cast<int>(v); }},
};

// The whole text as a finite number.
bool ParseNumber(const std::string& text, double& value)
{
    // strtod skips a leading space without a word, so it is refused beforehand.
    if (text.empty() || text[0] == ' ')
        return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // spoil the test below.
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    // The end test refuses trailing characters as in "12mm", and the last one refuses "inf" and
    // "nan", which strtod accepts.
    return end == text.c_str() + text.size() && errno == 0 && std::isfinite(value);
}

bool ParseSwitch(const std::string& text, double& value)
{
    // Upper case first, so "on", "On" and "ja" are all taken.
    const std::string t = UpperAscii(text);
    if (t == "1" || t == "ON" || t == "JA" || t == "YES") {
        value = 1;
        return true;
    }
    if (t == "0" || t == "OFF" || t == "NEIN" || t == "NO") {
        value = 0;
        return true;
    }
    return false;
}

// One "NAME=VALUE" into settings; the message when it is not one.
std::string StoreSetting(const std::string& assignment, Settings& settings)
{
    const size_t equals = assignment.find('=');
    // The first equals sign splits, so "caption=a=b" sets the text "a=b"; "=5" has no name and is
    // refused. Names are compared exactly, so "XMIN" is unknown.
    if (equals == std::string::npos || equals == 0)
        return "--set braucht NAME=WERT, nicht \"" + assignment + "\"";
    const std::string name = assignment.substr(0, equals);
    const std::string text = assignment.substr(equals + 1);
    for (const SettingRow& row : kSettings) {
        if (row.name != name)
            continue;
        double number = 0;
        bool good = true;
        switch (row.kind) {
        case SettingKind::Text: break;
        case SettingKind::Real: good = ParseNumber(text, number); break;
        case SettingKind::Switch: good = ParseSwitch(text, number); break;
        case SettingKind::Millimetres: good = ParseNumber(text, number) && number > 0 && number <= 1000; break;
        case SettingKind::Dpi:
            // The number is cast to int when stored, so a fraction such as 300.5 is refused here
            // instead of being cut off.
            good = ParseNumber(text, number) && number == std::floor(number) && number >= kMinPngDpi &&
                   number <= kMaxPngDpi;
            break;
        }
        if (!good)
            return "ungültiger Wert für " + name + ": \"" + text + "\"";
        // Converting before cutting makes the limit count code page characters: an umlaut takes
        // two bytes in UTF-8 but one in code page 437, and the cut cannot split it.
        row.store(settings, Cp437(text).substr(0, 79), number);
        return std::string();
    }
    return "unbekannte Einstellung \"" + name + "\"";
}

// ---- the run -------------------------------------------------------------

struct BatchState {
    // Set by PrepareBatch and reported by BatchRun.
    bool active = false;
    bool scriptRunning = false; // boxes wait for the script's keys
    // Once set it stays set: one message anywhere in the run makes FinishBatch give exit code 1.
    bool failed = false;
    // Guards the exports: after FinishBatch or AbandonBatch has set it, FinishBatch writes nothing
    // more.
    bool finished = false;
    int exitCode = 0;
    std::string subject; // UTF-8: what a message is about
    BatchRequest request;
    // The parsed form of request.settings, filled in PrepareBatch and read in ApplySettings.
    Settings settings;
};

BatchState batch;

// Takes UTF-8, so code page texts go through ToUtf8 first. With the base name "kurvo" and the
// subject "plot.pdf" a line reads "kurvo: plot.pdf: message".
void PrintError(const std::string& utf8Text)
{
    std::string line = startup.baseName + ": ";
    if (!batch.subject.empty())
        line += batch.subject + ": ";
    line += utf8Text + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

// Every message box of a batch run is a line on standard error and fails
// the run; the key script still sees the box (and dismisses it, as under
// KURVO_INPUT). A question is the script's to answer; outside it nobody
// can, so it is printed, fails the run and is answered no.
bool BatchBox(BoxKind kind, const std::string& text)
{
    // False leaves the box to the normal dialog, where the script's next key answers it; the run
    // does not fail by that.
    if (kind == BoxKind::Question && batch.scriptRunning)
        return false;
    batch.failed = true;
    PrintError(ToUtf8(text));
    // True means that the message is dealt with and no box is needed. While the script runs the
    // box still appears, since the script may hold a key to dismiss it.
    return !batch.scriptRunning;
}

void BatchResultLine(const std::string& line)
{
    std::fputs((ToUtf8(line) + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// The graphics variable of this program: GD:HEADLESS, and the font path
// of the old value (the devices load their stroke fonts from it).
void UseHeadlessDriver()
{
    std::string directory, base, extension;
    SplitProgramPath(ProgramPath(), directory, base, extension);
    // A program file named "kurvo" gives KURVOGRAPH, so a renamed program reads a variable of its
    // own.
    const std::string variable = UpperAscii(base) + "GRAPH";
    std::string value = "GD:HEADLESS";
    if (const char* old = std::getenv(variable.c_str())) {
        const std::string text = old;
        // The search uses an upper-case copy, but the part is taken from the original, so the path
        // keeps its case. "gd:vga gp:/fonts" gives "GD:HEADLESS gp:/fonts"; without a following
        // space the part runs to the end of the text.
        const size_t at = UpperAscii(text).find("GP:");
        if (at != std::string::npos)
            value.append(" ").append(text, at, text.find(' ', at) - at);
    }
    ::setenv(variable.c_str(), value.c_str(), 1);
}

// The key script's text; false (the message printed) when it cannot be
// read. Opened as a data file is: never waiting, a regular file only.
bool ReadKeyScript(const std::string& name, std::string& text)
{
    DataFile file;
    int error = file.Open(name);
    if (error == 0) {
        text.resize(static_cast<size_t>(file.Size()));
        // A read that returns less than the size counts as an error, so half a script is not
        // played.
        if (file.ReadAt(0, text.data(), text.size()) != file.Size())
            error = kNotReadable;
    }
    if (error != 0) {
        PrintError("--keys " + name + ": " + ToUtf8(ErrorText(error)));
        return false;
    }
    return true;
}

// ---- settings applied ----------------------------------------------------

void ApplyLog(Axis axis, bool on)
{
    // An axis that already has the wanted scale keeps its present limits; the autoscale at the end
    // is skipped too.
    if (on == AxisOf(axis).log)
        return;
    if (!on) {
        SetLinearScale(axis);
    } else {
        const LogScalePlan plan = PlanLogScale(axis);
        // Returning here leaves the axis linear and its limits as they were. The message goes
        // through BatchBox and so fails the run.
        if (plan.state == LogScaleState::AllNonPositive) {
            MessageBox(Cp437("Alle Werte <= Null!"));
            return;
        }
        // Nobody can be asked whether to change values <= 0, and they are
        // not changed unasked.
        if (plan.state == LogScaleState::AskModify) {
            MessageBox(Cp437("Werte <= 0: Achse bleibt linear"));
            return;
        }
        ApplyLogScale(axis, plan);
    }
    // The old limits belong to the other scale, so they are found anew from the data. Limits given
    // with --set replace them afterwards in ApplyRange.
    if (axis == Axis::X)
        AutoscaleX();
    else
        AutoscaleY();
}

// A range in real units into the axis' display units; a limit not asked
// for stays.
void ApplyRange(Axis axis, const std::optional<double>& low, const std::optional<double>& high)
{
    if (!low && !high)
        return;
    AxisSettings& a = AxisOf(axis);
    const auto display = [&a](double real, float& out) {
        // On a log axis the limit 1000 becomes 3; on a linear axis with the scale 1000 the limit
        // 2500 becomes 2.5. Zero or less has no logarithm and becomes NAN, which the next test
        // refuses.
        const long double v = a.log ? (real > 0 ? Log10(real) : NAN) : real / static_cast<long double>(a.scale);
        // The bound lies just below the largest float, so the cast that follows cannot overflow.
        if (!std::isfinite(static_cast<double>(v)) || std::fabs(v) > 3.4e38L)
            return false;
        out = static_cast<float>(v);
        return true;
    };
    // The work is done on copies, so a refused range leaves both limits of the axis untouched.
    float min = a.min, max = a.max;
    // The limit not given takes part in the comparison: xmin=10 alone is refused while the present
    // maximum is 5. Equal limits are refused as well.
    if ((low && !display(*low, min)) || (high && !display(*high, max)) || !(max > min)) {
        MessageBox(Cp437(axis == Axis::X ? "Ungültiger X-Bereich" : "Ungültiger Y-Bereich"));
        return;
    }
    a.min = min;
    a.max = max;
}

void ApplySettings()
{
    const Settings& s = batch.settings;
    if (s.xText)
        plot.x.text = *s.xText;
    if (s.yText)
        plot.y.text = *s.yText;
    if (s.caption)
        plot.caption = *s.caption;
    if (s.grid)
        plot.grid = *s.grid;
    // Has to come before ApplyRange, which reads the log flag: with xlog=1 the setting xmax=1000
    // is stored as 3, in the other order it would be converted for a linear axis and then lost to
    // the autoscale.
    if (s.xLog)
        ApplyLog(Axis::X, *s.xLog);
    if (s.yLog)
        ApplyLog(Axis::Y, *s.yLog);
    ApplyRange(Axis::X, s.xMin, s.xMax);
    ApplyRange(Axis::Y, s.yMin, s.yMax);
    if (s.width) {
        const float w = static_cast<float>(*s.width);
        // PostScript and printer sizes are whole millimetres, the other devices keep the fraction:
        // width=120.5 gives 121 here and 120.5 below. The limit of 1000 in StoreSetting keeps the
        // value within 16 bits.
        config.psWidth = config.printerWidth = static_cast<int16_t>(std::lround(w));
        config.plotWidth = config.texWidth = config.cadWidth = w;
    }
    if (s.height) {
        const float h = static_cast<float>(*s.height);
        config.psHeight = config.printerHeight = static_cast<int16_t>(std::lround(h));
        config.plotHeight = config.texHeight = config.cadHeight = h;
    }
    if (s.dpi)
        config.pictureDpi = static_cast<int16_t>(*s.dpi);
    // Comes last because the limits and scales changed above have to be in place when the axes are
    // worked out.
    UpdateAxes();
}

// ---- exports -------------------------------------------------------------

enum class ExportKind { PostScript, Eps, Pdf, Svg, Png, Hpgl, Pcl, Pcx, Prn, Latex, Cad, Graphic, Values };

struct ExportRow {
    std::string_view extension;
    ExportKind kind;
};

// Extensions are written in lower case with their dot, as Export compares them. BatchExtensions
// lists them in this order in the message for an unknown one.
constexpr ExportRow kExports[] = {
    {".ps", ExportKind::PostScript}, {".eps", ExportKind::Eps}, {".pdf", ExportKind::Pdf},
    {".svg", ExportKind::Svg},       {".png", ExportKind::Png}, {".plt", ExportKind::Hpgl},
    {".pcl", ExportKind::Pcl},       {".pcx", ExportKind::Pcx}, {".prn", ExportKind::Prn},
    {".tex", ExportKind::Latex},     {".scr", ExportKind::Cad}, {".krv", ExportKind::Graphic},
    {".txt", ExportKind::Values},
};

// Changes A to Z and no other byte, so it does not depend on the locale and leaves UTF-8 sequences
// whole; ".PDF" finds the row ".pdf".
std::string LowerExtension(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A device run with one setting of the configuration changed for it.
template <typename T>
RunOutcome RunWith(T& setting, T value, RunOutcome (*run)(const OutputTarget&), const OutputTarget& target)
{
    // The old value is put back so that exports do not influence each other: a .pcx written first
    // must not turn a following .prn into PCX.
    const T old = setting;
    setting = value;
    const RunOutcome outcome = run(target);
    setting = old;
    return outcome;
}

void ShowWriteError(int error)
{
    // Zero means success and shows nothing, so callers can pass a writer's result straight on.
    if (error != 0)
        MessageBox(ErrorText(error));
}

RunOutcome WritePicture(CairoFormat format, const OutputTarget& target)
{
    return WriteCairoPicture(target.disk, format, config.psWidth, config.psHeight, config.psFont, config.psTextSize,
                             config.pictureDpi);
}

void WriteValues(const OutputTarget& target)
{
    if (curveTable.curveCount < 1) {
        MessageBox("Es liegen keine Werte vor");
        return;
    }
    // The curve under the cursor is written if it exists, else the first: with three curves
    // loaded, a cursor on curve 5 gives curve 1.
    const int k = cursor.curve >= 1 && cursor.curve <= curveTable.curveCount ? cursor.curve : 1;
    ShowWriteError(WriteFileSafely(target.disk, ExportText(k, 1, curveTable[k].count)));
}

// One named file; its messages name it. A file that is there is replaced
// without a question: the user named it on the command line.
void Export(const std::string& typed)
{
    // Names the file in each message of this export, since PrintError puts the subject before the
    // text.
    batch.subject = typed;
    // Relative names count from the folder the program was started in, even if the current folder
    // has changed since. Nothing is put between the two parts, so startDir must end in a slash.
    const std::string disk = !typed.empty() && typed[0] == '/' ? typed : startup.startDir + typed;
    const size_t slash = disk.rfind('/');
    const std::string file = disk.substr(slash + 1);
    // The dot is searched in the file name alone, so "out.d/plot" has no extension instead of
    // ".d/plot".
    const size_t dot = file.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : LowerExtension(file.substr(dot));
    // The first two names are in code page 437; the last keeps the bytes as typed, for opening the
    // file.
    const OutputTarget target{Cp437(disk), Cp437(file), disk};
    const ExportRow* row = nullptr;
    for (const ExportRow& r : kExports)
        if (r.extension == extension)
            row = &r;
    if (row == nullptr) {
        MessageBox(Cp437("Unbekannte Dateiendung (bekannt: " + BatchExtensions() + ")"));
        return;
    }
    // The devices open their file themselves and only say that they could
    // not; a new name is created first so that the reason can be named.
    const bool ownWriter = row->kind == ExportKind::Pdf || row->kind == ExportKind::Svg ||
                           row->kind == ExportKind::Png || row->kind == ExportKind::Graphic ||
                           row->kind == ExportKind::Values;
    struct stat info {};
    // lstat does not follow links, so a link whose target is gone counts as present and is left to
    // the device.
    if (!ownWriter && ::lstat(disk.c_str(), &info) != 0) {
        const int fd = OpenDirectOutput(disk);
        // If opening fails, close is not called, so errno still holds the reason for the message.
        if (fd < 0 || ::close(fd) != 0) {
            MessageBox(ErrorText(DosErrorNumber(errno, FileAccess::Write)));
            return;
        }
    }
    RunOutcome outcome;
    switch (row->kind) {
    // PostScript and EPS share one output run; the flag set for the call makes the difference.
    case ExportKind::PostScript: outcome = RunWith(config.psEncapsulated, false, PostScriptOutputRun, target); break;
    case ExportKind::Eps: outcome = RunWith(config.psEncapsulated, true, PostScriptOutputRun, target); break;
    case ExportKind::Pdf: outcome = WritePicture(CairoFormat::Pdf, target); break;
    case ExportKind::Svg: outcome = WritePicture(CairoFormat::Svg, target); break;
    case ExportKind::Png: outcome = WritePicture(CairoFormat::Png, target); break;
    case ExportKind::Hpgl: outcome = PlotterOutputRun(target); break;
    case ExportKind::Pcl: {
        // The printer's own PCL form; the PCX setting means the LaserJet here.
        const uint8_t type = config.printerType == 2 ? 0 : config.printerType;
        outcome = RunWith(config.printerType, type, PrinterOutputRun, target);
        break;
    }
    case ExportKind::Pcx: outcome = RunWith(config.printerType, uint8_t{2}, PrinterOutputRun, target); break;
    // Uses the printer type as configured, unlike .pcl and .pcx, which set their own for the run.
    case ExportKind::Prn: outcome = PrinterOutputRun(target); break;
    case ExportKind::Latex: outcome = LatexOutputRun(target); break;
    case ExportKind::Cad: outcome = CadOutputRun(target); break;
    // The graphic and value writers give an error number or report by themselves. Without a
    // RunOutcome they return here and skip the font test below.
    case ExportKind::Graphic: ShowWriteError(WriteGraphicFileTo(disk)); return;
    case ExportKind::Values: WriteValues(target); return;
    }
    // A finished output with a font missing is still reported, and the message makes the exit code
    // 1 although the file was written.
    if (OutcomeWhole(outcome) && outcome.missingFont != 0)
        MessageBox(MissingFontText(outcome.missingFont, outcome.missingFontCode));
}

} // namespace

// Returns an empty string on success, else the message. The batch options are taken out and the
// rest keeps its order. On an error the argument list is unchanged, as it is replaced at the very
// end, but request may be partly filled.
std::string SplitBatchOptions(std::vector<std::string>& arguments, BatchRequest& request)
{
    std::vector<std::string> rest;
    // Used for checking and then dropped: a bad --set is found while the command line is read, and
    // PrepareBatch parses the accepted texts again.
    Settings settings;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        std::string option, value;
        bool hasValue = false;
        // Accepts "--export=a.pdf" and "--export a.pdf". A longer word such as "--exports" matches
        // neither form and stays among the other arguments.
        for (std::string_view known : {"--export", "--keys", "--set"}) {
            if (a == known) {
                option = known;
            } else if (a.size() > known.size() && a.compare(0, known.size(), known) == 0 && a[known.size()] == '=') {
                option = known;
                value = a.substr(known.size() + 1);
                hasValue = true;
            }
        }
        if (option.empty()) {
            rest.push_back(a);
            continue;
        }
        request.active = true;
        // The next argument is taken as the value whatever it looks like, even if it starts with
        // two dashes.
        if (!hasValue && i + 1 < arguments.size()) {
            value = arguments[++i];
            hasValue = true;
        }
        if (option == "--export") {
            if (value.empty())
                return "--export braucht einen Dateinamen";
            request.exports.push_back(value);
        } else if (option == "--keys") {
            if (value.empty())
                return "--keys braucht ein Tastenskript";
            if (!request.keys.empty())
                return "--keys nur einmal";
            request.keys = value;
        } else {
            // Reached when --set is the last argument. "--set=" does have a value, an empty one,
            // which StoreSetting refuses.
            if (!hasValue)
                return "--set braucht NAME=WERT";
            const std::string message = StoreSetting(value, settings);
            if (!message.empty())
                return message;
            request.settings.push_back(value);
        }
    }
    arguments = rest;
    return std::string();
}

std::string BatchSettingsHelp()
{
    std::string text;
    for (const SettingRow& row : kSettings) {
        if (row.shown.empty())
            continue;
        std::string line = "    " + std::string(row.shown);
        // Pads to column 31, and by two spaces at least, so that the help texts line up: "
        // xtext=TEXT" has 14 characters and gets 17 spaces.
        line.resize(std::max<size_t>(line.size() + 2, 31), ' ');
        text += line + std::string(row.help) + "\n";
    }
    return text;
}

std::string BatchExtensions()
{
    std::string text;
    for (const ExportRow& row : kExports)
        text.append(text.empty() ? "" : " ").append(row.extension);
    return text;
}

bool BatchRun() { return batch.active; }

void PrepareBatch(const BatchRequest& request)
{
    batch.active = true;
    batch.request = request;
    // The returned message is ignored because SplitBatchOptions has already accepted these texts;
    // a request filled in another way would lose its errors here.
    for (const std::string& s : request.settings)
        StoreSetting(s, batch.settings);
    // Has to happen before the graphics start, which takes its driver from this variable.
    UseHeadlessDriver();
    std::string script;
    // ReadKeyScript has already printed the reason, so an empty text keeps it from being followed
    // by a second line.
    if (!request.keys.empty() && !ReadKeyScript(request.keys, script))
        AbandonBatch(std::string());
    // Without --keys the run has no script at all: a KURVO_INPUT meant for
    // another run must not drive this one.
    LoadInputScript(script);
    SetBoxHook(BatchBox);
    SetResultHook(BatchResultLine);
}

void SetBatchSubject(const std::string& utf8Name) { batch.subject = utf8Name; }

void RunBatch()
{
    if (!batch.request.settings.empty()) {
        // Messages from the settings are headed "--set", as no file is concerned.
        batch.subject = "--set";
        ApplySettings();
        Redraw();
    }
    batch.subject.clear();
    // With no script there are no keys to wait for, so the program is ended at once.
    if (batch.request.keys.empty())
        EndProgram(0);
    batch.subject = batch.request.keys;
    // Switched on after the settings, so their messages are just printed and do not use up keys of
    // the script.
    batch.scriptRunning = true;
}

int FinishBatch()
{
    // A second call gives the same code again and does not write the files twice.
    if (batch.finished)
        return batch.exitCode;
    batch.finished = true;
    // The script is over, so a message during the exports is printed without a box that would wait
    // for a key.
    batch.scriptRunning = false;
    // The files are written in the order given, and a failed one does not stop those after it.
    for (const std::string& name : batch.request.exports)
        Export(name);
    batch.subject.clear();
    batch.exitCode = batch.failed ? 1 : 0;
    return batch.exitCode;
}

// Ends the run with code 1 and without exports: finished is set before EndProgram, so a later
// FinishBatch returns the code at once. An empty text means that the reason has been printed
// already.
void AbandonBatch(const std::string& utf8Text)
{
    batch.subject.clear();
    if (!utf8Text.empty())
        PrintError(utf8Text);
    batch.finished = true;
    batch.failed = true;
    batch.exitCode = 1;
    EndProgram(1);
}

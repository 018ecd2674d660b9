// The start-up sequence from the processor check to the main loop, and the
// exit and heap hooks that stay installed for the whole run.
#include "core/startup.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <unistd.h>

#include "core/batch.h"
#include "core/colours.h"
#include "core/configfile.h"
#include "core/infoscreen.h"
#include "core/logo.h"
#include "core/mainloop.h"
#include "data/reader.h"
#include "model/config.h"
#include "model/curves.h"
#include "platform/bios.h"
#include "platform/cp437.h"
#include "platform/graph.h"
#include "platform/program.h"
#include "plot/cursor.h"
#include "plot/screen.h"
#include "plot/settings.h"
#include "ui/dialog.h"
#include "ui/input.h"

namespace {

// The text screen before graphics start and after they stop.
void Say(const std::string& utf8Line)
{
    std::fputs(utf8Line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string CurrentDirectory()
{
    char buffer[4096];
    if (!::getcwd(buffer, sizeof buffer))
        return "./";
    std::string dir = buffer;
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

// The platform's way out (the HEADLESS driver with a used-up input script).
void PlatformExit(int code) { EndProgram(code); }

// The heap manager's question when a request cannot be served. An answer
// no makes the request fail (new (std::nothrow) gives a null pointer); the
// question itself may need memory, so a request made while it is asked
// fails at once.
void NewHandler()
{
    static bool asking = false;
    if (asking)
        throw std::bad_alloc();
    asking = true;
    const int answer = HeapErrorHook(1);
    asking = false;
    if (answer == 0) {
        // Run-time error 203, reported on the text screen once graphics are closed.
        ExitHook(203);
        std::fputs("Laufzeitfehler 203: Heap-Überlauf\n", stderr);
        std::exit(203);
    }
    throw std::bad_alloc();
}

} // namespace

void ExitHook(int code)
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (plot.cursorOn)
        CloseCursorList();
    if (GraphicsActive())
        StopGraphics();
    Trace("exit " + std::to_string(code));
}

void EndProgram(int code)
{
    // However a batch run ends (its own steps done, the key script used up
    // or Quit), the files are written first and their outcome is the code.
    if (BatchRun())
        code = FinishBatch();
    ExitHook(code);
    std::fflush(stdout);
    std::exit(code);
}

int HeapErrorHook(size_t /*size*/) { return AskYesNo("HEAP-ERROR!! Programm abbrechen ? (J/N)") ? 0 : 1; }

void InstallHeapErrorHook() { std::set_new_handler(NewHandler); }

void ShowUsage()
{
    if (startup.arguments.empty())
        return;
    const std::string& first = startup.arguments[0];
    if (first == "--help") {
        std::fputs(HelpText(startup.baseName).c_str(), stdout);
        EndProgram(0);
    }
    if (IsHelpRequest(first)) {
        Say(UsageLine(startup.baseName));
        EndProgram(0);
    }
    if (first == "--version") {
        std::fputs(VersionText(startup.baseName).c_str(), stdout);
        EndProgram(0);
    }
}

void ParseSwitches()
{
    if (startup.arguments.size() < 2)
        return;
    std::vector<std::string> switches;
    for (size_t i = 1; i < startup.arguments.size(); ++i)
        switches.push_back(Cp437(startup.arguments[i]));
    SwitchOptions options;
    options.fileType = config.fileType;
    options.autoDetect = config.autoDetect;
    options.curvesPerFile = config.curvesPerFile;
    options.withX = readerOptions.withX;
    options.withXErrors = readerOptions.withXErrors;
    options.withYErrors = readerOptions.withYErrors;
    options.autoSort = readerOptions.autoSort;
    const std::string message = ApplySwitches(switches, curveTable.curveCount, options);
    config.fileType = options.fileType;
    config.autoDetect = options.autoDetect;
    config.curvesPerFile = options.curvesPerFile;
    readerOptions.withX = options.withX;
    readerOptions.withXErrors = options.withXErrors;
    readerOptions.withYErrors = options.withYErrors;
    readerOptions.autoSort = options.autoSort;
    if (!message.empty())
        MessageBox(message);
}

void StartProgram(int argc, char** argv)
{
    startup.arguments.clear();
    for (int i = 1; i < argc; ++i)
        startup.arguments.push_back(argv[i]);
    // The batch options leave the data file and the DOS switches behind;
    // a help request keeps its first place.
    BatchRequest request;
    std::string badOption;
    if (startup.arguments.empty() || (startup.arguments[0] != "--help" && startup.arguments[0] != "--version"))
        badOption = SplitBatchOptions(startup.arguments, request);
    // A help form answers as it always did, batch options or not.
    if (!startup.arguments.empty() && IsHelpRequest(startup.arguments[0])) {
        badOption.clear();
        request = BatchRequest();
    }

    // 2. However the run ends from here on, it ends through ExitHook.
    SetExitHandler(PlatformExit);
    SetCloseDownHook(ExitHook);
    // 3, 4. No overlay manager and no expanded memory on this platform.
    startup.overlayStatus = -7;
    startup.overlayStatus = -5;
    if (!badOption.empty() || request.active) {
        // Before the mouse and the graphics: they are the HEADLESS driver's.
        SetProgramPathFallback(argc > 0 ? argv[0] : nullptr);
        SplitProgramPath(ProgramPath(), startup.programDir, startup.baseName, startup.extension);
        startup.startDir = CurrentDirectory();
        if (!badOption.empty())
            AbandonBatch(badOption + " (" + startup.baseName + " --help)");
        PrepareBatch(request);
    }
    // 5.
    MouseReset();
    startup.mousePresent = MousePresent();
    // 6.
    SetProgramPathFallback(argc > 0 ? argv[0] : nullptr);
    SplitProgramPath(ProgramPath(), startup.programDir, startup.baseName, startup.extension);
    startup.startDir = CurrentDirectory();

    // GNU's forms answer before anything else, whatever the configuration.
    if (!startup.arguments.empty() && (startup.arguments[0] == "--help" || startup.arguments[0] == "--version"))
        ShowUsage();

    // 7.
    if (!BatchRun())
        Say(BannerLine());
    // 8.
    if (!LoadConfig()) {
        const std::string line = "*** Alte CFG-Dateiversion. Bitte löschen! ***";
        if (BatchRun())
            AbandonBatch(line);
        Say(line);
        EndProgram(0);
    }
    // 9.
    ShowUsage();
    // 10.
    SetSaverPicture(&SaverPicture());
    // 11.
    AutoscaleX();
    AutoscaleY();
    UpdateAxes();
    // 12.
    if (!StartGraphics()) {
        if (BatchRun())
            AbandonBatch(std::string());
        EndProgram(0);
    }
    // 13.
    InstallHeapErrorHook();
    // 14.
    ColoursForDisplay();
    if (screenSettings.colourScheme >= 1 && screenSettings.colourScheme <= 4)
        ApplyScheme(screenSettings.colourScheme);
    // 15.
    Redraw();
    // 16.
    ParseSwitches();
    // 17.
    if (!startup.arguments.empty()) {
        loadName = DisplayNameOf(startup.arguments[0]).substr(0, 79);
        if (BatchRun())
            SetBatchSubject(startup.arguments[0]);
        LoadDataFile();
    }
    // A batch run without a key script ends here; with one the script
    // goes on as under KURVO_INPUT.
    if (BatchRun())
        RunBatch();
    // 18.
    if (curveTable.curveCount == 0)
        TitleScreen();
    else
        config.searchMask = "*." + config.extension.Str();
    // 19.
    startup.mainMenuSelection = 2;
    ClearInput();
    MainLoop();
}

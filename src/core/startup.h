// Start-up: the state it records for the run, the command line (help forms,
// switches, synopsis), the order of the start-up steps and the two hooks
// that stay installed for the whole run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What start-up learns about the run. Written by StartProgram (the overlay
// status, the mouse, the program's path and the start directory, the
// arguments) and by the main menu (its selection); read by the configuration file,
// the info screen and the main loop. Paths are as the disk names them.
struct StartupState {
    std::string programDir;         // directory of the program file, with a trailing "/"
    std::string baseName = "kurvo"; // names kurvo.cfg, kurvo.hlp and KURVOGRAPH
    std::string extension;          // the program file's extension (empty on Linux)
    std::string startDir;           // current directory at start, with a trailing "/"
    // -7 before the overlay set-up; this platform has no expanded memory,
    // so the set-up always ends with -5 ("EMS-Treiber nicht installiert").
    int16_t overlayStatus = -7;
    bool mousePresent = false;
    uint8_t mainMenuSelection = 2;      // item highlighted when the main menu opens
    std::vector<std::string> arguments; // arguments 1..n of the command line
};

extern StartupState startup;

void ResetStartupState(); // tests

// The reader options the switches act on, as plain values (the reader's own
// record is copied in and out by ParseSwitches).
struct SwitchOptions {
    uint8_t fileType = 0;
    bool autoDetect = true;
    int16_t curvesPerFile = 1;
    bool withX = true;
    bool withXErrors = false;
    bool withYErrors = false;
    bool autoSort = true;
};

// Applies the switches (arguments 2..n) in order; curvesInTable limits a
// curve count to 128 - curvesInTable. Returns the message of the first bad
// switch (code page 437), after which nothing more is applied; empty when
// all were good.
std::string ApplySwitches(const std::vector<std::string>& switches, int curvesInTable, SwitchOptions& options);

// "?", "/?", "/h", "/H" and GNU's "--help".
bool IsHelpRequest(const std::string& argument);
// The one-line synopsis and the banner (UTF-8, for the terminal).
std::string UsageLine(const std::string& baseName);
std::string BannerLine();
// GNU's --help: the synopsis followed by a few lines on the switches.
std::string HelpText(const std::string& baseName);
std::string VersionText(const std::string& baseName);
// Splits the program's path into directory (with "/"), base name and extension.
void SplitProgramPath(const std::string& path, std::string& directory, std::string& base, std::string& extension);

// Processor and coprocessor generations as the run-time tests report them:
// 0 = 8086/8087, 1 = 80286/80287, 2 = 80386/80387 or newer; -1 = no coprocessor.
int ProcessorClass();
int CoprocessorClass();

// The whole start-up up to the main loop; never returns.
[[noreturn]] void StartProgram(int argc, char** argv);

// A help request: the synopsis, then exit code 0 (graphics are
// never started). Also answers GNU's --version.
void ShowUsage();
// The switches into the reader options; a bad one in a message box.
void ParseSwitches();

// Runs once at the end of the run, however it ends: graphics closed, the
// display back in text mode, `exit N` in the trace.
void ExitHook(int code);
// Ends the program through ExitHook with the exit code.
[[noreturn]] void EndProgram(int code);
// A request the heap cannot serve: asks "HEAP-ERROR!! Programm abbrechen ?".
// 0 = end the program (the answer yes), 1 = let the allocation fail.
int HeapErrorHook(size_t size);
// From the heap set-up on, failed allocations reach HeapErrorHook.
void InstallHeapErrorHook();

// The output menu (F2) and the one flow every output kind runs: file name,
// overwrite question, wait box, device run, result text, port copy, beep.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "devices/device.h"
#include "model/pstring.h"
#include "ui/menu.h"

// The printer beeps and closes the wait box before its port copy; every
// other kind closes the box, copies and then beeps.
enum class BeepOrder : uint8_t { AfterPortCopy, BeforeWaitBoxCloses };

// One output kind: its row in the output menu, its settings dialog (whose
// first row runs the output), and what the common flow needs to know.
struct OutputKind {
    Row<> menuRow; // "Ausgabe auf Drucker...", hotkey, help
    std::span<const Row<>> settings;
    String79* extension = nullptr; // the suggested name's extension
    bool* toFile = nullptr;        // nullptr: always a file (LaTeX, CAD)
    uint8_t* port = nullptr;       // the port of !*toFile
    std::string_view portQuestion; // "Ist der Drucker eingeschaltet ?"
    std::string_view progress;     // shown during the port copy; "" none
    RunOutcome (*run)(const OutputTarget&) = nullptr;
    BeepOrder beep = BeepOrder::AfterPortCopy;
};

// Printer, LaTeX, plotter, CAD and PostScript, in the output menu's order,
// then the picture file (PDF, SVG or PNG), which the menu shows after the
// graphic file and the value table.
extern const std::array<OutputKind, 6> kOutputKinds;

// The picture file's run: the format, resolution and extension of its
// dialog, the size and font of the PostScript dialog.
RunOutcome PictureOutputRun(const OutputTarget& target);

// The output command of one kind (the first row of its settings dialog).
void RunOutput(const OutputKind& kind);
// True when a run made the picture whole; else shows why not (the device's
// graphics error, the write error, the printer's conversion error).
bool OutcomeWhole(const RunOutcome& outcome);

// The notice after an output whose chosen stroke font could not be loaded
// (code 8 missing, 13 invalid), naming its file; code page 437.
std::string MissingFontText(int font, int code);

// F2 and the main menu's "Ausgabe...": the eight output items.
void OutputMenu();

// The output menu's rows as the runner sees them (the README's glossary).
std::vector<RowView> OutputMenuRowViews();

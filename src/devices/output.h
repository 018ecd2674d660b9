// The output menu (F2) and the one flow every output kind runs: file name,
// overwrite question, wait box, device run, result text, port copy, beep.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "devices/device.h"
#include "model/pstring.h"
#include "ui/dialog.h"

// The printer beeps and closes the wait box before its port copy; every
// other kind closes the box, copies and then beeps.
enum class BeepOrder : uint8_t { AfterPortCopy, BeforeWaitBoxCloses };

// One row of a device's settings dialog as it stands in the table: the
// label in UTF-8 source text (converted when the dialog opens) and the
// 1-based hotkey position in the label as shown.
struct SettingRow {
    std::string_view label;
    uint8_t hotkey = 0;
    uint16_t help = 0;
    ItemKind kind = ItemKind::Action;
    void* target = nullptr;
    void (*proc)() = nullptr;
};

// One output kind: its row in the output menu, its settings dialog (whose
// first row runs the output), and what the common flow needs to know.
struct OutputKind {
    std::string_view menuLabel;           // "Ausgabe auf Drucker..."
    uint8_t menuHotkey = 0;
    uint16_t menuHelp = 0;
    std::span<const SettingRow> settings;
    String79* extension = nullptr;        // the suggested name's extension
    bool* toFile = nullptr;               // nullptr: always a file (LaTeX, CAD)
    uint8_t* port = nullptr;              // the port of !*toFile
    std::string_view portQuestion;        // "Ist der Drucker eingeschaltet ?"
    std::string_view progress;            // shown during the port copy; "" none
    RunOutcome (*run)(const OutputTarget&) = nullptr;
    BeepOrder beep = BeepOrder::AfterPortCopy;
};

// Printer, LaTeX, plotter, CAD and PostScript, in the output menu's order.
extern const std::array<OutputKind, 5> kOutputKinds;

// The output command of one kind (the first row of its settings dialog).
void RunOutput(const OutputKind& kind);

// F2 and the main menu's "Ausgabe...": the seven output items.
void OutputMenu();

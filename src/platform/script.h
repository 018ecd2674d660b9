// The input script: its line forms parsed into a list of events that the
// keyboard and mouse emulation deliver in order (see bios.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class ScriptKind { Key, Click, Move, Point, Ticks, Snap };

struct ScriptEvent {
    ScriptKind kind = ScriptKind::Key;
    int a = 0;        // Key: KeyCode; Click: button 0 left, 1 right, 2 middle; Move/Point: x; Ticks: count
    int b = 0;        // Move/Point: y
    std::string file; // Snap: the PNG file name as on disk
    int line = 0;     // script line number, for messages
};

// One line (without its line end) into events appended to out. Returns false
// for a line that is not a command of the script (nothing is appended then);
// blank lines and # comments are true with no events.
bool ParseScriptLine(const std::string& line, std::vector<ScriptEvent>& out);

// A whole script; lines that are not commands are skipped and each is named
// in a warning on stderr.
std::vector<ScriptEvent> ParseScript(const std::string& text);

// Bytes of the outside world fit to be echoed on a terminal: control bytes
// (escape included), DEL, the C1 controls and bytes that are no UTF-8 become
// \xNN, a backslash \\; printable ASCII and UTF-8 characters stay.
std::string EscapeForTerminal(const std::string& bytes);

// The KeyCode of a key name of the script (Enter, F1, Ctrl+Left, a single
// character in UTF-8, ...); 0 when the name is unknown.
uint16_t ScriptKeyCode(const std::string& name);

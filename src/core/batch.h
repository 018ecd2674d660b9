// The batch command line: --export, --keys and --set beside the DOS
// switches, and the run that writes the named files and ends without a window.
#pragma once

#include <string>
#include <vector>

// What the batch options of the command line ask for, in their order.
struct BatchRequest {
    std::vector<std::string> exports;  // the files to write, as typed (UTF-8)
    std::string keys;                  // the key script, empty for none
    std::vector<std::string> settings; // "NAME=VALUE" of each --set, checked
    bool active = false;               // any batch option was given
};

// Takes --export, --keys and --set (each also as --option=VALUE) out of
// arguments; the data file and the DOS switches stay, in their order. Returns
// the message of a malformed option (UTF-8, without the program name), empty
// when all were good.
std::string SplitBatchOptions(std::vector<std::string>& arguments, BatchRequest& request);

// The names --set knows, one help line each (UTF-8, for --help).
std::string BatchSettingsHelp();

// The extensions --export knows, e.g. ".ps .eps ...".
std::string BatchExtensions();

// True from PrepareBatch on: the run is a batch run.
bool BatchRun();

// Start-up of a batch run before the mouse and graphics: the HEADLESS
// driver (whatever the graphics variable says, its GP: path kept), the key
// script (or none, KURVO_INPUT is not read), the hooks that print messages
// on standard error and result windows on standard output. A key script
// that cannot be read ends the run with exit code 1.
void PrepareBatch(const BatchRequest& request);

// What the messages from now on are about (the data file while it is
// loaded), UTF-8; empty for nothing in particular.
void SetBatchSubject(const std::string& utf8Name);

// After the data file is loaded: the --set settings; then, without a key
// script, the end of the run (the exports and the exit code). With one it
// returns, and the main loop runs the script; its end (used up or Quit)
// comes to FinishBatch through EndProgram.
void RunBatch();

// The exports, once, and the run's exit code: 0 when every file was written
// and no message was shown, else 1. Later calls return the same code.
int FinishBatch();

// A batch run that cannot go on (an old configuration file, no graphics):
// nothing is exported and the exit code is 1; the text (UTF-8) goes to
// standard error.
void AbandonBatch(const std::string& utf8Text);

// The CAD script: the plot as "linie" and "text" commands of a CAD
// program, laid out by its own routine in millimetres with y upwards.
#pragma once

#include <string>

#include "devices/device.h"

// Writes the script of the current plot with the settings of the dialog
// "ACAD-File anlegen"; false when the file could not be written completely.
bool WriteCadScript(const std::string& diskName);

// The CAD output run of the output command: the script, a failed write
// reported as such (a script has no device result).
RunOutcome CadOutputRun(const OutputTarget& target);

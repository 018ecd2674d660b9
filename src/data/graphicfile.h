// The program's own graphic file: the whole plot with its curves as text,
// written by the output command and F8, read back as file type 11.
#pragma once

#include <ctime>
#include <string>

#include "model/curves.h"

// The output command "Kurvo-Grafikdatei erzeugen": asks for the name (and
// whether to overwrite), writes the file, reports a failure.
void WriteGraphicFile();
// F8: the same command.
void GraphicFileCommand();
// Writes the current plot to diskName (through a temporary file that then
// replaces it, so a failed write keeps an old file); 0 or the error number
// of the failure.
int WriteGraphicFileTo(const std::string& diskName);
// Reads a graphic file after emptying the table; the failure (with the
// table empty) when it cannot be used.
ReadResult ReadGraphicFile(const std::string& diskName);

// The clock that stamps the date and time lines (tests fix it).
extern std::time_t (*graphicFileClock)();

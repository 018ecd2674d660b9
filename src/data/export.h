// "ASCII-File ausgeben": a range of points of the current curve as an X Y table.
#pragma once

#include <string>

// The output menu command: two points, the file name, the file.
void ExportValues();
// The table of points from..to of curve k in real values, lines ending CR LF.
std::string ExportText(int k, int from, int to);
// A name for an output file: the first character of source and the letters
// and digits right behind it, at most eight, then the extension ("test"
// when nothing is left).
std::string ShortFileName(const std::string& source, const std::string& extension);

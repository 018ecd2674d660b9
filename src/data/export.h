// The value table export: the curves as columns of numbers in a text file.
#pragma once

// The output menu's "ASCII-File ausgeben": asks for the curves and the
// file and writes the table.
void ExportValues();

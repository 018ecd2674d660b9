// The output menu and the common flow of the output commands.
#include "devices/output.h"

void OutputMenu() {}
void PrinterOutputCommand() {}
void LatexOutputCommand() {}
void PlotterOutputCommand() {}
void CadOutputCommand() {}
void PostScriptOutputCommand() {}

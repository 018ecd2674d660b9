// The output menu (F2) and the output commands of every device: file name,
// questions, wait box, error texts, port copy and the closing beep.
#pragma once

// F2 and the main menu's "Ausgabe...": the seven output items.
void OutputMenu();

// The output commands the device dialogs run (their first item).
void PrinterOutputCommand();
void LatexOutputCommand();
void PlotterOutputCommand();
void CadOutputCommand();
void PostScriptOutputCommand();

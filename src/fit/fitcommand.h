// The fit commands: the fit dialog (key F), one fit of a built-in model on
// the current curve with its fit curve, the parameter window, and the fit
// of the user formula's parameters from the function dialog.
#pragma once

#include <string>
#include <vector>

#include "model/fitstate.h"
#include "ui/menu.h"

// Key F / main menu: the dialog "Gerade Fitten".
void FitCommand();
// One fit of item 1..9 of the dialog on the current curve.
void RunFit(int item);
// The window with the parameters, their standard errors, chi and the
// reduced chi-square of the last built-in fit.
void ShowFitParameters();
// Its lines: "   Parameter:", "<label> = <value>[ ± <error>]" ..., "chi = <chi>"
// (the root-mean-square deviation), "Chi²/FG = <reduced chi-square>"; in
// code page 437, as shown.
std::vector<std::string> FitParameterLines();
// "Parameter fitten" of the function dialog.
void RunFormulaFit();
// Key Z / main menu: the function dialog "Funktion zeichnen".
void FunctionCommand();
// Model 8's name and count for a polynomial degree ("Polynom-2", 3).
void SetPolynomialDegree(int degree);

// The rows of the fit dialog as the runner sees them (the README's glossary).
std::vector<RowView> FitRowViews();

// The fit commands: the fit dialog (key F), one fit of a built-in model on
// the current curve with its fit curve, the parameter window, and the fit
// of the user formula's parameters from the function dialog.
#pragma once

#include <string>
#include <vector>

#include "fit/regression.h"

// The results of the built-in fits. Written by RunFit (and ClearFitResults);
// read by ShowFitParameters. resultsValid is true only after a successful
// built-in fit whose curve was made; lastModel is 0..8.
struct FitState {
    int lastModel = 0;
    bool resultsValid = false;
    FitParameters parameters{};
    float chi = 0.0f;
};

extern FitState fitState;

void ResetFitState();     // start state, model table included (tests)
// "Alles löschen": the parameters of the last fit are gone with the curves.
void ClearFitResults();

// Key F / main menu: the dialog "Gerade Fitten".
void FitCommand();
// One fit of item 1..9 of the dialog on the current curve.
void RunFit(int item);
// The window with the parameters and chi of the last built-in fit.
void ShowFitParameters();
// Its lines: "   Parameter:", "<label> = <value>" ..., "chi = <chi>".
std::vector<std::string> FitParameterLines();
// "Parameter fitten" of the function dialog.
void RunFormulaFit();
// Model 8's name and count for a polynomial degree ("Polynom-2", 3).
void SetPolynomialDegree(int degree);

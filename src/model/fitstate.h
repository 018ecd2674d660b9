// The fit's state: the parameter array, the results of the last built-in
// fit, and the table of the ten fit models.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// The parameter array every fit model shares: p[1..30] are p1..p30
// (element 0 unused), in extended precision.
using FitParameters = std::array<long double, 31>;

// How well the points determine a fit's parameters: the degrees of freedom
// (points used minus parameters fitted), the reduced chi-square (sum of the
// squared residuals over the degrees of freedom) and the standard error of
// each fitted parameter, sqrt(C_kk * reduced chi-square) with C the inverse
// of the undamped curvature matrix J^T J at the solution. Without degrees of
// freedom, or with a singular matrix, no parameter has an error.
struct FitUncertainty {
    int freedom = 0;
    long double reducedChiSquare = 0.0L; // valid when freedom > 0
    std::array<bool, 31> known{};        // known[k]: p[k] has an error
    FitParameters error{};
};

struct FitState {
    int lastModel = 0;
    bool resultsValid = false;
    FitParameters parameters{};
    float chi = 0.0f;
    FitUncertainty uncertainty{};
};

// The results of the built-in fits. Written by RunFit (and ClearFitResults,
// which "Alles löschen" calls: the parameters of the last fit are gone with
// the curves); read by ShowFitParameters. resultsValid is true only after a
// successful built-in fit whose curve was made; lastModel is 0..8.
// ResetFitState gives the start state, model table included.
extern FitState fitState;

void ResetFitState();
void ClearFitResults();

// Model numbers; the fit dialog stores the last one fitted.
enum class FitModelKind : uint8_t {
    Gauss = 0,
    GaussOffset = 1,
    GaussLine = 2,
    Lorentz = 3,
    LorentzOffset = 4,
    LorentzLine = 5,
    Linear = 6,
    TimeCourse = 7,
    Polynomial = 8,
    Formula = 9,
};
constexpr int kModelCount = 10;

struct FitModel {
    std::string name;                  // curve name of the result, at most 12 characters
    int count = 0;                     // parameters p1..p(count)
    std::array<std::string, 5> labels; // display labels, at most 3 characters
    std::array<bool, 5> fitted{};      // which of p1..p5 the iteration varies
};

// The model table. Written by the fit dialog, which rewrites model 8's name
// and count ("Polynom-<degree>", degree + 1), and by the formula fit, which
// copies its switches into model 9's flags before every fit; everything else
// is fixed. ResetFitModels gives the start table.
extern std::array<FitModel, kModelCount> fitModels;
void ResetFitModels();

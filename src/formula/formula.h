// The compiler that turns the user formula y(x) with parameters a..e into
// three-address operations over a slot table, the evaluator that runs them
// for one x, and the report of a collected floating-point error.
#pragma once

#include <array>
#include <string>

#include "model/formulacode.h"

// Compiles text (at most 254 characters) into `formula`; false when it is
// no valid formula (the code list may then be partly overwritten).
bool CompileFormula(const std::string& text);

// The formula's value at x with the five parameters a..e (parameters points
// at five values). Domain errors only raise floating-point exceptions.
long double EvaluateFormula(float x, const long double* parameters);
// EvaluateFormula rounded to a single float.
float FormulaValue(float x, const long double* parameters);
// Central differences with the absolute step 1e-7 for every selected
// parameter k (selected[0..4] for a..e) into derivatives[0..4]; entries of
// unselected parameters are left as they were.
void FormulaDerivatives(float x, const long double* parameters, const bool* selected, long double* derivatives);
// The parameters of the most recent evaluation (slots 1..5).
std::array<long double, 5> LastParameters();

// base^exponent: integral exponents as a product (negative bases allowed),
// others through exp and ln.
long double Power(long double base, long double exponent);

// Everything of the formula to its start state: the code record and the
// evaluator's plan.
void ResetFormula();

// After a computation: the error number (as ErrorText knows them) of a
// collected floating-point error, with the capture cleared; 0 for none.
int CollectedFpuError();

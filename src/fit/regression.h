// The fits solved in one step: the straight line with error estimates and
// correlation, the polynomial through its normal equations, and the dense
// linear solver they share with the extremum search.
#pragma once

#include <array>

#include "model/fitstate.h"

constexpr int kMaxLinearSize = 30;
// A system of up to 30 equations: rows and columns 0..n-1.
using LinearMatrix = std::array<std::array<long double, kMaxLinearSize>, kMaxLinearSize>;
using LinearVector = std::array<long double, kMaxLinearSize>;

// Straight line through the points from..to of x and y (1-based arrays):
// p1 slope, p2 intercept, p3 and p4 their standard errors, p5 the
// correlation coefficient. False (p unchanged) with fewer than four points,
// all x equal, or sums beyond the number range.
bool FitStraightLine(const float* x, const float* y, int from, int to, FitParameters& p);

// Polynomial with m coefficients (degree m - 1): p1..pm = a0..a(m-1).
// False (p unchanged) unless 1 <= m <= 30 and more than m points, when the
// normal equations are singular, or when the power sums leave the range.
bool FitPolynomial(const float* x, const float* y, int from, int to, int m, FitParameters& p);

// Gaussian elimination with partial pivoting on copies of a and b.
// Returns 0 and the solution, 1 when n <= 0, 2 when singular.
int SolveLinearSystem(int n, const LinearMatrix& a, const LinearVector& b, LinearVector& solution);

// The model values at x, rounded to a single float.
float LinearValue(float x, const FitParameters& p);
float PolynomialValue(float x, const FitParameters& p, int m);

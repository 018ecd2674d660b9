// The values of the ten fit models and the Levenberg-Marquardt fit of the eight that are
// not linear: values and derivatives, data reduction, start
// estimators, the damped steps and the Gauss-Jordan inversion.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/fitstate.h"

// The model's value at x with parameters p, rounded to a single float.
float ModelValue(int model, float x, const FitParameters& p);
// dF/dp1..dp5 into d[1..5] (d[0] unused); for the formula model only the
// fitted parameters' entries are written.
void ModelDerivatives(int model, float x, const FitParameters& p, std::array<long double, 6>& d);

// Averaged points the iteration works on: at most 512.
constexpr int kMaxReducedPoints = 512;
struct ReducedData {
    int count = 0;
    std::array<float, kMaxReducedPoints + 1> x{}, y{}; // 1..count
};
// Every step consecutive points of from..to become one mean point, step =
// N div 512 + 1; the N mod step points left at the end are not used.
int ReductionStep(int pointCount);
void ReducePoints(const float* x, const float* y, int from, int to, ReducedData& data);

// Start values of the peak and time-course models on the reduced points
// (the time course also raises tiny values of data); false when none exist.
bool EstimatePeak(int model, const ReducedData& data, FitParameters& p);
bool EstimateTimeCourse(ReducedData& data, FitParameters& p);

constexpr int kMaxFitted = 5;
using LMMatrix = std::array<std::array<long double, kMaxFitted>, kMaxFitted>;

// Gauss-Jordan elimination with full pivoting on a[0..m-1][0..m-1]: a becomes
// its inverse and b the solution; false when singular.
bool GaussJordan(int m, LMMatrix& a, std::array<long double, kMaxFitted>& b);

// The state of one Levenberg-Marquardt iteration over the m fitted
// parameters list[0..m-1] (parameter numbers 1..5).
struct LMState {
    int model = 0;
    int m = 0;
    std::array<int, kMaxFitted> list{};
    std::array<std::array<float, kMaxFitted>, kMaxFitted> alpha{};
    std::array<long double, kMaxFitted> beta{};
    float lambda = -1.0f; // below 0 before the first step, 0 for the final one
    float chiSquare = 0.0f;
    float chiSquareOld = 0.0f;
    FitParameters current{};
    FitParameters trial{};
};

// alpha (lower triangle mirrored), beta and chi square of parameters p over
// the reduced points.
void CurvatureSums(int model, const ReducedData& data, const FitParameters& p, int m,
                   const std::array<int, kMaxFitted>& list,
                   std::array<std::array<float, kMaxFitted>, kMaxFitted>& alpha,
                   std::array<long double, kMaxFitted>& beta, float& chiSquare);
// One damped step; false when the matrix is singular.
bool LMStep(LMState& state, const ReducedData& data);

// Fits model to the points from..to of the 1-based arrays x and y. On
// success p1..pn hold the result and chi the root-mean-square deviation
// over all picked points; on failure p and chi are unchanged. The iteration
// asks cancelRequested after every step; true ends it with the parameters
// reached; without one (the default) the fit runs to its stop rule.
bool FitCurve(int model, const float* x, const float* y, int from, int to, FitParameters& p, float& chi,
              bool (*cancelRequested)() = nullptr);

// The uncertainty of the fit p of model over the points from..to (all of
// them, not the averaged points of the iteration): degrees of freedom and
// reduced chi-square for every model, standard errors of the fitted
// parameters (the formula model's selected ones, every coefficient of the
// polynomial) except for the straight line, which has its own in p3 and p4.
// False when the errors could not be computed (no degrees of freedom, a
// singular matrix, values beyond the number range); u then has none.
bool FitUncertainties(int model, const float* x, const float* y, int from, int to, const FitParameters& p,
                      FitUncertainty& u);

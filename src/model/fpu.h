// The capture of floating-point errors around formula and fit computations.
#pragma once

// Floating-point exception bits as the coprocessor numbers them.
constexpr int kFpInvalid = 1, kFpDenormal = 2, kFpZeroDivide = 4, kFpOverflow = 8, kFpUnderflow = 16;

// Collecting starts and stops around a batch; nothing ever traps. While
// collecting, invalid operation, zero divide and overflow are gathered
// (underflow and denormal operands are quiet, as in the program's control
// word); outside, FpuTakeFlags reads the arithmetic's own flags.
void FpuInstallHandler();
void FpuRemoveHandler();
int FpuTakeFlags(); // read and clear the collected flags
void FpuReset();
// The error number a set of flags reports: 200 zero divide, 205 overflow,
// 206 underflow, 207 otherwise; 0 for no flags.
int FpuErrorNumber(int flags);
// Back to the start state: not installed, nothing collected (tests).
void ResetFpuCapture();

// The capture of floating-point errors that formula and fit batches run
// under, in the coprocessor's numbering.
#include "model/fpu.h"

#include <cfenv>

namespace {

// The capture state. Written only by the procedures below (formula and fit
// batches install and remove it around their computations); `collected`
// holds the exception bits (kFp...) gathered since the last FpuTakeFlags
// while `installed` is true. ResetFpuCapture: not installed, nothing
// collected.
struct FpuCapture {
    bool installed = false;
    int collected = 0;
};
FpuCapture capture;

// The program's control word lets invalid operation, zero divide and
// overflow raise; underflow and the denormal operand stay quiet (a Gauss
// tail that rounds to zero in a single float is no error). Only raising
// exceptions are collected while the capture is installed.
constexpr int kRaisingExceptions = kFpInvalid | kFpZeroDivide | kFpOverflow;

// The exception flags of the arithmetic in the coprocessor's numbering, then
// cleared. The library offers no test for the denormal operand flag, so it
// is never reported.
int ReadAndClearStatus()
{
    const int raised = std::fetestexcept(FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);
    int flags = 0;
    if (raised & FE_INVALID)
        flags |= kFpInvalid;
    if (raised & FE_DIVBYZERO)
        flags |= kFpZeroDivide;
    if (raised & FE_OVERFLOW)
        flags |= kFpOverflow;
    if (raised & FE_UNDERFLOW)
        flags |= kFpUnderflow;
    return flags;
}

} // namespace

void FpuInstallHandler()
{
    if (capture.installed)
        return;
    std::feclearexcept(FE_ALL_EXCEPT);
    capture.collected = 0;
    capture.installed = true;
}

void FpuRemoveHandler()
{
    if (!capture.installed)
        return;
    // Whatever the batch raised after its last look stays with the batch.
    std::feclearexcept(FE_ALL_EXCEPT);
    capture.installed = false;
}

int FpuTakeFlags()
{
    if (!capture.installed)
        return ReadAndClearStatus();
    const int flags = (capture.collected | ReadAndClearStatus()) & kRaisingExceptions;
    capture.collected = 0;
    return flags;
}

void FpuReset()
{
    std::feclearexcept(FE_ALL_EXCEPT);
    capture.collected = 0;
}

int FpuErrorNumber(int flags)
{
    if (flags == 0)
        return 0;
    int number = 207;
    if (flags & kFpUnderflow)
        number = 206;
    if (flags & kFpOverflow)
        number = 205;
    if (flags & kFpZeroDivide)
        number = 200;
    return number;
}

void ResetFpuCapture()
{
    std::feclearexcept(FE_ALL_EXCEPT);
    capture = FpuCapture{};
}

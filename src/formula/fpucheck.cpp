// Taking a collected floating-point error after a batch, as the number the
// command that ran the batch shows.
#include "formula/formula.h"
#include "model/fpu.h"

int CollectedFpuError()
{
    const int flags = FpuTakeFlags();
    if (flags == 0)
        return 0;
    FpuReset();
    return FpuErrorNumber(flags);
}

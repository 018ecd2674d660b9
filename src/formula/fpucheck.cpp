// Reporting a collected floating-point error to the user after a batch.
#include "formula/formula.h"
#include "model/errors.h"
#include "model/fpu.h"
#include "ui/dialog.h"

bool CheckFpuErrors()
{
    const int flags = FpuTakeFlags();
    if (flags == 0)
        return false;
    FpuReset();
    MessageBox(ErrorText(FpuErrorNumber(flags)));
    return true;
}

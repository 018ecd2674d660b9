// Error texts of the error numbers and the floating-point capture around
// formula batches, with the priority of the reported error.
#include <gtest/gtest.h>

#include <cerrno>

#include "formula/formula.h"
#include "model/errors.h"
#include "model/fpu.h"
#include "platform/cp437.h"

namespace {

TEST(ErrorTexts, TableAndFallback)
{
    EXPECT_EQ(ErrorText(2), "Datei nicht gefunden");
    EXPECT_EQ(ErrorText(200), "Division durch Null");
    EXPECT_EQ(ErrorText(205), Cp437("Überlauf bei Gleitkomma-Operation"));
    EXPECT_EQ(ErrorText(213), Cp437("Collection-Index außerhalb des gültigen Bereichs"));
    EXPECT_EQ(ErrorText(221), "Falsches Datei-Format");
    EXPECT_EQ(ErrorText(153), "Fehler Nr. 153");
    EXPECT_EQ(ErrorText(0), "Fehler Nr. 0");
    EXPECT_EQ(ErrorText(-1), "Fehler Nr. -1");
    // Every number of the ranges either has its own text or the fallback.
    int own = 0;
    for (int n = 0; n < 300; ++n)
        own += ErrorText(n).rfind("Fehler Nr. ", 0) != 0;
    EXPECT_EQ(own, 48);
}

// The numbers the readers and the writers have always shown: a missing name
// is "file not found" to a reader but "path not found" to a writer, and an
// errno neither knows is a read error or a write error.
TEST(ErrorTexts, ErrnoNumbersForReadingAndWriting)
{
    struct Case {
        int err;
        int read;
        int write;
    };
    const Case cases[] = {
        {ENOENT, 2, 3},     {ENOTDIR, 3, 3},   {ELOOP, 100, 3},    {ENAMETOOLONG, 100, 3}, {EMFILE, 4, 4},
        {ENFILE, 4, 4},     {EACCES, 5, 5},    {EPERM, 5, 5},      {EISDIR, 5, 5},         {ETXTBSY, 100, 5},
        {EROFS, 150, 150},  {ENXIO, 100, 151}, {ENODEV, 100, 151}, {ETIMEDOUT, 100, 160},  {EPIPE, 100, 160},
        {ENOSPC, 101, 101}, {EFBIG, 101, 101}, {EDQUOT, 101, 101}, {EIO, 100, 101},        {EBUSY, 100, 101},
        {0, 100, 101},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DosErrorNumber(c.err, FileAccess::Read), c.read) << c.err;
        EXPECT_EQ(DosErrorNumber(c.err, FileAccess::Write), c.write) << c.err;
    }
}

TEST(ErrorTexts, PriorityOfCollectedErrors)
{
    EXPECT_EQ(FpuErrorNumber(0), 0);
    EXPECT_EQ(FpuErrorNumber(kFpInvalid), 207);
    EXPECT_EQ(FpuErrorNumber(kFpDenormal), 207);
    EXPECT_EQ(FpuErrorNumber(kFpUnderflow), 206);
    EXPECT_EQ(FpuErrorNumber(kFpUnderflow | kFpInvalid), 206);
    EXPECT_EQ(FpuErrorNumber(kFpOverflow | kFpUnderflow), 205);
    EXPECT_EQ(FpuErrorNumber(kFpZeroDivide | kFpOverflow | kFpInvalid), 200);
}

// The error number a formula batch over xs collects.
int BatchError(const char* text, std::initializer_list<float> xs)
{
    const long double p[5] = {0, 0, 0, 0, 0};
    EXPECT_TRUE(CompileFormula(text)) << text;
    FpuInstallHandler();
    for (float x : xs)
        FormulaValue(x, p);
    const int flags = FpuTakeFlags();
    FpuRemoveHandler();
    return FpuErrorNumber(flags);
}

TEST(FloatingPointCapture, FormulaBatches)
{
    ResetFpuCapture();
    EXPECT_EQ(BatchError("1/X", {1.0f, 0.0f, 2.0f}), 200);
    EXPECT_EQ(BatchError("LN(X)", {0.0f}), 200);
    EXPECT_EQ(BatchError("LN(X)", {-1.0f}), 207);
    EXPECT_EQ(BatchError("SQRT(X)", {-1.0f}), 207);
    EXPECT_EQ(BatchError("(-2)^X", {0.5f}), 207);
    EXPECT_EQ(BatchError("EXP(X)", {20000.0f}), 205);
    // A value beyond the single floats overflows when it is stored.
    EXPECT_EQ(BatchError("EXP(X)", {100.0f}), 205);
    EXPECT_EQ(BatchError("1/X+EXP(X*X)", {0.0f, 200.0f}), 200);
    // Tails that round to zero are no error, nor is a tangent of 0.
    EXPECT_EQ(BatchError("EXP(-X*X)", {20.0f, 200.0f}), 0);
    EXPECT_EQ(BatchError("TAN(X)", {0.0f}), 0);
    EXPECT_EQ(BatchError("X^2+1", {1.0f, -3.0f}), 0);
}

TEST(FloatingPointCapture, TakingClearsAndOutsideReadsTheStatus)
{
    const long double p[5] = {0, 0, 0, 0, 0};
    ASSERT_TRUE(CompileFormula("1/X"));
    FpuInstallHandler();
    FormulaValue(0.0f, p);
    EXPECT_EQ(FpuTakeFlags(), kFpZeroDivide);
    EXPECT_EQ(FpuTakeFlags(), 0);
    FpuRemoveHandler();
    // Without the capture the status itself is read, underflow included.
    volatile float tiny = 1e-30f;
    volatile float product = tiny * tiny;
    (void)product;
    EXPECT_EQ(FpuTakeFlags() & kFpUnderflow, kFpUnderflow);
    EXPECT_EQ(FpuTakeFlags(), 0);
}

} // namespace

// Fuzz target: the flat binary reader in each of its number formats.
#include "fuzz_readfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // Byte, Word, Integer, LongInteger, Real, Single, Double, Extended.
    const int type = 1 + data[0] % 8;
    FuzzLoad(data + 1, size - 1, type, "bin");
    return 0;
}

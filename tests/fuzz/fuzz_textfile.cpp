// Fuzz target: a whole text data file through the two-pass column reader.
#include "fuzz_readfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzLoad(data, size, static_cast<int>(FileType::Text), "txt");
    return 0;
}

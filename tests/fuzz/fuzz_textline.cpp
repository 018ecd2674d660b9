// Fuzz target: one line of a text data file into its numbers.
#include <cstdint>
#include <string_view>

#include "data/reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // As many numbers as the widest point asks for: X, its error, 128 curves
    // of Y and error.
    float values[258 + 1];
    const int needed = 1 + data[0] % 258;
    const std::string_view line(reinterpret_cast<const char*>(data + 1), size - 1);
    ParseDataLine(line, values, needed);
    return 0;
}

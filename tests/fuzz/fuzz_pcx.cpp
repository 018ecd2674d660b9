// Fuzz target: the PCX picture decoder, measured and drawn on the screen.
#include <vector>

#include "fuzz_world.h"
#include "platform/graph.h"
#include "platform/pcx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    FuzzStartOnce(true);
    const std::vector<uint8_t> picture(data + 2, data + size);
    int width = 0, height = 0;
    PcxPictureSize(picture, width, height);
    // Positions off every edge as well as on the screen.
    const int x = static_cast<int8_t>(data[0]) * 8;
    const int y = static_cast<int8_t>(data[1]) * 6;
    DrawPcxPicture(picture, x, y, 15);
    return 0;
}

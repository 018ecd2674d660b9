// Fuzz target: the configuration file image, in memory and from the disk.
#include <vector>

#include "core/configfile.h"
#include "fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzStartOnce(false);
    ResetConfig();
    ConfigFromBytes(config, data, size);
    // What was taken must serialise again.
    const auto image = ConfigToBytes(config);
    ConfigBlock again;
    ConfigFromBytes(again, image.data(), image.size());
    if (ConfigToBytes(again) != image)
        std::abort();

    ResetConfig();
    FuzzWriteFile(ConfigFileName(), data, size);
    try {
        LoadConfig();
    } catch (const FuzzScriptUsedUp&) {}
    ResetConfig();
    return 0;
}

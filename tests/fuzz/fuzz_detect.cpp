// Fuzz target: the file type detection, then the load with the type found.
#include "fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzStartOnce(true);
    FuzzResetWorld();
    // The extension takes part in the detection of some types.
    static const char* const extensions[] = {"krv", "dat", "spk", "kgr", "txt", "bin"};
    const char* extension = extensions[size ? data[0] % 6 : 0];
    const std::string name = std::string("detect.") + extension;
    const std::string path = FuzzWriteFile(name, size ? data + 1 : data, size ? size - 1 : 0);
    try {
        const int type = DetectFileType(path);
        if (type < 0 || type > 11)
            std::abort();
        baseName = "detect";
        config.extension = extension;
        config.fileType = static_cast<uint8_t>(type);
        config.autoDetect = false;
        FuzzCheckResult(ReadDataFile(true));
        FuzzCheckTable();
    } catch (const FuzzScriptUsedUp&) {}
    return 0;
}

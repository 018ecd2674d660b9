// Fuzz target: the program's own graphic file read back, drawn, and
// written again.
#include "data/graphicfile.h"
#include "fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzStartOnce(true);
    FuzzResetWorld();
    const std::string path = FuzzWriteFile("input.kgr", data, size);
    try {
        const ReadResult read = ReadGraphicFile(path);
        FuzzCheckResult(read);
        FuzzCheckTable();
        if (read) {
            Redraw();
            WriteGraphicFileTo((FuzzScratchDir() / "again.kgr").string());
        }
    } catch (const FuzzScriptUsedUp&) {}
    return 0;
}

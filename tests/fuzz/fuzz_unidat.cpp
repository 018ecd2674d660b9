// Fuzz target: UniDat block files and spectrum files, header walk and load.
#include "data/unidat.h"
#include "fuzz_readfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool spectrum = data[0] & 1;
    if (!spectrum) {
        FuzzStartOnce(true);
        const std::string path = FuzzWriteFile("walk.dat", data + 1, size - 1);
        int blocks = 0;
        CheckUniDat(path, blocks);
        IsUniDatFile(path);
    }
    FuzzLoad(data + 1, size - 1, static_cast<int>(spectrum ? FileType::Spectrum : FileType::UniDat),
             spectrum ? "spk" : "dat");
    return 0;
}

// The instrument formats: UniDat block files and "NNN (Spek)" spectra.
#include "data/unidat.h"

#include "data/curves.h"
#include "platform/cp437.h"

bool IsUniDatFile(const std::string&) { return false; }

bool ReadUniDatFile(const std::string&, bool)
{
    curveTable.errorCode = 6;
    curveTable.errorText = "Kein UNI-File!";
    return false;
}

bool ReadSpectrumFile(const std::string&, bool)
{
    curveTable.errorCode = 9;
    curveTable.errorText = Cp437("Spektren werden noch nicht gelesen!");
    return false;
}

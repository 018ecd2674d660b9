// The program's own graphic file: writing the plot as text and reading it back.
#include "data/graphicfile.h"

#include "data/curves.h"

void WriteGraphicFile() {}
void GraphicFileCommand() { WriteGraphicFile(); }
int WriteGraphicFileTo(const std::string&) { return 0; }

bool ReadGraphicFile(const std::string&)
{
    curveTable.errorCode = 1;
    curveTable.errorText = "Weniger als zwei Werte!";
    return false;
}

// The end of the commands that write one text file of their own.
#include "data/savetext.h"

#include <sys/stat.h>

#include <optional>

#include "data/filewrite.h"
#include "model/errors.h"
#include "platform/bios.h"
#include "platform/cp437.h"
#include "ui/dialog.h"

void SaveTextAs(const std::string& suggested, const std::function<std::string()>& makeText)
{
    const std::optional<std::string> asked = AskText("Ausgabedatei: ", suggested);
    if (!asked)
        return;
    const std::string diskName = ToUtf8(*asked);
    struct stat existing {};
    if (::stat(diskName.c_str(), &existing) == 0 && !AskYesNo(Cp437("Datei existiert. Überschreiben ?")))
        return;
    // A failed write is reported like a failed creation, and the old file
    // stays as it was.
    const int error = WriteFileSafely(diskName, makeText());
    if (error != 0) {
        MessageBox(ErrorText(error));
        return;
    }
    Sound(1760, 250);
}

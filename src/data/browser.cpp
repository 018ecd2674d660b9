// The file browser of "Verzeichnis..." and the drive change.
#include "data/browser.h"

#include "ui/dialog.h"

// Until the listing exists, the browser asks for the name itself.
void BrowseFiles(std::string& name, const std::string&, bool& cancelled)
{
    InputBox(name, "Datei: ", cancelled);
}

void ChangeDrive() {}

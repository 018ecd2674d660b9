// The file browser of "Verzeichnis..." and the drive change.
#pragma once

#include <string>

// Lets the user pick a file matching mask; name is in and out (the picked
// name without directory: the current directory is the file's directory).
void BrowseFiles(std::string& name, const std::string& mask, bool& cancelled);
// "Laufwerk wechseln...": the root "/" or the home directory.
void ChangeDrive();

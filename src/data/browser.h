// The file browser of "Verzeichnis..." and the change of "drive" (the
// root or the home directory).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class EntryKind : uint8_t { Directory = 1, File = 2 };

// One listed name: the line shown (8+3 layout with "<DIR>" or the size),
// its kind, the size of a file, and the name as it is on the disk (which
// may be longer than the listing shows, or hold blanks).
struct FileEntry {
    std::string text;
    EntryKind kind = EntryKind::File;
    int32_t size = 0;
    std::string diskName;
};

constexpr int kMaxFileEntries = 2340;

// The current directory's subdirectories (".." included, hidden ones not)
// and the files matching mask, directories first, each kind in the order
// of its text. error is 0, or 220 when the list had to be shortened.
std::vector<FileEntry> BuildFileList(const std::string& mask, int& error);
// The listing line of a name (code page 437).
std::string EntryText(const std::string& name, EntryKind kind, int32_t size);
// Whether a file name matches a search mask as on DOS ("*.*" also takes
// names without a dot), without regard to case.
bool MatchesMask(const std::string& name, const std::string& mask);

// Lets the user pick a file matching mask; name is in and out (the picked
// name without directory: the current directory is the file's directory).
void BrowseFiles(std::string& name, const std::string& mask, bool& cancelled);
// "Laufwerk wechseln...": the root "/" or the home directory.
void ChangeDrive();
// Makes directory current as the load does: the system's error text on
// failure, the status line refreshed on success.
bool ChangeDirectory(const std::string& directory);

// The file browser of "Verzeichnis..." and the change of "drive" (the
// root or the home directory).
#include "data/browser.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "model/errors.h"
#include "platform/cp437.h"
#include "platform/graph.h"
#include "plot/screen.h"
#include "ui/dialog.h"
#include "ui/listbox.h"
#include "ui/menu.h"

namespace {

// Case changes of the listing: A..Z, a..z and the three umlauts.
char Upper(char c)
{
    // Code page 437 puts the umlauts above 127, where a signed char is negative; without the cast
    // the tests for 132, 148 and 129 could not match there.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z')
        return static_cast<char>(u - 32);
    if (u == 132)
        return static_cast<char>(142);
    if (u == 148)
        return static_cast<char>(153);
    if (u == 129)
        return static_cast<char>(154);
    return c;
}

char Lower(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z')
        return static_cast<char>(u + 32);
    if (u == 142)
        return static_cast<char>(132);
    if (u == 153)
        return static_cast<char>(148);
    if (u == 154)
        return static_cast<char>(129);
    return c;
}

// Mask and name both pass through here, so "MESS*.DAT" finds "mess1.dat"; bytes that Lower does
// not change are compared as they are.
char Fold(char c) { return Lower(c); }

bool Glob(const char* n, const char* m)
{
    // Iterative matching with one backtrack point for the last "*".
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*n != '\0') {
        if (*m == '*') {
            // The star takes nothing at first; resume marks where in the name the rest of the mask
            // is being tried.
            star = m++;
            resume = n;
        } else if (*m == '?' || (*m != '\0' && Fold(*m) == Fold(*n))) {
            ++m;
            ++n;
        } else if (star != nullptr) {
            // Lets the last star swallow one more character and tries the rest of the mask again.
            // For "ab.dat" and "*.dat", resume moves from "a" over "b" to ".", where the rest
            // fits. Earlier stars need no retry, since the last one can absorb the same
            // characters.
            m = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // Stars left over may stand for nothing; anything else left in the mask means the name was too
    // short.
    while (*m == '*')
        ++m;
    return *m == '\0';
}

} // namespace

bool MatchesMask(const std::string& name, const std::string& mask)
{
    if (mask.empty() || mask == "*.*" || mask == "*")
        return true;
    // A name with a dot has to pass here. The fallbacks below shorten the mask for names without
    // one: "readme.*" becomes "readme", and "*." becomes "*".
    if (Glob(name.c_str(), mask.c_str()))
        return true;
    // "NAME.*" also takes NAME without any extension, as on DOS.
    if (name.find('.') == std::string::npos && mask.size() >= 2 && mask.compare(mask.size() - 2, 2, ".*") == 0)
        return Glob(name.c_str(), mask.substr(0, mask.size() - 2).c_str());
    // "NAME." (the mask of a file without extension, "*.") takes the
    // names without a dot.
    if (name.find('.') == std::string::npos && mask.size() >= 2 && mask.back() == '.')
        return Glob(name.c_str(), mask.substr(0, mask.size() - 1).c_str());
    return false;
}

std::string EntryText(const std::string& name, EntryKind kind, int32_t size)
{
    std::string shown = FileNameForDisplay(name);
    std::string base = shown, extension;
    const size_t dot = shown.rfind('.');
    // The last dot of ".." is at position 1, so without its own test it would be split into "."
    // and ".".
    if (dot != std::string::npos && dot > 0 && shown != "..") {
        base = shown.substr(0, dot);
        extension = shown.substr(dot);
    }
    // Longer names are cut in the listing; the entry keeps the real name.
    if (base.size() > 8)
        base.resize(8);
    if (extension.size() > 4)
        extension.resize(4);
    std::string text = base + std::string(8 - base.size(), ' ') + extension;
    // The cuts above leave at most 8 + 4 characters, so the unsigned subtraction cannot wrap.
    // "Messung12.data" is shown as "messung1.dat" and one blank.
    text += std::string(13 - text.size(), ' ');
    for (char& c : text)
        c = kind == EntryKind::Directory ? Upper(c) : Lower(c);
    if (kind == EntryKind::Directory) {
        text += "<DIR>";
    } else {
        std::string digits = std::to_string(size);
        // A size of more than 8 digits is shown in full and makes the line longer; the test also
        // keeps 8 - digits.size() from wrapping.
        if (digits.size() < 8)
            digits.insert(0, 8 - digits.size(), ' ');
        text += digits;
    }
    return text;
}

std::vector<FileEntry> BuildFileList(const std::string& mask, int& error)
{
    error = 0;
    std::vector<FileEntry> directories, files;
    DIR* dir = ::opendir(".");
    if (dir == nullptr) {
        error = DosErrorNumber(errno, FileAccess::Read);
        return {};
    }
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == ".")
            continue;
        struct stat info {};
        // stat follows symbolic links: a link to a directory is listed as a directory, and a
        // dangling link is skipped.
        if (::stat(name.c_str(), &info) != 0)
            continue;
        // Names starting with a dot are the hidden ones here; ".." stays.
        if (name[0] == '.' && name != "..")
            continue;
        // The mask is typed in the program's code page, so it is matched
        // against the name as the list shows it.
        if (S_ISDIR(info.st_mode)) {
            // The mask is not applied to directories, so the user can still move through the tree
            // whatever the mask is.
            directories.push_back({EntryText(name, EntryKind::Directory, 0), EntryKind::Directory, 0, name});
        } else if (S_ISREG(info.st_mode) && MatchesMask(FileNameForDisplay(name), mask)) {
            const int32_t size = info.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(info.st_size);
            files.push_back({EntryText(name, EntryKind::File, size), EntryKind::File, size, name});
        }
    }
    ::closedir(dir);
    std::vector<FileEntry> list = std::move(directories);
    list.insert(list.end(), files.begin(), files.end());
    // The cut comes before the sort. Directories stand in front, so files are dropped first, and
    // which ones go depends on the order readdir delivered them, not on their names.
    if (list.size() > kMaxFileEntries) {
        list.resize(kMaxFileEntries);
        error = 220;
    }
    std::stable_sort(list.begin(), list.end(), [](const FileEntry& a, const FileEntry& b) {
        if (a.kind != b.kind)
            return a.kind < b.kind;
        return a.text < b.text;
    });
    return list;
}

bool ChangeDirectory(const std::string& directory)
{
    std::string path = directory;
    // "/home/x/" loses its slash, but "/" alone is kept, as it would become an empty path.
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (::chdir(DiskNameOf(path).c_str()) != 0) {
        MessageBox(ErrorText(DosErrorNumber(errno, FileAccess::Read)));
        return false;
    }
    DrawStatusLine(StatusLineText());
    return true;
}

namespace {

// Keeps the order of list, so that line n of the box belongs to list[n - 1].
std::vector<std::string> Texts(const std::vector<FileEntry>& list)
{
    std::vector<std::string> texts;
    texts.reserve(list.size());
    for (const FileEntry& e : list)
        texts.push_back(e.text);
    return texts;
}

} // namespace

void BrowseFiles(std::string& name, const std::string& mask, bool& cancelled)
{
    // Only a picked file clears this, so all other ways out leave name unchanged and report a
    // cancel.
    cancelled = true;
    // Each row takes the text height plus 4, and six rows are left free: a GetMaxY of 479 and a
    // height of 8 give 479 / 12 - 6 = 33.
    const int rows = std::max(1, GetMaxY() / (TextHeight("Hallo") + 4) - 6);
    int error = 0;
    std::vector<FileEntry> list = BuildFileList(mask, error);
    if (error != 0) {
        MessageBox(ErrorText(error));
        // With 220 the shortened list is still usable; after other errors there is nothing to
        // show.
        if (error != 220)
            return;
    }
    std::vector<std::string> texts = Texts(list);
    ListBox box;
    box.Open(&texts, 27, 22, rows, 1, 60, 50);
    for (;;) {
        const int chosen = box.Run();
        // Run counts from 1. An empty list also ends here, since no answer can be in range.
        if (chosen < 1 || chosen > static_cast<int>(list.size()))
            break;
        const FileEntry entry = list[static_cast<size_t>(chosen) - 1];
        if (entry.kind == EntryKind::File) {
            name = DisplayNameOf(entry.diskName);
            cancelled = false;
            break;
        }
        // The change is relative to the current directory, so ".." goes up. It stays in force even
        // if the user cancels later; if it fails, the same directory is listed again.
        if (::chdir(entry.diskName.c_str()) != 0)
            MessageBox(ErrorText(DosErrorNumber(errno, FileAccess::Read)));
        else
            DrawStatusLine(StatusLineText());
        list = BuildFileList(mask, error);
        if (error != 0) {
            MessageBox(ErrorText(error));
            if (error != 220)
                break;
        }
        texts = Texts(list);
        box.SetItems(texts, 27, 1);
    }
    box.Close();
}

void ChangeDrive()
{
    // No drive letters here: the root and the home directory.
    std::vector<std::string> places = {"/"};
    const char* home = std::getenv("HOME");
    // The null test must come first, because a std::string cannot be built from a null pointer. A
    // home of "/" would only repeat the first entry.
    if (home != nullptr && *home != '\0' && std::string(home) != "/")
        places.push_back(DisplayNameOf(home));
    std::vector<std::string> labels;
    // The prefix is ten characters long, so the place starts at position 11, the last argument of
    // RunList.
    for (const std::string& place : places)
        labels.push_back("Laufwerk: " + place);
    // The hotkey is the place's first character.
    const int chosen = RunList(labels, Place{55, 12}, 1, 11);
    if (chosen >= 1)
        ChangeDirectory(places[static_cast<size_t>(chosen - 1)]);
}

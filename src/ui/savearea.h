// Screen save areas: the pixels under a popup, cut into strips on the heap
// or in a temporary file, put back exactly when the popup closes; plus the
// (absent) expanded memory and the text that can be dragged with save-under.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

enum class SaveMedium : uint8_t { Heap = 0, Ems = 1, File = 2, None = 3 };

// Heap strips are at most this large, file strips at most kFileStripBytes.
constexpr unsigned kHeapStripBytes = 32768;
constexpr unsigned kEmsStripBytes = 16384 - 6;
constexpr unsigned kFileStripBytes = 8192;
// A heap strip is only taken while more than this stays free.
constexpr long kHeapReserve = 40959;

// One saved rectangle. Filled once by Save and emptied once by Restore;
// areas nest strictly (the last saved is the first restored).
class SaveArea {
public:
    SaveArea() = default;
    SaveArea(const SaveArea&) = delete;
    SaveArea& operator=(const SaveArea&) = delete;
    ~SaveArea(); // drops what is held without drawing (removes a file)

    // Saves the rectangle (corners in any order, clipped to the screen) on
    // the given medium; None chooses automatically (EMS, heap, file) and
    // ends the program with run-time error 101 when all fail. False when
    // the chosen medium failed (the area is then empty).
    bool Save(int x1, int y1, int x2, int y2, SaveMedium how = SaveMedium::None);
    // Puts the pixels back and frees the medium; the area is empty after.
    void Restore();
    // Forgets the pixels without drawing them.
    void Discard();
    SaveMedium Medium() const { return medium_; }
    bool Empty() const { return medium_ == SaveMedium::None; }

    // What the area holds, for tests: the strip sizes in bytes of the heap
    // medium (top strip first) and the file name of the file medium.
    std::vector<unsigned> StripSizes() const;
    const std::string& FileName() const { return fileName_; }

private:
    struct Strip {
        int x = 0, y = 0;
        unsigned size = 0;
        std::unique_ptr<uint8_t[]> image;
    };
    bool SaveHeap(int x1, int y1, int x2, int y2);
    bool SaveFile(int x1, int y1, int x2, int y2);
    void RestoreHeap();
    void RestoreFile();

    SaveMedium medium_ = SaveMedium::None;
    std::vector<Strip> strips_; // heap medium, top strip first
    std::string fileName_;      // file medium: the name on disk
};

// The heap the save areas may treat as free, in bytes; negative means as
// much as the system gives. Tests lower it to force the file medium.
extern long saveAreaHeapLimit;
void ResetSaveAreaHeapLimit();

// Expanded memory: there is no driver on this system; the interface stays
// so that the medium order is the program's.
struct EmsState {
    bool present = false;
    uint16_t totalPages = 0;
    uint16_t frameSegment = 0;
    uint8_t version = 0;
    uint8_t lastStatus = 0;
};
extern EmsState ems;
bool EmsDetect();
int EmsFreePages();

// A text dragged over the plot with the background saved under it (or a
// picture of the caller's, the legend, dragged the same way).
class MovableText {
public:
    MovableText() = default;
    MovableText(const MovableText&) = delete;
    MovableText& operator=(const MovableText&) = delete;

    // Saves the background and draws the text at the anchor x, y.
    void Create(int x, int y, const std::string& text, int hJustify, int vJustify, int colour);
    // The same for a picture that draw(x, y) paints within left, right, up
    // and down pixels of the anchor x, y.
    void Create(int x, int y, int left, int right, int up, int down, std::function<void(int, int)> draw);
    // Restores the old background, saves the new one and draws; the anchor
    // is kept so that the whole text stays on the screen.
    void MoveTo(int x, int y);
    // Interactive moving within the rectangle until confirmed (left button,
    // or Enter without a mouse); returns the anchor.
    void Drag(int xmin, int ymin, int xmax, int ymax, int& x, int& y);
    // Frees the background; the text stays drawn.
    void Free();

    int X() const { return x_; }
    int Y() const { return y_; }

private:
    void TakeBackground();
    void PutBackground();
    void DrawText() const;

    int x_ = 0, y_ = 0;
    int left_ = 0, right_ = 0, up_ = 0, down_ = 0;
    int colour_ = 15, hJustify_ = 0, vJustify_ = 0;
    std::string text_;
    std::function<void(int, int)> draw_;
    std::vector<uint8_t> background_;
    int backX_ = 0, backY_ = 0;
    bool held_ = false;
};

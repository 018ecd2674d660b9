// Save areas on the heap (strips of at most 32768 bytes) or in a temporary
// file, the medium order, the absent expanded memory, and MovableText.
#include "ui/savearea.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <thread>
#include <utility>

#include "platform/bios.h"
#include "platform/cp437.h"
#include "platform/graph.h"
#include "platform/keys.h"
#include "ui/input.h"
#include "ui/popup.h"

long saveAreaHeapLimit = -1;
EmsState ems;

void ResetSaveAreaHeapLimit() { saveAreaHeapLimit = -1; }

namespace {

// The heap the save areas hold at the moment (counted against the limit).
long heapInUse = 0;

// The comparison is strict and takes off what the areas already hold. With a limit of 20000 and
// nothing held, the heap medium is refused (20000 is not above 40959), while the 8192-byte file
// buffer still passes.
bool HeapBlockFree(long bytes)
{
    if (saveAreaHeapLimit < 0)
        return true;
    return saveAreaHeapLimit - heapInUse > bytes;
}

// Rows per strip: as many as the medium takes, shrinking by the medium's rule.
int StripRows(int x1, int y1, int x2, int rows, unsigned limit, bool halve)
{
    // Starts with all rows in one strip and shrinks until the image fits: 100 rows go 100, 80, 64,
    // 51 by the four-fifths rule, or 100, 50, 25, 12 when halving. Integer division takes 1 to 0,
    // so the loop ends, and 0 means that not even a single row fits.
    int e = rows;
    for (;;) {
        if (e < 1)
            return 0;
        const unsigned size = ImageSize(x1, y1, x2, y1 + e - 1);
        if (size != 0 && size <= limit)
            return e;
        e = halve ? e / 2 : (4 * e) / 5;
    }
}

// Low byte first whatever the host's order, and only the low 16 bits are kept: 640 is stored as
// 0x80, 0x02. GetLE16 reverses it.
void PutLE16(uint8_t* p, unsigned v)
{
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

unsigned GetLE16(const uint8_t* p) { return static_cast<unsigned>(p[0]) | (static_cast<unsigned>(p[1]) << 8); }

std::string TempDirectory()
{
    // TMP is asked first, then TEMP, then /tmp; a variable that is set but empty counts as not
    // set. The name is therefore never empty when its last character is looked at below.
    const char* tmp = std::getenv("TMP");
    std::string dir = tmp != nullptr ? tmp : "";
    if (dir.empty()) {
        const char* temp = std::getenv("TEMP");
        dir = temp != nullptr ? temp : "";
    }
    if (dir.empty())
        dir = "/tmp";
    if (dir.back() != '/')
        dir += '/';
    return dir;
}

} // namespace

SaveArea::~SaveArea() { Discard(); }

bool SaveArea::Save(int x1, int y1, int x2, int y2, SaveMedium how)
{
    // An area still held is dropped first; otherwise its temporary file would stay on disk and its
    // strips would stay counted in heapInUse.
    Discard();
    // The corners are put in order before clipping, so that x1 > x2 or y1 > y2 afterwards can only
    // mean a rectangle wholly off the screen. That case returns false for every medium, None
    // included, and does not end the program.
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, GetMaxX());
    y2 = std::min(y2, GetMaxY());
    if (x1 > x2 || y1 > y2)
        return false;
    switch (how) {
    case SaveMedium::Heap: return SaveHeap(x1, y1, x2, y2);
    case SaveMedium::File: return SaveFile(x1, y1, x2, y2);
    case SaveMedium::Ems: return false; // no driver
    case SaveMedium::None: break;
    }
    // The file is tried only after the heap has failed, and SaveHeap has by then taken its partial
    // strips out of the count again.
    if (SaveHeap(x1, y1, x2, y2) || SaveFile(x1, y1, x2, y2))
        return true;
    SaveAreaFailure();
}

bool SaveArea::SaveHeap(int x1, int y1, int x2, int y2)
{
    const int e = StripRows(x1, y1, x2, y2 - y1 + 1, kHeapStripBytes, false);
    if (e == 0)
        return false;
    std::vector<Strip> strips;
    // From the bottom row up; the top strip may be shorter.
    for (int bottom = y2; bottom >= y1; bottom -= e) {
        // With y1 = 0, y2 = 99 and e = 40 the strips cover rows 60 to 99, 20 to 59 and 0 to 19.
        const int top = std::max(y1, bottom - e + 1);
        Strip s;
        s.x = x1;
        s.y = top;
        s.size = ImageSize(x1, top, x2, bottom);
        // Asked again before each strip, since every strip taken raises heapInUse. The reserve is
        // larger than the largest strip, so the strip itself fits within the limit too.
        if (!HeapBlockFree(kHeapReserve))
            break;
        s.image.reset(new (std::nothrow) uint8_t[s.size]);
        if (!s.image)
            break;
        heapInUse += static_cast<long>(s.size) + 14;
        GetImage(x1, top, x2, bottom, s.image.get());
        strips.push_back(std::move(s));
        // Only the strip that reaches y1 completes the save. Until then the strips stay local, so
        // a failure halfway leaves the members untouched.
        if (top == y1) {
            std::reverse(strips.begin(), strips.end());
            strips_ = std::move(strips);
            medium_ = SaveMedium::Heap;
            return true;
        }
    }
    // The strips free their memory by themselves, but the count must be lowered by hand, with the
    // same 14 bytes per strip that were added.
    for (const Strip& s : strips)
        heapInUse -= static_cast<long>(s.size) + 14;
    return false;
}

bool SaveArea::SaveFile(int x1, int y1, int x2, int y2)
{
    const std::string dir = TempDirectory();
    std::mt19937 random(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::FILE* f = nullptr;
    std::string name;
    // Created exclusively: an existing file of that name is never touched.
    for (int attempt = 0; attempt < 10 && f == nullptr; ++attempt) {
        std::string base;
        for (int i = 0; i < 8; ++i)
            base += static_cast<char>('A' + random() % 26);
        name = dir + base + ".###";
        f = std::fopen(name.c_str(), "wbx");
    }
    if (f == nullptr)
        return false;
    const int e = StripRows(x1, y1, x2, y2 - y1 + 1, kFileStripBytes, true);
    std::unique_ptr<uint8_t[]> buffer;
    // One buffer serves all strips in turn. Without it, or when not even one row fits, ok starts
    // false and the file just created is removed below.
    if (e > 0 && HeapBlockFree(kFileStripBytes))
        buffer.reset(new (std::nothrow) uint8_t[kFileStripBytes]);
    bool ok = buffer != nullptr;
    for (int top = y1; ok && top <= y2; top += e) {
        const int bottom = std::min(y2, top + e - 1);
        const unsigned size = ImageSize(x1, top, x2, bottom);
        GetImage(x1, top, x2, bottom, buffer.get());
        // Each record is x, top row and image size, 16 bits each, followed by the image;
        // RestoreFile reads the same layout.
        uint8_t header[6];
        PutLE16(header, static_cast<unsigned>(x1));
        PutLE16(header + 2, static_cast<unsigned>(top));
        PutLE16(header + 4, size);
        ok = std::fwrite(header, 1, 6, f) == 6 && std::fwrite(buffer.get(), 1, size, f) == size;
    }
    // Buffered bytes may reach the disk only on closing, so a failure here counts as a failed
    // write.
    if (std::fclose(f) != 0)
        ok = false;
    if (!ok) {
        std::remove(name.c_str());
        return false;
    }
    fileName_ = name;
    medium_ = SaveMedium::File;
    return true;
}

void SaveArea::Restore()
{
    switch (medium_) {
    case SaveMedium::Heap: RestoreHeap(); break;
    case SaveMedium::File: RestoreFile(); break;
    default: break;
    }
    // Runs even when the file could not be read back, so the area ends empty and its file is
    // removed.
    Discard();
}

void SaveArea::RestoreHeap()
{
    for (const Strip& s : strips_)
        PutImage(s.x, s.y, s.image.get(), CopyPut);
}

void SaveArea::RestoreFile()
{
    std::FILE* f = std::fopen(fileName_.c_str(), "rb");
    if (f == nullptr)
        return;
    std::unique_ptr<uint8_t[]> buffer;
    if (HeapBlockFree(kFileStripBytes))
        buffer.reset(new (std::nothrow) uint8_t[kFileStripBytes]);
    uint8_t header[6];
    while (buffer && std::fread(header, 1, 6, f) == 6) {
        const int x = static_cast<int>(GetLE16(header));
        const int y = static_cast<int>(GetLE16(header + 2));
        const unsigned size = GetLE16(header + 4);
        // The lower bound makes sure the size words read below were filled from this record, the
        // upper one keeps the read within the buffer.
        if (size < 6 || size > kFileStripBytes || std::fread(buffer.get(), 1, size, f) != size)
            break;
        // The image must be as large as its own header says.
        const unsigned w = GetLE16(buffer.get()) + 1;
        // Both dimensions are stored less one: a stored 99 means 100 pixels.
        const unsigned h = GetLE16(buffer.get() + 2) + 1;
        if (ImageSize(x, y, x + static_cast<int>(w) - 1, y + static_cast<int>(h) - 1) != size)
            break;
        PutImage(x, y, buffer.get(), CopyPut);
    }
    std::fclose(f);
}

// May be called repeatedly: an empty area has no strips and no file name, so nothing is subtracted
// or removed twice.
void SaveArea::Discard()
{
    for (const Strip& s : strips_)
        heapInUse -= static_cast<long>(s.size) + 14;
    strips_.clear();
    if (!fileName_.empty())
        std::remove(fileName_.c_str());
    fileName_.clear();
    medium_ = SaveMedium::None;
}

std::vector<unsigned> SaveArea::StripSizes() const
{
    std::vector<unsigned> sizes;
    for (const Strip& s : strips_)
        sizes.push_back(s.size);
    return sizes;
}

bool EmsDetect()
{
    ems = EmsState{};
    return false;
}

int EmsFreePages() { return 0; }

// ---- MovableText ----------------------------------------------------------

void MovableText::Create(int x, int y, const std::string& text, int hJustify, int vJustify, int colour)
{
    Free();
    text_ = text;
    hJustify_ = hJustify;
    vJustify_ = vJustify;
    colour_ = colour;
    draw_ = nullptr;
    // The font must be the one DrawText sets, or the measured extents would not match the text
    // drawn.
    SetTextStyle(DefaultFont, HorizDir, 1);
    const int w = TextWidth(text);
    const int h = TextHeight(text);
    // Splits the size around the anchor: a centred text 81 wide gives 40 left and 41 right, and
    // the margins below make that 41 and 43.
    left_ = hJustify == 1 ? w / 2 : (hJustify == 2 ? w : 0);
    right_ = w - left_;
    up_ = vJustify == 1 ? h / 2 : (vJustify == 2 ? 0 : h);
    down_ = h - up_;
    left_ += 1;
    right_ += 2;
    up_ += 1;
    x_ = x;
    y_ = y;
    // The background has to be taken before drawing, or the text itself would be saved with it.
    TakeBackground();
    DrawText();
}

void MovableText::Create(int x, int y, int left, int right, int up, int down, std::function<void(int, int)> draw)
{
    Free();
    text_.clear();
    draw_ = std::move(draw);
    left_ = std::max(0, left);
    right_ = std::max(0, right);
    up_ = std::max(0, up);
    down_ = std::max(0, down);
    x_ = x;
    y_ = y;
    TakeBackground();
    DrawText();
}

void MovableText::TakeBackground()
{
    int x1 = std::max(0, x_ - left_);
    int y1 = std::max(0, y_ - up_);
    int x2 = std::min(GetMaxX(), x_ + right_);
    int y2 = std::min(GetMaxY(), y_ + down_);
    held_ = false;
    if (x1 > x2 || y1 > y2)
        return;
    const unsigned size = ImageSize(x1, y1, x2, y2);
    if (size == 0)
        return;
    background_.assign(size, 0);
    GetImage(x1, y1, x2, y2, background_.data());
    // The clipped corner is kept, which differs from x_ - left_ at the screen edge.
    backX_ = x1;
    backY_ = y1;
    held_ = true;
}

void MovableText::PutBackground()
{
    if (held_)
        PutImage(backX_, backY_, background_.data(), CopyPut);
}

void MovableText::DrawText() const
{
    if (draw_) {
        draw_(x_, y_);
        return;
    }
    SetColor(colour_);
    SetTextStyle(DefaultFont, HorizDir, 1);
    SetTextJustify(hJustify_, vJustify_);
    OutTextXY(x_, y_, text_);
    SetTextJustify(LeftText, BottomText);
}

void MovableText::MoveTo(int x, int y)
{
    // With left_ 41, right_ 43 and a last column of 639, x stays within 41 to 596. Should the text
    // be wider than the screen, the left bound wins.
    x = std::max(left_, std::min(x, GetMaxX() - right_));
    y = std::max(up_, std::min(y, GetMaxY() - down_));
    // The mouse loop in Drag calls this on every pass; an anchor that has not moved is not
    // redrawn.
    if (x == x_ && y == y_)
        return;
    // The old pixels go back before TakeBackground overwrites them, and before the new background
    // is read, which may overlap the old text.
    PutBackground();
    x_ = x;
    y_ = y;
    TakeBackground();
    DrawText();
}

void MovableText::Drag(int xmin, int ymin, int xmax, int ymax, int& x, int& y)
{
    ClearInput();
    if (MousePresent()) {
        MouseSetRange(xmin, ymin, xmax, ymax);
        // Starts the pointer at the anchor, so that the text does not jump on the first pass.
        MouseSetPosition(x_, y_);
        for (;;) {
            int mx = 0, my = 0;
            MouseGetPosition(mx, my);
            MoveTo(mx, my);
            if (PollMouse() == Key::MouseLeft)
                break;
            // Keys wait in the buffer meanwhile; only the mouse moves the text.
            ScriptIdle();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    } else {
        // From 4 pixels, c doubles the step (8, 16, 32, 64, then 100) and f halves it (2, then 1).
        int step = 4;
        for (;;) {
            const KeyCode key = ReadInput();
            int nx = x_, ny = y_;
            if (key == 'c')
                step = std::min(100, step * 2);
            else if (key == 'f')
                step = std::max(1, step / 2);
            else if (key == Key::Left)
                nx -= step;
            else if (key == Key::Right)
                nx += step;
            else if (key == Key::Up)
                ny -= step;
            else if (key == Key::Down)
                ny += step;
            else if (key == Key::Enter)
                break;
            // The caller's rectangle is applied first and MoveTo's screen limits after it, so the
            // screen wins where they disagree.
            nx = std::max(xmin, std::min(nx, xmax));
            ny = std::max(ymin, std::min(ny, ymax));
            MoveTo(nx, ny);
        }
    }
    // Taken from the members, since MoveTo may have held the anchor back from the position asked
    // for.
    x = x_;
    y = y_;
}

void MovableText::Free()
{
    background_.clear();
    // With held_ cleared, a later PutBackground draws nothing.
    held_ = false;
}

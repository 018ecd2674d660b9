// The printer device: the paged bitmap, the thick-line rasteriser, stroke
// texts in whole dots, and the conversion into PCL or PCX.
#include "devices/printer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "data/filewrite.h"
#include "model/config.h"
#include "platform/cp437.h"
#include "platform/pcx.h"
#include "plot/screen.h"

namespace {

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int Round(double v) { return static_cast<int>(std::lround(v)); }

} // namespace

int PrinterRowBytes(int widthDots)
{
    // 2480 dots fill 310 bytes; 2481 dots need 311, which becomes 312.
    int r = (widthDots + 7) / 8;
    if (r % 2 != 0)
        ++r;
    return r;
}

PrinterDevice::~PrinterDevice()
{
    // Closes without writing the window back, so only Close() saves the rows drawn last.
    if (file_ != nullptr)
        std::fclose(file_);
}

void PrinterDevice::Open(const std::string& diskName, float widthDots, float heightDots, const std::string& fontPath,
                         int maxWindowRows)
{
    // Also the result for a page less than one dot wide or high, which returns below before a file
    // is created.
    result_ = DeviceResult::NoMemory;
    fontDirectory_ = StrokeFontDirectory(fontPath);
    font_ = IntStrokeFont{};
    width_ = Round(widthDots);
    height_ = Round(heightDots);
    if (width_ < 1 || height_ < 1)
        return;
    rowBytes_ = PrinterRowBytes(width_);
    // At least one row and never more than the page, so that PageTo() can always fit the window
    // between the first and the last row.
    windowRows_ = std::min(std::max(maxWindowRows, 1), height_);
    window_.assign(static_cast<size_t>(windowRows_) * rowBytes_, 0);
    first_ = 0;
    pages_ = 0;
    failed_ = false;
    // Opened for reading as well, because PageTo() fetches rows written earlier.
    file_ = std::fopen(diskName.c_str(), "w+b");
    if (file_ == nullptr) {
        result_ = DeviceResult::CannotCreate;
        return;
    }
    // The file gets its full size in white rows at once, with the empty window's first row as the
    // source, so that a later read finds a whole window anywhere on the page. A failed write sets
    // only failed_; the result is still Ok, and Close() reports the failure.
    for (int row = 0; row < height_ && !failed_; ++row)
        if (std::fwrite(window_.data(), 1, static_cast<size_t>(rowBytes_), file_) != static_cast<size_t>(rowBytes_))
            failed_ = true;
    result_ = DeviceResult::Ok;
    colour_ = 1;
    cx_ = cy_ = 0;
    thickness_ = 2;
    missingFont_ = missingCode_ = 0;
    const int fontResult = LoadFont(font_, fontDirectory_, 1, 0, 0);
    if (fontResult != 0) {
        // A bitmap that will never be drawn is not left behind.
        std::fclose(file_);
        file_ = nullptr;
        std::remove(diskName.c_str());
        result_ = FontLoadResult(fontResult);
    }
}

bool PrinterDevice::Close()
{
    if (file_ == nullptr)
        return !failed_;
    // A negative row writes the window back without loading another.
    PageTo(-1);
    // Buffered bytes may reach the disk only here, so this failure counts as a write error too.
    if (std::fclose(file_) != 0)
        failed_ = true;
    file_ = nullptr;
    window_.clear();
    return !failed_;
}

// Writes the window back; with row >= 0 reads the window centred on row.
void PrinterDevice::PageTo(int row)
{
    const size_t bytes = static_cast<size_t>(windowRows_) * rowBytes_;
    // After the first failure nothing more is written, and failed_ stays set until the next
    // Open().
    if (!failed_) {
        if (std::fseek(file_, static_cast<long>(first_) * rowBytes_, SEEK_SET) != 0 ||
            std::fwrite(window_.data(), 1, bytes, file_) != bytes)
            failed_ = true;
    }
    if (row < 0)
        return;
    ++pages_;
    // A window of 1025 rows asked for row 2000 covers 1488 to 2512. Near the lower edge it is
    // pushed up: on a page of 3508 rows, row 3400 gives first_ 2483, and the window ends on row
    // 3507.
    const int n = windowRows_ - 1;
    first_ = row - n / 2;
    if (first_ + n > height_ - 1)
        first_ = height_ - 1 - n;
    if (first_ < 0)
        first_ = 0;
    // Cleared first, so that a read that fails does not leave the old rows at the new place.
    std::fill(window_.begin(), window_.end(), 0);
    // The seek is also what C requires between writing and reading the same stream.
    if (std::fseek(file_, static_cast<long>(first_) * rowBytes_, SEEK_SET) != 0 ||
        std::fread(window_.data(), 1, bytes, file_) != bytes)
        failed_ = true;
}

void PrinterDevice::SetPixel(int x, int y, int colour)
{
    // Clips every dot to the page, so callers may pass points outside it; after Close() dots are
    // ignored, as the window is gone.
    if (x < 0 || x >= width_ || y < 0 || y >= height_ || file_ == nullptr)
        return;
    if (y < first_ || y >= first_ + windowRows_)
        PageTo(y);
    // The leftmost dot is the highest bit: x = 10 is bit 0x20 of byte 1.
    uint8_t& byte = window_[static_cast<size_t>(y - first_) * rowBytes_ + x / 8];
    const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
    if (colour != 0)
        byte |= bit;
    else
        byte &= static_cast<uint8_t>(~bit);
}

void PrinterDevice::FillSpan(int y, int xFrom, int xTo)
{
    for (int x = xFrom; x <= xTo; ++x)
        SetPixel(x, y, colour_);
}

void PrinterDevice::LineDots(int x1, int y1, int x2, int y2)
{
    const int t = thickness_;
    // Dots before and after the middle one: a thickness of 2 gives 1 and 0, a thickness of 5 gives
    // 2 and 2.
    const int l = t / 2, m = t - l - 1;
    // The ends are set on their own, so a line shows even with thickness 0, where the spans below
    // are empty.
    SetPixel(x1, y1, colour_);
    SetPixel(x2, y2, colour_);
    const int minX = std::min(x1, x2), maxX = std::max(x1, x2);
    const int minY = std::min(y1, y2), maxY = std::max(y1, y2);
    // Upright and level lines are filled as a box, lengthened at the ends by the same l and m. A
    // single point also ends here, which keeps the divisions below from a zero divisor.
    if (y1 == y2 || x1 == x2) {
        for (int y = std::max(minY - l, 0); y <= std::min(maxY + m, height_ - 1); ++y)
            FillSpan(y, std::max(minX - l, 0), std::min(maxX + m, width_ - 1));
        return;
    }
    const double dx = x2 - x1, dy = y2 - y1;
    const int64_t len = Round(std::sqrt(dx * dx + dy * dy));
    if (std::abs(x2 - x1) < std::abs(y2 - y1)) {
        // The width of the line measured along a row, which grows with the slant: from (0, 0) to
        // (30, 40) with thickness 4 it is 50 * 4 / 40 = 5 dots, xc - 2 to xc + 2. The 64-bit
        // length keeps the product from overflowing.
        const int o = static_cast<int>(len * t / std::abs(y2 - y1));
        const int r = o / 2;
        // Puts the upper end first, so the rows run downwards and the window moves one way along
        // the line.
        if (y1 > y2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        for (int y = std::max(y1 - l, 0); y <= std::min(y2 + m, height_ - 1); ++y) {
            const int xc = x1 + Round(static_cast<double>(y - y1) * (x2 - x1) / (y2 - y1));
            // Beyond the ends xc runs on along the slope; the limits from minX and maxX cut the
            // ends to the line's own box.
            FillSpan(y, std::max({xc - r, minX - l, 0}), std::min({xc + o - r - 1, maxX + m, width_ - 1}));
        }
    } else {
        // The same with the axes exchanged, for flat lines and those at exactly 45 degrees: the
        // thickness is measured along a column.
        const int o = static_cast<int>(len * t / std::abs(x2 - x1));
        const int r = o / 2;
        if (x1 > x2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        for (int x = std::max(x1 - l, 0); x <= std::min(x2 + m, width_ - 1); ++x) {
            const int yc = y1 + Round(static_cast<double>(x - x1) * (y2 - y1) / (x2 - x1));
            for (int y = std::max({yc - r, minY - l, 0}); y <= std::min({yc + o - r - 1, maxY + m, height_ - 1}); ++y)
                SetPixel(x, y, colour_);
        }
    }
}

void PrinterDevice::Line(float x1, float y1, float x2, float y2)
{
    const int ax = Round(x1), ay = Round(y1), bx = Round(x2), by = Round(y2);
    LineDots(ax, ay, bx, by);
    cx_ = bx;
    cy_ = by;
}

void PrinterDevice::Rectangle(float x1, float y1, float x2, float y2)
{
    Line(x1, y1, x1, y2);
    Line(x1, y2, x2, y2);
    Line(x2, y2, x2, y1);
    Line(x2, y1, x1, y1);
}

void PrinterDevice::PutPixel(float x, float y, int colour)
{
    cx_ = Round(x);
    cy_ = Round(y);
    // Uses the colour passed in, not colour_ as the lines do; 0 clears the dots.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            SetPixel(cx_ + dx, cy_ + dy, colour);
}

void PrinterDevice::SetTextStyle(int font, int direction, float size)
{
    // A font that cannot be loaded leaves the texts in font 1 at the chosen
    // size (loaded when the bitmap was opened); the output command names
    // the missing font afterwards.
    const int result = LoadFont(font_, fontDirectory_, font, direction, static_cast<int>(size));
    if (result == 0)
        return;
    // A later failure replaces an earlier one, while a later success leaves it standing.
    missingFont_ = font;
    missingCode_ = result;
    LoadFont(font_, fontDirectory_, 1, direction, static_cast<int>(size));
}

void PrinterDevice::SetTextJustify(int horizontal, int vertical)
{
    PlotDevice::SetTextJustify(horizontal, vertical);
    // The stroke font keeps its own justification, so both must be told.
    SetStrokeJustify(font_, horizontal, vertical);
}

float PrinterDevice::TextWidth(const std::string& text) { return static_cast<float>(StrokeTextWidth(font_, text)); }

float PrinterDevice::TextHeight(const std::string& text) { return static_cast<float>(StrokeTextHeight(font_, text)); }

void PrinterDevice::OutTextXY(float x, float y, const std::string& text)
{
    // Text is drawn with the font's pen width; the line thickness is put back afterwards.
    const int saved = thickness_;
    thickness_ = StrokePenWidthInt(font_);
    OutStrokeText(
        font_, x, y, text,
        [this](int px, int py) {
            // A pen move only sets the current point, from which the next stroke starts.
            cx_ = px;
            cy_ = py;
        },
        [this](int px, int py) {
            LineDots(cx_, cy_, px, py);
            cx_ = px;
            cy_ = py;
        });
    thickness_ = saved;
}

int ConvertBitmap(const std::string& diskName, int rowBytes, int type)
{
    // A row length of 0 means that no bitmap was written, and it would be a zero divisor below.
    if (rowBytes == 0)
        return 0;
    namespace fs = std::filesystem;
    std::error_code error;
    const uintmax_t size = fs::file_size(diskName, error);
    // A size that is not a whole number of rows cannot be split into lines.
    if (error || size == 0 || size % static_cast<uintmax_t>(rowBytes) != 0)
        return 1;
    const uintmax_t rows = size / static_cast<uintmax_t>(rowBytes);
    // The converted stream is written beside the bitmap (beside a link's
    // target) into a new file of its own, which then takes the bitmap's
    // name and permissions.
    const std::string target = ReplacedTarget(diskName);
    struct stat bitmap {};
    if (::stat(target.c_str(), &bitmap) != 0)
        return 1;
    std::FILE* in = std::fopen(target.c_str(), "rb");
    if (in == nullptr)
        return 1;
    std::string temporary;
    const int fd = CreateTemporaryBeside(target, temporary);
    std::FILE* out = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (out == nullptr) {
        // When only fdopen failed, the descriptor and the new file still have to be removed here.
        if (fd >= 0) {
            ::close(fd);
            ::unlink(temporary.c_str());
            ForgetTemporary(temporary);
        }
        std::fclose(in);
        return 1;
    }
    ::fchmod(fd, bitmap.st_mode & 07777);
    bool ok = true;
    // After the first failed write the rest is skipped, and ok stays false so that the bitmap is
    // not replaced.
    auto put = [&](const std::string& bytes) {
        if (ok && std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())
            ok = false;
    };
    std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
    std::string code;
    const std::string esc(1, '\x1b');
    if (type == 2) {
        const std::vector<uint8_t> header = PcxHeader(rowBytes, static_cast<int>(rows));
        put(std::string(header.begin(), header.end()));
    } else {
        put(esc + "E" + esc + "*t300R" + esc + "*r1A");
    }
    // The count tells the printer how many raw bytes follow, so it must equal the row's length.
    const std::string prefix = esc + "*b" + std::to_string(rowBytes) + "W";
    for (uintmax_t r = 0; r < rows && ok; ++r) {
        if (std::fread(row.data(), 1, row.size(), in) != row.size()) {
            ok = false;
            break;
        }
        code.clear();
        // A set bit is black in the bitmap and goes to PCL as it is; PCX rows are inverted, so
        // white 0x00 is encoded from 0xFF.
        if (type == 2) {
            for (uint8_t& b : row)
                b = static_cast<uint8_t>(~b);
            PcxEncodeRow(row.data(), rowBytes, code);
        } else {
            code = prefix;
            code.append(reinterpret_cast<const char*>(row.data()), row.size());
        }
        put(code);
    }
    // Ends the raster graphics and resets the printer, so the next job does not inherit this one's
    // state.
    if (type != 2)
        put(esc + "*rB" + esc + "E");
    std::fclose(in);
    // Checked before the rename, because the last buffered bytes are written here and a cut-off
    // stream must not take the bitmap's place.
    if (std::fclose(out) != 0)
        ok = false;
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0)
        ok = false;
    if (!ok)
        ::unlink(temporary.c_str());
    ForgetTemporary(temporary);
    return ok ? 0 : 101;
}

DeviceResult RenderPrinterBitmap(const std::string& diskName, int& rowBytes, bool& writeFailed, RunOutcome* fonts)
{
    const int font = config.printerFont;
    // Points to dots at 300 dpi, reduced by 0.72: a size of 12 gives 50 * 0.72 = 36 dots.
    const int size = Round(std::abs(config.printerTextSize) * 300.0 / 72.0 * 0.72);
    PrinterDevice device;
    // Millimetres to dots: 210 mm is 2480.3, which Open() rounds to 2480.
    device.Open(diskName, static_cast<float>(config.printerWidth / 25.4 * 300.0),
                static_cast<float>(config.printerHeight / 25.4 * 300.0), ToUtf8(screenSettings.driverPath.Str()));
    // Set before the early return, so the caller finds defined values when no bitmap was made.
    writeFailed = false;
    rowBytes = 0;
    const DeviceResult result = device.Result();
    if (result != DeviceResult::Ok)
        return result;
    rowBytes = device.RowLength();
    Compose(device, CurrentScene(), font, static_cast<float>(size));
    // Read after Compose(), since a missing font is noticed only when a text style is chosen.
    if (fonts != nullptr) {
        fonts->missingFont = device.MissingFont();
        fonts->missingFontCode = device.MissingFontCode();
    }
    // Closed here and not left to the destructor, which would neither write the last window nor
    // report a failure.
    writeFailed = !device.Close();
    return result;
}

RunOutcome PrinterOutputRun(const OutputTarget& target)
{
    RunOutcome outcome;
    int rowBytes = 0;
    outcome.result = RenderPrinterBitmap(target.disk, rowBytes, outcome.writeFailed, &outcome);
    // Only a completely written bitmap is converted.
    if (outcome.result != DeviceResult::Ok || outcome.writeFailed)
        return outcome;
    outcome.conversion = ConvertBitmap(target.disk, rowBytes, config.printerType);
    return outcome;
}

// The info screen and the title screen.
#include "core/infoscreen.h"

#include <algorithm>
#include <fstream>

#include "core/logo.h"
#include "core/startup.h"
#include "platform/cp437.h"
#include "platform/graph.h"
#include "platform/pcx.h"
#include "ui/dialog.h"
#include "ui/input.h"
#include "ui/popup.h"
#include "ui/savearea.h"
#include "ui/style.h"

namespace {

// Gathers machine and program state into text lines for a list box, and shows a PCX picture in a
// framed box over the current screen. InfoScreen passes InfoLines to RunList and goes on to
// TitleScreen when the last line is chosen; TitleScreen hands the built-in picture to ShowTitle,
// which reads its size from the PCX header and gets its frame from TitleBox.
uint16_t Le16(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// What the system itself still offers: MemAvailable of /proc/meminfo.
long AvailableMemory()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    long value = 0;
    std::string unit;
    // Rows are a name, a number and perhaps a unit; getline drops the unit so the next key starts
    // on a new row. The figure is in kB: 2048 returns 2097152 bytes.
    while (meminfo >> key >> value) {
        std::getline(meminfo, unit);
        if (key == "MemAvailable:")
            return value * 1024;
    }
    return 0;
}

} // namespace

std::string OverlayStatusText(int status)
{
    switch (status) {
    case 0: return "EMS-Speicher wird genutzt";
    case -1: return "Allgemeiner Overlay-Fehler";
    case -2: return "Overlay-Datei nicht gefunden";
    case -3: return Cp437("Kein Platz fuer größeren Overlay-Puffer");
    case -4: return "I/O-Fehler beim Zugriff auf Overlay";
    case -5: return "EMS-Treiber nicht installiert";
    case -6: return "Kein Platz im EMS-Speicher";
    default: return "EMS-Speicher wird nicht genutzt";
    }
}

long LargestFreeBlock()
{
    // A 64-bit process has no fixed largest block: what the system can
    // still give is the honest figure.
    const long available = AvailableMemory();
    return available > 0 ? available : 0;
}

std::vector<std::string> InfoLines()
{
    static const char* const kProcessors[] = {"8086", "80286", "≥80386"};
    static const char* const kCoprocessors[] = {"8087", "80287", "≥80387"};
    const int processor = ProcessorClass();
    const int coprocessor = CoprocessorClass();
    std::vector<std::string> lines = {
        Cp437(std::string("Prozessor: ") + kProcessors[std::clamp(processor, 0, 2)]),
        Cp437(std::string("Coprozessor: ") + (coprocessor < 0 ? "----" : kCoprocessors[std::clamp(coprocessor, 0, 2)])),
        std::to_string(LargestFreeBlock() / 1024) + Cp437(" kB für Daten!"),
        GraphicsActive() ? GetModeName(GetGraphMode()) : std::string(),
        OverlayStatusText(startup.overlayStatus),
        "Interner Datentyp: Single",
        Cp437("Kurvo 3.31 für Linux"),
        Cp437("Enter: Logo zeigen"),
    };
    // Cut after the conversion to code page 437, where a character is one byte, so 40 bytes are 40
    // characters.
    for (std::string& line : lines)
        if (line.size() > 40)
            line.resize(40);
    return lines;
}

void InfoScreen()
{
    // The box opens on its last line, which shows the logo.
    const std::vector<std::string> lines = InfoLines();
    const int logo = static_cast<int>(lines.size());
    if (RunList(lines, Place{5, 7}, logo) == logo)
        TitleScreen();
}

void TitleBox(int w, int h, int maxX, int maxY, int& x0, int& y0, int& left, int& top, int& right, int& bottom)
{
    // With w = 319, h = 170 on 639 x 479: x0 = 160, y0 = 154, and the frame runs from 107, 115 to
    // 532, 363. Only the frame is clamped; x0 and y0 go negative for a picture larger than the
    // screen.
    x0 = (maxX - w) / 2;
    y0 = (maxY - h) / 2;
    left = std::clamp(x0 - maxX / 12, 0, maxX);
    top = std::clamp(y0 - maxY / 12, 0, maxY);
    right = std::clamp(x0 + w + maxX / 12, 0, maxX);
    bottom = std::clamp(y0 + h + maxY / 12, 0, maxY);
}

void ShowTitle(const std::vector<uint8_t>& picture)
{
    // Le16 checks no bounds, so anything shorter than the PCX header must leave here.
    if (picture.size() < 128)
        return;
    // The size as the header gives it: maximum minus minimum coordinate.
    const int w = Le16(picture, 8) - Le16(picture, 4);
    const int h = Le16(picture, 10) - Le16(picture, 6);
    int x0, y0, left, top, right, bottom;
    TitleBox(w, h, GetMaxX(), GetMaxY(), x0, y0, left, top, right, bottom);
    PushKeyLine(Cp437("Drücke irgend eine Taste ..."));
    SaveArea area;
    // Must come before the box is drawn over the same rectangle, or Restore would bring back the
    // box.
    if (!area.Save(left, top, right, bottom))
        SaveAreaFailure();
    DrawPopupBox(left, top, right, bottom);
    DrawPcxPicture(picture, x0, y0, UiColour(ColPopupText));
    // Drops keys already waiting, which would otherwise close the picture at once.
    ClearInput();
    ReadInput();
    area.Restore();
    PopKeyLine();
}

void TitleScreen() { ShowTitle(TitlePicture()); }

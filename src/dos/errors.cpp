// German texts of the error numbers and the floating-point error capture
// that formula and fit batches run under.
#include "dos/errors.h"

#include <array>
#include <cfenv>

#include "platform/cp437.h"

namespace {

struct ErrorEntry {
    int number;
    const char* text;   // UTF-8 source text, converted on lookup
};

// 1..18 DOS function codes, 100..106 file errors, 150..162 device errors,
// 200..216 run-time errors, 220 and 221 the program's own.
constexpr std::array<ErrorEntry, 49> kErrorTexts{{
    {1, "Ungültiger DOS-Funktionscode"},
    {2, "Datei nicht gefunden"},
    {3, "Pfad nicht gefunden"},
    {4, "Zu viele Dateien geöffnet"},
    {5, "Zugriff auf Datei verweigert"},
    {6, "Ungültiges Datei-Handle"},
    {12, "Ungültiger Zugriffscode"},
    {15, "Ungültiges Laufwerk"},
    {16, "Aktuelles Verzeichnis kann nicht gelöscht werden"},
    {17, "Umbenennen über Laufwerke hinweg nicht erlaubt"},
    {18, "Keine weiteren Dateien"},
    {100, "Lesefehler von Diskette/Platte"},
    {101, "Schreibfehler auf Diskette/Platte"},
    {102, "Dateivariable ist keiner Datei zugeordnet"},
    {103, "Datei nicht geöffnet"},
    {104, "Datei nicht für Eingabe geöffnet"},
    {105, "Datei nicht für Ausgabe geöffnet"},
    {106, "Ungültiges numerisches Format"},
    {150, "Diskette ist schreibgeschützt"},
    {151, "Peripheriegerät nicht bekannt/nicht angeschlossen"},
    {152, "Laufwerk nicht bereit"},
    {154, "CRC-Fehler in Daten"},
    {156, "Seek-Fehler auf Diskette/Platte"},
    {157, "Unbekanntes Sektorformat"},
    {158, "Sektor nicht gefunden"},
    {159, "Drucker hat kein Papier"},
    {160, "Fehler beim Schreiben auf Peripheriegerät"},
    {161, "Fehler beim Lesen von einem Peripheriegerät"},
    {162, "Hardware-Fehler"},
    {200, "Division durch Null"},
    {201, "Bereichsüberschreitung"},
    {202, "Stack-Überlauf"},
    {203, "Heap-Überlauf"},
    {204, "Ungültige Zeiger-Operation"},
    {205, "Überlauf bei Gleitkomma-Operation"},
    {206, "Unterlauf bei Gleitkomma-Operation"},
    {207, "Fehler bei Gleitkomma-Operation"},
    {208, "Overlay-Manager nicht installiert"},
    {209, "Lesefehler bei Overlay-Datei"},
    {210, "Objekt nicht initialisiert"},
    {211, "Aufruf einer abstrakten Methode"},
    {212, "Fehler bei Stream-Registrierung"},
    {213, "Collection-Index außerhalb des gültigen Bereichs"},
    {214, "Collection-Überlauf"},
    {215, "Arithmetik-Überlauf"},
    {216, "Schutzfehler"},
    {220, "Zu viele Dateien in diesem Verzeichnis"},
    {221, "Falsches Datei-Format"},
    {0, nullptr},
}};

// The capture state. Written only by the procedures below; `collected`
// holds the exception bits (kFp...) gathered since the last FpuTakeFlags
// while `installed` is true.
struct FpuCapture {
    bool installed = false;
    int collected = 0;
};
FpuCapture capture;

// The program's control word lets invalid operation, zero divide and
// overflow raise; underflow and the denormal operand stay quiet (a Gauss
// tail that rounds to zero in a single float is no error). Only raising
// exceptions are collected while the capture is installed.
constexpr int kRaisingExceptions = kFpInvalid | kFpZeroDivide | kFpOverflow;

// The exception flags of the arithmetic in the coprocessor's numbering, then
// cleared. The library offers no test for the denormal operand flag, so it
// is never reported.
int ReadAndClearStatus()
{
    const int raised = std::fetestexcept(FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);
    int flags = 0;
    if (raised & FE_INVALID)
        flags |= kFpInvalid;
    if (raised & FE_DIVBYZERO)
        flags |= kFpZeroDivide;
    if (raised & FE_OVERFLOW)
        flags |= kFpOverflow;
    if (raised & FE_UNDERFLOW)
        flags |= kFpUnderflow;
    return flags;
}

} // namespace

std::string ErrorText(int number)
{
    for (const ErrorEntry& entry : kErrorTexts) {
        if (entry.text != nullptr && entry.number == number)
            return Cp437(entry.text);
    }
    return "Fehler Nr. " + std::to_string(number);
}

void FpuInstallHandler()
{
    if (capture.installed)
        return;
    std::feclearexcept(FE_ALL_EXCEPT);
    capture.collected = 0;
    capture.installed = true;
}

void FpuRemoveHandler()
{
    if (!capture.installed)
        return;
    // Whatever the batch raised after its last look stays with the batch.
    std::feclearexcept(FE_ALL_EXCEPT);
    capture.installed = false;
}

int FpuTakeFlags()
{
    if (!capture.installed)
        return ReadAndClearStatus();
    const int flags = (capture.collected | ReadAndClearStatus()) & kRaisingExceptions;
    capture.collected = 0;
    return flags;
}

void FpuReset()
{
    std::feclearexcept(FE_ALL_EXCEPT);
    capture.collected = 0;
}

int FpuErrorNumber(int flags)
{
    if (flags == 0)
        return 0;
    int number = 207;
    if (flags & kFpUnderflow)
        number = 206;
    if (flags & kFpOverflow)
        number = 205;
    if (flags & kFpZeroDivide)
        number = 200;
    return number;
}

void ResetFpuCapture()
{
    std::feclearexcept(FE_ALL_EXCEPT);
    capture = FpuCapture{};
}

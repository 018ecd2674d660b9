// German texts of the DOS, file, device and run-time error numbers, and
// the one mapping of errno values onto them.
#include "model/errors.h"

#include <array>
#include <cerrno>

#include "platform/cp437.h"

namespace {

struct ErrorEntry {
    int number;
    const char* text; // UTF-8 source text, converted on lookup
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

} // namespace

std::string ErrorText(int number)
{
    for (const ErrorEntry& entry : kErrorTexts) {
        if (entry.text != nullptr && entry.number == number)
            return Cp437(entry.text);
    }
    return "Fehler Nr. " + std::to_string(number);
}

namespace {

struct ErrnoEntry {
    int err;
    int16_t read;  // the number when reading
    int16_t write; // the number when creating or writing
};

// Every errno that some access tells apart; any other is 100 when reading
// and 101 when writing.
constexpr std::array<ErrnoEntry, 19> kErrnoNumbers{{
    {ENOENT, 2, 3},     {ENOTDIR, 3, 3},   {ELOOP, 100, 3},    {ENAMETOOLONG, 100, 3}, {EMFILE, 4, 4},
    {ENFILE, 4, 4},     {EACCES, 5, 5},    {EPERM, 5, 5},      {EISDIR, 5, 5},         {ETXTBSY, 100, 5},
    {EROFS, 150, 150},  {ENXIO, 100, 151}, {ENODEV, 100, 151}, {ETIMEDOUT, 100, 160},  {EPIPE, 100, 160},
    {ENOSPC, 101, 101}, {EFBIG, 101, 101}, // past the file size limit: the disk is full for this file
    {EDQUOT, 101, 101}, {EIO, 100, 101},
}};

} // namespace

int DosErrorNumber(int err, FileAccess access)
{
    for (const ErrnoEntry& entry : kErrnoNumbers) {
        if (entry.err == err)
            return access == FileAccess::Read ? entry.read : entry.write;
    }
    return access == FileAccess::Read ? 100 : 101;
}

// The command line: the start-up state record, help forms, synopsis,
// banner, the switch table and the split of the program's own path.
#include <cctype>

#include "core/batch.h"
#include "core/startup.h"
#include "platform/cp437.h"

// Holds the process-wide start-up record and turns command-line text into settings or printable
// text. ApplySwitches works through the slash switches in order and writes into the caller's
// options; the text functions build their output from the base name they are given. Error messages
// are returned in code page 437, while the help text stays UTF-8.
StartupState startup;

// Assigning a fresh object also resets members added later.
void ResetStartupState() { startup = StartupState(); }

namespace {

// Switch letters that choose a file type, in the reader's numbering.
struct TypeSwitch {
    char letter;
    uint8_t fileType;
};

// The letters must stay unique and must not include A, X, Q or F, because this table is searched
// first and would hide those cases.
constexpr TypeSwitch kTypeSwitches[] = {
    {'T', 0}, {'B', 1}, {'W', 2}, {'I', 3}, {'L', 4},  {'R', 5},
    {'S', 6}, {'D', 7}, {'E', 8}, {'U', 9}, {'N', 10}, {'G', 11},
};

// The text as a 16-bit signed integer, the whole text or nothing.
bool ToInt16(const std::string& text, int& value)
{
    // Without this test an empty text would count as 0. On failure value keeps its old content.
    if (text.empty())
        return false;
    long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
        // Testing after each digit keeps v small however long the text is: 32768 fails at its last
        // digit, when 3276 * 10 + 8 passes the limit. Signs are rejected as non-digits.
        if (v > 32767)
            return false;
    }
    value = static_cast<int>(v);
    return true;
}

} // namespace

// Returns an empty string on success, otherwise the message for the first bad switch. Switches
// before the bad one have already changed options.
std::string ApplySwitches(const std::vector<std::string>& switches, int curvesInTable, SwitchOptions& options)
{
    const std::string badSwitch = Cp437("Ungültiger Schalter ");
    for (const std::string& typed : switches) {
        const std::string argument = typed.substr(0, 79);
        if (argument.empty() || argument[0] != '/')
            return badSwitch + argument;
        const std::string upper = UpperAscii(argument);
        // A lone "/" gives the null character, which matches no letter or digit and so ends in the
        // default error.
        const char c = upper.size() > 1 ? upper[1] : '\0';
        bool known = false;
        for (const TypeSwitch& t : kTypeSwitches)
            if (t.letter == c) {
                options.fileType = t.fileType;
                // The last type switch wins: "/A /T" ends with type 0 and no detection, "/T /A"
                // with detection on.
                options.autoDetect = false;
                known = true;
            }
        if (known)
            continue;
        switch (c) {
        case 'A': options.autoDetect = true; break;
        case 'X': options.withX = false; break;
        case 'Q': options.autoSort = false; break;
        case 'F':
            // Only the third character counts, so "/fx" and "/FXY" both turn on X errors alone.
            if (upper.size() > 2 && upper[2] == 'X')
                options.withXErrors = true;
            else if (upper.size() > 2 && upper[2] == 'Y')
                options.withYErrors = true;
            else
                return badSwitch + upper;
            break;
        default:
            if (c >= '1' && c <= '9') {
                int count = 0;
                // New curves must fit beside those already in the table: with 100 present, "/28"
                // passes and "/29" fails. "/12A" fails too, since the whole rest must be digits.
                if (!ToInt16(upper.substr(1), count) || count < 1 || count > 128 - curvesInTable)
                    return Cp437("Ungültige Kurven-Anzahl!");
                options.curvesPerFile = static_cast<int16_t>(count);
                // Leaves the switch, skipping the error return below.
                break;
            }
            return badSwitch;
        }
    }
    return std::string();
}

// Whole arguments are compared. "/h" has to be caught here, as ApplySwitches would reject it.
bool IsHelpRequest(const std::string& argument)
{
    return argument == "?" || argument == "/?" || argument == "/h" || argument == "/H" || argument == "--help";
}

std::string UsageLine(const std::string& baseName)
{
    return UpperAscii(baseName) +
           " [Pfad/]Datei[.ext] [/T|/B|/W|/I|/L|/R|/S|/D|/E|/U|/N|/G|/A] [/1../128] [/X] [/FX] [/FY]";
}

// The text of BatchSettingsHelp is spliced in as it comes, so it must end with a newline.
std::string HelpText(const std::string& baseName)
{
    return UsageLine(baseName) +
           "\n"
           "\n"
           "Kurvo zeigt Messkurven, wertet sie aus und gibt sie aus. Datei wird zuerst gelesen.\n"
           "  /T /B /W /I /L /R /S /D /E   Dateityp Text, Byte, Word, Integer, Longinteger,\n"
           "                               Real, Single, Double, Extended\n"
           "  /U /N /G                     UniDat, NNN (Spek), Kurvo-Grafik\n"
           "  /A                           Dateityp selbst erkennen\n"
           "  /1 ... /128                  Kurven je Datei\n"
           "  /X                           ohne X-Spalte (X ist die Punktnummer)\n"
           "  /FX  /FY                     mit X- bzw. Y-Fehlerspalten\n"
           "  /Q                           Kurven nicht nach X sortieren\n"
           "  ?  /?  /h  /H                nur die Aufrufzeile;  --version  die Version\n"
           "\n"
           "Stapelbetrieb (ohne Fenster und Bildschirm):\n"
           "  " +
           UpperAscii(baseName) +
           " Datei [Schalter] --export AUS.ext [--export ...] [--keys SKRIPT]"
           " [--set NAME=WERT ...]\n"
           "  --export AUS.ext             schreibt AUS.ext (eine vorhandene Datei wird ersetzt);\n"
           "                               die Endung wählt die Ausgabe:\n"
           "      .ps .eps    Postscript-Seite, Encapsulated PS     .pdf .svg .png  Bild\n"
           "      .plt        HP-GL                                 .tex  LaTeX-Bild\n"
           "      .pcl .pcx   Druckerbild als PCL bzw. PCX-File     .prn  wie Druckertyp\n"
           "      .scr        ACAD-Script                           .krv  Kurvo-Grafikdatei\n"
           "      .txt        Werte der aktuellen Kurve\n"
           "  --keys SKRIPT                zuerst ein Tastenskript (wie KURVO_INPUT)\n"
           "  --set NAME=WERT              eine Einstellung nach dem Einlesen:\n" +
           BatchSettingsHelp() +
           "  Meldungen gehen auf die Standardfehlerausgabe, Ergebnisfenster (Fit-Parameter,\n"
           "  Suchergebnisse) auf die Standardausgabe. Exit-Code 0: jede Datei geschrieben und\n"
           "  keine Meldung; sonst 1 (die anderen Dateien werden trotzdem geschrieben).\n"
           "\n"
           "Umgebung: " +
           UpperAscii(baseName) +
           "GRAPH (Grafik, z. B. GD:HEADLESS), "
           "KURVO_INPUT, KURVO_TRACE, KURVO_MOUSE.\n";
}

std::string BannerLine() { return "Kurvo 3.31 - Darstellung und Auswertung von Messkurven"; }

std::string VersionText(const std::string& baseName) { return baseName + " (Kurvo) 3.31\n"; }

// "/opt/kurvo.exe" gives "/opt/", "kurvo" and "exe". The directory keeps its slash so a file name
// can be appended directly. It is written before path is last read, so the two must not be the
// same string.
void SplitProgramPath(const std::string& path, std::string& directory, std::string& base, std::string& extension)
{
    const size_t slash = path.rfind('/');
    directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    // A leading dot starts no extension: ".kurvo" stays whole as the base.
    if (dot == std::string::npos || dot == 0) {
        base = name;
        extension.clear();
    } else {
        base = name.substr(0, dot);
        extension = name.substr(dot + 1);
    }
}

int ProcessorClass()
{
    // Every processor this program runs on is an x86-64 or newer design.
    return 2;
}

int CoprocessorClass() { return 2; }

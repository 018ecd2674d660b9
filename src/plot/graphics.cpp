// Graphics start-up and shut-down: the KURVOGRAPH options into the screen
// settings, the driver, mode and font path, the error line on failure.
#include "plot/screen.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/cp437.h"
#include "platform/graph.h"
#include "platform/program.h"
#include "plot/cursor.h"

namespace {

// Accepts an optional sign followed by decimal digits only: "-12" passes, while "", "+" and "5a"
// fail. Callers test with this before Number, which would read "5a" as 5.
bool IsNumber(const std::string& s)
{
    if (s.empty())
        return false;
    size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    if (i == s.size())
        return false;
    for (; i < s.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i])))
            return false;
    return true;
}

// Clamps to the 16-bit signed range, so "70000" gives 32767 instead of wrapping.
int Number(const std::string& s)
{
    const long v = std::strtol(s.c_str(), nullptr, 10);
    return v > 32767 ? 32767 : (v < -32768 ? -32768 : static_cast<int>(v));
}

} // namespace

// Finds each option by its colon, with G and a letter before it; the value runs to the next space
// or the end. "GD:5 GF:34" sets driver 5, font 3 and size 4. Options not named keep their
// settings, and a repeated one overrides the earlier.
void ParseGraphOptions(const std::string& value)
{
    const std::string upper = UpperAscii(value);
    // Starts at 2 because the test looks two characters back.
    for (size_t colon = 2; colon < upper.size(); ++colon) {
        if (upper[colon] != ':' || upper[colon - 2] != 'G')
            continue;
        const char letter = upper[colon - 1];
        size_t end = upper.find(' ', colon + 1);
        if (end == std::string::npos)
            end = upper.size();
        const std::string v = upper.substr(colon + 1, end - colon - 1);
        switch (letter) {
        case 'D':
            if (IsNumber(v)) {
                screenSettings.driver = Number(v);
                screenSettings.driverName.clear();
            } else {
                // 255 marks a driver given by name, which StartGraphics then installs.
                screenSettings.driver = 255;
                screenSettings.driverName = v;
            }
            break;
        case 'M': screenSettings.mode = IsNumber(v) ? Number(v) : 0; break;
        case 'F':
            // The first digit is the font and the rest the size: "34" is font 3, size 4, while "3"
            // alone leaves the size as it was. A size outside 0 to 10, such as in "312", becomes
            // 0.
            if (!v.empty() && std::isdigit(static_cast<unsigned char>(v[0])))
                screenSettings.font = v[0] - '0';
            if (v.size() > 1) {
                const std::string rest = v.substr(1);
                const int size = IsNumber(rest) ? Number(rest) : 0;
                screenSettings.size = size > 10 || size < 0 ? 0 : size;
            }
            break;
        case 'C':
            if (!v.empty() && std::isdigit(static_cast<unsigned char>(v[0])))
                screenSettings.colourScheme = v[0] - '0';
            break;
        case 'P':
            // The path keeps the case it was given in.
            screenSettings.driverPath = value.substr(colon + 1, end - colon - 1);
            break;
        default: break;
        }
    }
}

// The order matters: defaults first, then the font directory, then the environment, so that a GP
// option overrides the directory found here.
bool StartGraphics()
{
    const std::string program = ProgramPath();
    const size_t slash = program.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : program.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? program : program.substr(slash + 1);
    // The extension is dropped before the variable name is built; a leading dot is kept, so the
    // name can't become empty that way.
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);

    screenSettings = ScreenSettings{};
    // The fonts lie beside the program in the build tree; an installed
    // program keeps them in ../share/kurvo.
    screenSettings.driverPath = directory;
    const std::string shared = directory + "../share/kurvo/";
    if (access((directory + "TRIP.chr").c_str(), R_OK) != 0 && access((shared + "TRIP.chr").c_str(), R_OK) == 0)
        screenSettings.driverPath = shared;
    if (const char* env = std::getenv((UpperAscii(name) + "GRAPH").c_str()))
        ParseGraphOptions(env);

    int driver = screenSettings.driver;
    if (driver == 16) {
        screenSettings.driverName = "VESA16";
        driver = InstallUserDriver("VESA16");
    } else if (driver == 255) {
        driver = InstallUserDriver(screenSettings.driverName);
    }
    int mode = screenSettings.mode;
    const std::string path = screenSettings.driverPath.Str();
    int result = grOk;
    // A negative number from InstallUserDriver is itself the error code, so InitGraph is skipped.
    if (driver < 0) {
        result = driver;
    } else {
        InitGraph(driver, mode, path);
        result = GraphResult();
        // InitGraph can also report failure through the driver number.
        if (result == grOk && driver < 0)
            result = driver;
    }
    if (result != grOk) {
        // Graphics mode ends before the error line is printed to standard output.
        if (GraphicsActive())
            CloseGraph();
        const std::string line = "Grafik-Fehler: " + GraphErrorMsg(result) + " (in " + path + ")";
        std::printf("%s\n", ToUtf8(line).c_str());
        std::fflush(stdout);
        return false;
    }
    FullScreen();
    return true;
}

void StopGraphics()
{
    // The curve list goes first: its save area belongs to this screen.
    CloseCursorList();
    if (GraphicsActive())
        CloseGraph();
}

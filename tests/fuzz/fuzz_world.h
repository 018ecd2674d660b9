// The ground every fuzz target stands on: HEADLESS graphics started once, a
// scratch directory to hold the bytes as a file, fresh program state for
// each input, and message boxes that always find a key.
#pragma once

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "data/curves.h"
#include "data/reader.h"
#include "formula/formula.h"
#include "model/config.h"
#include "model/reset.h"
#include "platform/bios.h"
#include "plot/cursor.h"
#include "plot/screen.h"
#include "plot/settings.h"
#include "ui/dialog.h"
#include "ui/input.h"
#include "ui/savearea.h"

// Thrown by the exit hook when the input script is used up, so that a
// reader waiting for a key ends the input instead of the process.
struct FuzzScriptUsedUp : std::runtime_error {
    FuzzScriptUsedUp() : std::runtime_error("input script used up") {}
};

// Enough Esc presses to close every box a reader can open for one input.
inline const std::string& FuzzEscapeKeys()
{
    static const std::string keys = [] {
        std::string s;
        for (int i = 0; i < 50; ++i)
            s += "key Esc\n";
        return s;
    }();
    return keys;
}

inline const std::filesystem::path& FuzzScratchDir()
{
    // Never destroyed, so the exit handler that removes it can still read it.
    static const std::filesystem::path* dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "kurvo_fuzz.XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        auto* d = new std::filesystem::path(pattern);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(FuzzScratchDir(), ignored);
        });
        return d;
    }();
    return *dir;
}

// Once per process: the environment of a headless run and the graphics.
inline void FuzzStartOnce(bool graphics)
{
    static bool started = false;
    static bool graphicsStarted = false;
    if (!started) {
        started = true;
        ::setenv("KURVOGRAPH", "GD:HEADLESS", 1);
        // The screen reads <PROGRAM>GRAPH, after the program's own name.
        std::error_code ignored;
        std::string own = std::filesystem::read_symlink("/proc/self/exe", ignored).filename().string();
        if (own.find('.') != std::string::npos)
            own.resize(own.find('.'));
        for (char& c : own)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (!own.empty())
            ::setenv((own + "GRAPH").c_str(), "GD:HEADLESS", 1);
        ::unsetenv("KURVO_TRACE");
        ::unsetenv("KURVO_INPUT");
        SetExitHandler([](int) { throw FuzzScriptUsedUp(); });
        std::filesystem::current_path(FuzzScratchDir());
    }
    if (graphics && !graphicsStarted) {
        LoadInputScript("");
        if (!StartGraphics())
            std::abort();
        graphicsStarted = true;
    }
}

// Fresh state for one input: the tables, the settings, the key supply.
inline void FuzzResetWorld()
{
    ResetProgramState();
    ResetCursorList();
    ResetFormula();
    ResetKeyLines();
    ResetInputState();
    ResetSaveAreaHeapLimit();
    SetHeadlessMouse(false);
    LoadInputScript(FuzzEscapeKeys());
}

// The bytes as a file in the scratch directory; returns its path.
inline std::string FuzzWriteFile(const std::string& name, const uint8_t* data, size_t size)
{
    const std::filesystem::path path = FuzzScratchDir() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path.string();
}

// What every reader must leave behind: curves within the table's limits,
// arrays that hold their points, and only finite values (a value no single
// float can hold is refused, never stored as infinity or NaN).
// A reader's result is "OK." with code 0, or a load error 1..9 with a text.
inline void FuzzCheckResult(const ReadResult& result)
{
    if (result.code > 9 || (result.code == 0) != (result.text == "OK.") || result.text.empty())
        std::abort();
}

inline void FuzzCheckTable()
{
    if (curveTable.curveCount > kMaxCurves)
        std::abort();
    for (int k = 1; k <= curveTable.curveCount; ++k) {
        const Curve& c = curveTable[k];
        if (c.count < 0 || c.count > 16383)
            std::abort();
        const size_t need = static_cast<size_t>(c.count) + 1;
        if (c.x.size() < need || c.y.size() < need)
            std::abort();
        if ((c.hasXError && c.xError.size() < need) || (c.hasYError && c.yError.size() < need))
            std::abort();
        for (int i = 1; i <= c.count; ++i) {
            if (!std::isfinite(c.x[i]) || !std::isfinite(c.y[i]))
                std::abort();
            if (c.hasXError && !std::isfinite(c.xError[i]))
                std::abort();
            if (c.hasYError && !std::isfinite(c.yError[i]))
                std::abort();
        }
    }
}

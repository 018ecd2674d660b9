// The devices tests' ground: a fresh plot and configuration, the fonts of
// the build tree, scratch files in a directory of their own, example plots
// and helpers for reading files back and running outside tools.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/curves.h"
#include "data/reader.h"
#include "devices/device.h"
#include "model/config.h"
#include "model/reset.h"
#include "platform/cp437.h"
#include "plot/cursor.h"
#include "plot/screen.h"
#include "plot/settings.h"
#include "plot_fixture.h"

inline std::string ReadFileBytes(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFileBytes(const std::string& name, const std::string& bytes)
{
    std::ofstream out(name, std::ios::binary);
    out << bytes;
}

// The lines of a text file without their CR LF or LF.
inline std::vector<std::string> FileLines(const std::string& name)
{
    std::vector<std::string> lines;
    std::istringstream in(ReadFileBytes(name));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Runs an output kind's run function on a file, as the output command does.
inline DeviceResult RunOutputTo(RunOutcome (*run)(const OutputTarget&), const std::string& disk, bool& writeFailed,
                                const std::string& title = "")
{
    const RunOutcome outcome = run(OutputTarget{disk, title, disk});
    writeFailed = outcome.writeFailed;
    return outcome.result;
}

inline bool HaveTool(const std::string& name)
{
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// The golden files under tests/golden/; KURVO_UPDATE_GOLDEN=1 rewrites them.
inline std::string GoldenPath(const std::string& name)
{
    return std::string(KURVO_SOURCE_DIR) + "/tests/golden/" + name;
}

inline void ExpectMatchesGolden(const std::string& produced, const std::string& golden)
{
    const char* update = std::getenv("KURVO_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        WriteFileBytes(GoldenPath(golden), ReadFileBytes(produced));
        return;
    }
    const std::string expected = ReadFileBytes(GoldenPath(golden));
    ASSERT_FALSE(expected.empty()) << "missing golden " << golden;
    EXPECT_TRUE(ReadFileBytes(produced) == expected) << produced << " differs from golden " << golden;
}

class DevicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramState();
        ResetCursorList();
        screenSettings.driverPath = Cp437(KURVO_BUILD_DIR);
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::absolute(std::string("devices_scratch/") + info->test_suite_name() + "." + info->name())
                   .string();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    static std::string FontDir() { return std::string(KURVO_BUILD_DIR) + "/"; }

    // Appends a curve in display units with the full window, in the style given.
    static int AddCurve(const std::vector<float>& x, const std::vector<float>& y, int style = 1,
                        const std::vector<float>& xError = {}, const std::vector<float>& yError = {})
    {
        const int k = ::AddCurve(x, y, xError, yError);
        curveTable[k].style = static_cast<uint8_t>(style);
        curveTable.nameCount = 1;
        curveTable.names[1] = "TEST.DAT";
        return k;
    }

    // A plot with every kind of element: line, symbols, points, error
    // bars, titles, caption and a free text with umlauts.
    static void BuildScene()
    {
        std::vector<float> x, y, line, e;
        for (int i = 0; i <= 10; ++i) {
            x.push_back(static_cast<float>(i));
            y.push_back(static_cast<float>(i * i) / 10.0f);
            line.push_back(10.0f - static_cast<float>(i) * 0.8f);
            e.push_back(0.4f);
        }
        AddCurve(x, line, 1);
        const int k = AddCurve(x, y, 2, e, e);
        curveTable[k].symbol = 1;
        curveTable[k].symbolSize = 3;
        AddCurve(x, std::vector<float>(x.size(), 5.0f), 0);
        plot.x.text = Cp437("Zeit/s");
        plot.y.text = Cp437("Länge/m");
        plot.caption = Cp437("Größe über Zeit");
        FreeText t;
        t.text = Cp437("Ähre Öse Übel ß");
        t.relX = 0.5f;
        t.relY = 0.3f;
        t.hJustify = 1;
        plot.freeTexts.push_back(t);
        AutoscaleX();
        AutoscaleY();
        UpdateAxes();
    }

    // Loads an example data file (copied into the scratch directory, where
    // the reader finds it by base name and extension); false when refused.
    bool LoadExample(const std::string& name, bool xErrors = false, bool yErrors = false)
    {
        ResetCurveTable();
        ResetPlotSettings();
        ResetReaderOptions();
        readerOptions.withXErrors = xErrors;
        readerOptions.withYErrors = yErrors;
        config.autoDetect = true;
        std::filesystem::copy_file(std::string(KURVO_SOURCE_DIR) + "/examples/" + name, Path(name),
                                   std::filesystem::copy_options::overwrite_existing);
        const size_t dot = name.rfind('.');
        baseName = Cp437(name.substr(0, dot));
        config.extension = Cp437(name.substr(dot + 1));
        const std::filesystem::path before = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        const bool ok = ReadDataFile(true) && curveTable.curveCount > 0;
        std::filesystem::current_path(before);
        if (!ok)
            return false;
        AutoscaleX();
        AutoscaleY();
        UpdateAxes();
        return true;
    }

    std::string dir_;
};

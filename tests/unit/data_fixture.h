// A fresh curve table, configuration, plot and reader options for the data
// tests, and small files written into a scratch directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "data/curves.h"
#include "data/reader.h"
#include "model/config.h"
#include "model/reset.h"
#include "platform/cp437.h"
#include "plot/cursor.h"
#include "plot/settings.h"

inline void ResetDataWorld()
{
    ResetProgramState();
    ResetCursorList();
}

inline std::filesystem::path ScratchDir()
{
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("kurvo_data_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

inline std::string WriteFile(const std::string& name, const std::string& bytes)
{
    const auto path = ScratchDir() / name;
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

// Points baseName and the extension at a scratch file, as the load does.
inline void Select(const std::string& base, const std::string& extension)
{
    std::filesystem::current_path(ScratchDir());
    baseName = base;
    config.extension = extension;
}

// Writes the file and reads it with the current options into the table.
inline ReadResult Load(const std::string& base, const std::string& extension, const std::string& bytes)
{
    WriteFile(base + "." + extension, bytes);
    Select(base, extension);
    return ReadDataFile(curveTable.curveCount == 0);
}

inline std::vector<float> Values(const std::vector<float>& a) { return std::vector<float>(a.begin() + 1, a.end()); }

class DataTest : public ::testing::Test {
protected:
    void SetUp() override { ResetDataWorld(); }
    void TearDown() override { ResetDataWorld(); }
};

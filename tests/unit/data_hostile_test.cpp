// Data files that are no plain files or are far larger than any table: a
// pipe, a link to an endless device and sparse files of 256 MiB are
// refused at once, without waiting and without reading them into memory.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/unidat.h"
#include "data_fixture.h"

namespace {

using HostileFileTest = DataTest;

// A load that waits or runs on for ever ends the test program instead of
// holding the run.
class Watchdog {
public:
    Watchdog() { ::alarm(60); }
    ~Watchdog() { ::alarm(0); }
};

long PeakKilobytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

const FileType kEveryType[] = {FileType::Text,   FileType::Single,   FileType::Extended,
                               FileType::UniDat, FileType::Spectrum, FileType::Graphic};

TEST_F(HostileFileTest, PipesAndDevicesAreRefusedWithoutWaiting)
{
    const Watchdog watchdog;
    const std::string pipe = (ScratchDir() / "pipe.txt").string();
    const std::string zero = (ScratchDir() / "zero.txt").string();
    ::unlink(pipe.c_str());
    ::unlink(zero.c_str());
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
    for (const char* base : {"pipe", "zero"}) {
        for (const bool detect : {true, false}) {
            for (const FileType type : kEveryType) {
                ResetDataWorld();
                config.autoDetect = detect;
                config.fileType = static_cast<uint8_t>(type);
                Select(base, "txt");
                const ReadResult result = ReadDataFile(true);
                EXPECT_FALSE(result) << base << " " << static_cast<int>(type);
                EXPECT_EQ(result.text, "Lesefehler von Diskette/Platte") << base;
                EXPECT_EQ(curveTable.curveCount, 0);
            }
        }
        // The readers' own checks do not wait either.
        const std::string path = base + std::string(".txt");
        int blocks = 0;
        EXPECT_EQ(CheckUniDat(path, blocks), -6) << base;
        EXPECT_FALSE(IsUniDatFile(path)) << base;
        EXPECT_FALSE(ReadUniDatFile(path, true)) << base;
        EXPECT_FALSE(ReadSpectrumFile(path, true)) << base;
        EXPECT_FALSE(ReadTextFile(path, true)) << base;
        EXPECT_FALSE(ReadBinaryFile(path, true)) << base;
    }
}

TEST_F(HostileFileTest, HugeSparseFilesAreRefusedWithoutBeingRead)
{
    // A quarter gigabyte of nothing: far more than any format can bring into the
    // table. Reading it whole would show in the peak memory of the run.
    const Watchdog watchdog;
    const std::string path = (ScratchDir() / "huge.dat").string();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 1LL << 28), 0);
    ::close(fd);
    struct Case {
        bool detect;
        FileType type;
        bool ok;
        const char* error;
    };
    const Case cases[] = {
        {true, FileType::Text, false, "Zu Viele Werte"}, // detected as binary
        {false, FileType::Single, false, "Zu Viele Werte"},
        {false, FileType::Byte, false, "Zu Viele Werte"},
        {false, FileType::UniDat, false, "Zu Viele Werte"},
        {false, FileType::Spectrum, true, "OK."}, // its record alone
        {false, FileType::Graphic, false, "Weniger als zwei Werte!"},
    };
    const long before = PeakKilobytes();
    for (const Case& c : cases) {
        ResetDataWorld();
        config.autoDetect = c.detect;
        config.fileType = static_cast<uint8_t>(c.type);
        Select("huge", "dat");
        const ReadResult result = ReadDataFile(true);
        EXPECT_EQ(static_cast<bool>(result), c.ok) << static_cast<int>(c.type);
        EXPECT_EQ(result.text, c.error) << static_cast<int>(c.type);
    }
    int blocks = 0;
    EXPECT_EQ(CheckUniDat(path, blocks), -2);
    EXPECT_FALSE(IsUniDatFile(path));
    EXPECT_LT(PeakKilobytes() - before, 64L * 1024) << "kilobytes more at the peak";
    ::unlink(path.c_str());
}

} // namespace

// Safe output: links keep their meaning, read-only files stay, pipes never
// hang a writer, and a signal that ends the program takes its temporary.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "data/filewrite.h"
#include "data/graphicfile.h"
#include "data_fixture.h"

namespace {

namespace fs = std::filesystem;

class FileWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDataWorld();
        dir_ = ScratchDir() / ("write_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        SetOutputTimeout(10000);
        fs::permissions(dir_, fs::perms::owner_all);
        fs::remove_all(dir_);
    }
    std::string P(const std::string& name) const { return (dir_ / name).string(); }
    static std::string Text(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Put(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Names of the program's own temporaries left in the directory.
    std::string Leftovers() const
    {
        std::string names;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().rfind(".kurvo-", 0) == 0)
                names += entry.path().filename().string() + " ";
        return names;
    }

    fs::path dir_;
};

TEST_F(FileWriteTest, ALinkStaysALinkAndItsTargetGetsTheText)
{
    fs::create_directories(dir_ / "real");
    Put(P("real/target.krv"), "old");
    fs::permissions(P("real/target.krv"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("real/target.krv", P("link.krv"));
    // A link whose target does not exist yet: the file appears there.
    fs::create_symlink("real/new.txt", P("dangling.txt"));
    // A link to a link, relative to the directory of each.
    fs::create_symlink("../link.krv", P("real/chain.krv"));

    ASSERT_EQ(WriteFileSafely(P("link.krv"), "new"), 0);
    EXPECT_TRUE(fs::is_symlink(P("link.krv")));
    EXPECT_EQ(Text(P("real/target.krv")), "new");
    // The replaced file keeps its mode.
    EXPECT_EQ(fs::status(P("real/target.krv")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(WriteFileSafely(P("dangling.txt"), "table"), 0);
    EXPECT_TRUE(fs::is_symlink(P("dangling.txt")));
    EXPECT_EQ(Text(P("real/new.txt")), "table");
    ASSERT_EQ(WriteFileSafely(P("real/chain.krv"), "third"), 0);
    EXPECT_TRUE(fs::is_symlink(P("real/chain.krv")));
    EXPECT_EQ(Text(P("real/target.krv")), "third");
    EXPECT_EQ(Leftovers(), "");
}

TEST_F(FileWriteTest, ReadOnlyFilesAndBadNamesAreRefusedWithTheirReason)
{
    Put(P("fremd.krv"), "someone else's");
    fs::permissions(P("fremd.krv"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_symlink("fremd.krv", P("zeiger.krv"));
    EXPECT_EQ(WriteFileSafely(P("fremd.krv"), "x"), 5);
    EXPECT_EQ(WriteFileSafely(P("zeiger.krv"), "x"), 5);
    EXPECT_EQ(Text(P("fremd.krv")), "someone else's");
    // A name with a directory, absolute or relative, is a name like any other;
    // only one that cannot be created is refused, with the system's reason.
    fs::create_directories(dir_ / "out");
    EXPECT_EQ(WriteGraphicFileTo(P("out/fig1.krv")), 0);
    EXPECT_TRUE(fs::is_regular_file(P("out/fig1.krv")));
    fs::current_path(dir_);
    EXPECT_EQ(WriteFileSafely("out/rel.txt", "r"), 0);
    EXPECT_EQ(Text(P("out/rel.txt")), "r");
    EXPECT_EQ(WriteFileSafely(P("no/such/dir/x.krv"), "x"), 3);
    Put(P("plain"), "");
    EXPECT_EQ(WriteFileSafely(P("plain/x.krv"), "x"), 3);
    EXPECT_EQ(WriteFileSafely("/dev/full", "x"), 101);
    EXPECT_EQ(Leftovers(), "");
}

TEST_F(FileWriteTest, PipesNeverHangTheWriter)
{
    ASSERT_EQ(::mkfifo(P("pipe.krv").c_str(), 0600), 0);
    // Nobody reads: the message of a device that is not connected, at once.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WriteGraphicFileTo(P("pipe.krv")), 151);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    // A reader that takes nothing: the time-out without progress.
    SetOutputTimeout(300);
    const int stalled = ::open(P("pipe.krv").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(stalled, 0);
    EXPECT_EQ(WriteFileSafely(P("pipe.krv"), std::string(1 << 20, 'x')), 160);
    // A reader that goes away: an error, not the end of the program.
    ::close(stalled);
    const int gone = ::open(P("pipe.krv").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(gone, 0);
    std::thread closer([gone] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ::close(gone);
    });
    EXPECT_EQ(WriteFileSafely(P("pipe.krv"), std::string(1 << 20, 'y')), 160);
    closer.join();

    // A reader that reads gets every byte; the pipe stays a pipe.
    SetOutputTimeout(10000);
    const int reader = ::open(P("pipe.krv").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string received;
    const std::string text(300000, 'z');
    // Until the writer has opened the pipe a read finds no writer and
    // returns 0 at once: only an end after data (or a long wait) ends the drain.
    std::thread drain([reader, &received, size = text.size()] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        char block[4096];
        while (received.size() < size && std::chrono::steady_clock::now() < giveUp) {
            const ssize_t n = ::read(reader, block, sizeof block);
            if (n > 0)
                received.append(block, static_cast<size_t>(n));
            else if (n == 0 && !received.empty())
                break;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    EXPECT_EQ(WriteFileSafely(P("pipe.krv"), text), 0);
    drain.join();
    ::close(reader);
    EXPECT_EQ(received.size(), text.size());
    EXPECT_TRUE(received == text);
    EXPECT_TRUE(fs::is_fifo(P("pipe.krv")));
}

// A child writes a file and is ended by the signal half-way; the parent
// checks how it ended and what it left.
TEST_F(FileWriteTest, ASignalDuringTheWriteRemovesTheTemporary)
{
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        Put(P("plot.krv"), "old");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            static int pending;
            pending = signalNumber;
            ::signal(signalNumber, SIG_DFL);
            temporaryWriteHook = [] { ::kill(::getpid(), pending); };
            WriteFileSafely(P("plot.krv"), std::string(1 << 22, 'n'));
            ::_exit(0); // not reached when the signal ends the program
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status)) << signalNumber;
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), signalNumber);
        }
        EXPECT_EQ(Text(P("plot.krv")), "old") << signalNumber;
        EXPECT_EQ(Leftovers(), "") << signalNumber;
    }
    // Outside a write the program's own handling of the signals is back.
    struct sigaction now {};
    ::sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

} // namespace

// Input script, keyboard and mouse emulation, clock, trace and snapshots.
#include "platform/bios.h"
#include "platform/driver.h"
#include "platform/graph.h"
#include "platform/graphstate.h"
#include "platform/script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Drives the platform layer's input, mouse, clock, trace and snapshot calls from GoogleTest cases
// and checks what comes back. The fixture installs a handler that stores the exit code instead of
// ending the process, so the end of a script becomes a value that tests can read. Scripts go in
// through LoadInputScript and come out through the key and mouse queries, while ScriptIdle moves
// past the ticks and snap lines that such polling leaves waiting. The snapshot tests work on real
// files, links, pipes and child processes in a scratch directory. Driver, trace and exit state is
// global, so the fixture resets it before each test.
int exitCode = -1;
// Returns to its caller, so code after an exit request still runs; -1 stays free to mean that no
// exit was asked for.
void RecordExit(int code) { exitCode = code; }

class InputTest : public ::testing::Test {
protected:
    // The exit code is cleared last, so neither an earlier test nor the resets themselves can
    // leave a value behind. The motion sums need no reset, because GoogleTest builds a new fixture
    // object for each test.
    void SetUp() override
    {
        ResetGraphState();
        SetExitHandler(RecordExit);
        ResetBiosState();
        SetHeadlessMouse(true);
        MouseDriverReset();
        exitCode = -1;
    }

    // The input routine's way of asking the mouse: buttons in order, then
    // the motion counters against thresholds of 25 and 15 mickeys.
    int PollMouse()
    {
        // Reading a release count also clears it, so each click is reported once. A button returns
        // before the motion counters are read, which leaves pending motion for a later poll.
        if (MouseDriverReleases(0) > 0)
            return 513;
        if (MouseDriverReleases(1) > 0)
            return 514;
        if (MouseDriverReleases(2) > 0)
            return 515;
        int dx, dy;
        MouseDriverMotion(dx, dy);
        // Motion adds up over polls, so small moves count together: three moves of 10 give 10, 20
        // and then 30, and only the third passes 25 and returns 517.
        sumX += dx;
        sumY += dy;
        const int ax = std::abs(sumX), ay = std::abs(sumY);
        // The larger axis decides, and equal sums report nothing. The comma expression clears only
        // the axis that fired and then yields the code; the limit is strict, so 15 is not enough
        // and 16 is.
        if (ay > ax && sumY > 15)
            return sumY = 0, 519;
        if (ay > ax && sumY < -15)
            return sumY = 0, 518;
        if (ay < ax && sumX > 25)
            return sumX = 0, 517;
        if (ay < ax && sumX < -25)
            return sumX = 0, 516;
        return 512;
    }

    // The next event as the program's input routine would see it.
    int NextEvent()
    {
        // The bound turns a script that yields nothing into -2 instead of an endless loop. Several
        // rounds can be needed for one event, since a short move may stay below the thresholds.
        for (int spin = 0; spin < 100; ++spin) {
            // Must come before the queries: a ticks or snap line at the head hides later keys from
            // KeyPressed until this call handles it.
            ScriptIdle();
            // Tested before any key is read, because ReadKeyChar returns Esc once the script has
            // ended and that would look like a real event.
            if (exitCode >= 0)
                return -1;
            if (KeyPressed()) {
                const int c = ReadKeyChar();
                // A zero character announces an extended key whose code follows in a second read.
                // F10 arrives as 0 and then 68, giving 256 + 68 = 324, the same number the script
                // parser uses.
                return c == 0 ? 256 + ReadKeyChar() : c;
            }
            const int m = PollMouse();
            if (m != 512)
                return m;
        }
        return -2;
    }

    // Collects until a negative result, which is -1 for an exit and -2 for no progress. Both end
    // the list the same way, so a caller that cares must look at exitCode.
    std::vector<int> Events(const std::string& script)
    {
        LoadInputScript(script);
        std::vector<int> out;
        for (int e; (e = NextEvent()) >= 0;)
            out.push_back(e);
        return out;
    }

    // Motion not yet reported, in mickeys, carried from one PollMouse call to the next.
    int sumX = 0, sumY = 0;
};

TEST(ScriptParser, EveryLineForm)
{
    // The number in each pair is the expected first argument of the event; the second argument and
    // the file name are checked separately after the loop.
    struct Case {
        const char* line;
        std::vector<std::pair<ScriptKind, int>> events;
    };
    using K = ScriptKind;
    // Extended keys are written as 256 plus their code, and UTF-8 letters become code page 437
    // bytes, so ä is 132. Mouse codes turn into events: 514 is a click of button 514 - 513 = 1,
    // and 517 becomes a move of 26, the smallest that passes the threshold of 25.
    const Case cases[] = {
        {"key Enter", {{K::Key, 13}}},
        {"key esc", {{K::Key, 27}}},
        {"key Backspace", {{K::Key, 8}}},
        {"key Tab", {{K::Key, 9}}},
        {"key Space", {{K::Key, 32}}},
        {"key F1", {{K::Key, 315}}},
        {"key F10", {{K::Key, 324}}},
        {"key Up", {{K::Key, 328}}},
        {"key Down", {{K::Key, 336}}},
        {"key Left", {{K::Key, 331}}},
        {"key Right", {{K::Key, 333}}},
        {"key Home", {{K::Key, 327}}},
        {"key End", {{K::Key, 335}}},
        {"key PgUp", {{K::Key, 329}}},
        {"key PgDn", {{K::Key, 337}}},
        {"key Ins", {{K::Key, 338}}},
        {"key Del", {{K::Key, 339}}},
        {"key Ctrl+Left", {{K::Key, 371}}},
        {"key Ctrl+Right", {{K::Key, 372}}},
        {"key Ctrl+F10", {{K::Key, 359}}},
        {"key a", {{K::Key, 'a'}}},
        {"key A", {{K::Key, 'A'}}},
        {"key ä", {{K::Key, 132}}},
        {"key ß\r", {{K::Key, 225}}},
        {"key  ", {{K::Key, 32}}},
        {"text Aü b", {{K::Key, 'A'}, {K::Key, 129}, {K::Key, ' '}, {K::Key, 'b'}}},
        {"text ", {}},
        {"code 27", {{K::Key, 27}}},
        {"code 371", {{K::Key, 371}}},
        {"code 514", {{K::Click, 1}}},
        {"code 517", {{K::Move, 26}}},
        {"click left", {{K::Click, 0}}},
        {"click right", {{K::Click, 1}}},
        {"click middle", {{K::Click, 2}}},
        {"move -12 40", {{K::Move, -12}}},
        {"point 100 200", {{K::Point, 100}}},
        {"ticks 3000", {{K::Ticks, 3000}}},
        {"snap a b.png", {{K::Snap, 0}}},
        {"# key Enter", {}},
        {"   ", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<ScriptEvent> events;
        ASSERT_TRUE(ParseScriptLine(c.line, events)) << c.line;
        // An assertion rather than an expectation, because the loop below indexes the expected
        // list by the parsed size.
        ASSERT_EQ(events.size(), c.events.size()) << c.line;
        for (size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].kind, c.events[i].first) << c.line;
            if (events[i].kind != K::Snap) {
                EXPECT_EQ(events[i].a, c.events[i].second) << c.line;
            }
        }
    }
    // One vector takes both lines: the parser appends, so the second event lands at index 1.
    std::vector<ScriptEvent> e;
    ParseScriptLine("move -12 40", e);
    ParseScriptLine("snap a b.png", e);
    EXPECT_EQ(e[0].b, 40);
    EXPECT_EQ(e[1].file, "a b.png");
}

TEST(ScriptParser, BadLinesAreSkipped)
{
    // Covers missing, surplus and malformed arguments, names with wrong case or separators, and
    // numbers outside the accepted codes. The twenty-digit value does not fit in 64 bits, so it
    // also tests overflow.
    for (const char* line : {"key",     "key Enterr", "key ab",     "key €",       "code",
                             "code 0",  "code 256",   "code 520",   "code 12a",    "code 99999999999999999999",
                             "click",   "click both", "move 1",     "move a b",    "move 1 2 3",
                             "point 1", "ticks -1",   "ticks",      "ticks 1.5",   "snap",
                             "snap ",   "texts x",    "KEY\tEnter", "\x01\x02\xFF"}) {
        std::vector<ScriptEvent> events;
        EXPECT_FALSE(ParseScriptLine(line, events)) << line;
        // A rejected line must leave nothing half parsed in the caller's vector.
        EXPECT_TRUE(events.empty()) << line;
    }
    // Any bytes, very long lines: skipped or taken, never a crash.
    std::mt19937 rng(3);
    std::string junk;
    for (int i = 0; i < 200000; ++i)
        junk += static_cast<char>(rng() % 256);
    // The leading newline closes the last random line, so "key x" stands on its own. A single line
    // of 1 MiB follows it.
    junk += "\nkey x\n" + std::string(1 << 20, 'k') + "\ntext ";
    // The zero bytes are added through a counted string, since a plain literal would end at the
    // first of them.
    junk += std::string(3, '\0') + "y";
    const auto events = ParseScript(junk);
    // The random part may happen to contain valid lines, so only the last two events are certain.
    // With x directly before y, the zero bytes must have produced no events.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2].a, 'x');
    EXPECT_EQ(events.back().a, 'y');
    // A UTF-8 byte order mark before the first line and a carriage return at its end are both
    // tolerated.
    EXPECT_EQ(ParseScript("\xEF\xBB\xBFkey a\r\nkey b").size(), 2u);
}

TEST(ScriptParser, EchoedBytesCannotReachTheTerminalAsControls)
{
    // Some literals are split because a hex escape takes every hex digit that follows: joined,
    // "\x9f" and "e" would become one number. A backslash is doubled in the output so that escaped
    // bytes can be told from text that looks like them.
    const std::pair<std::string, std::string> cases[] = {
        {"key \x1b[31mred", "key \\x1b[31mred"},
        {"a\tb\x7f", "a\\x09b\\x7f"},
        {"back\\slash", "back\\\\slash"},
        {"Gr\xc3\xb6\xc3\x9f"
         "e \xe2\x82\xac \xf0\x9f\x98\x80",
         "Gr\xc3\xb6\xc3\x9f"
         "e \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"csi \xc2\x9b"
         "2J",
         "csi \\xc2\\x9b2J"},                                             // C1 control in UTF-8
        {"raw \x9b\xff\xc3", "raw \\x9b\\xff\\xc3"},                      // no UTF-8, cut sequence
        {"\xe0\x80\xaf \xed\xa0\x80", "\\xe0\\x80\\xaf \\xed\\xa0\\x80"}, // overlong, surrogate
    };
    // The failure message prints the escaped form, keeping raw control bytes off the terminal here
    // too.
    for (const auto& [bytes, shown] : cases)
        EXPECT_EQ(EscapeForTerminal(bytes), shown) << shown;

    testing::internal::CaptureStderr();
    ParseScript("key a\nkey \x1b]0;owned\x07\x1b[2J\n");
    const std::string echo = testing::internal::GetCapturedStderr();
    EXPECT_EQ(echo, "kurvo: input script line 2 skipped: key \\x1b]0;owned\\x07\\x1b[2J\n");
}

TEST_F(InputTest, EventsArriveInScriptOrderWhateverTheProgramPolls)
{
    // The three moves of 10 make a single 517, and -16 upwards is just enough for 518.
    EXPECT_EQ(Events("click right\nmove 30 0\nclick left\nkey Enter\nkey F1\n"
                     "move 10 0\nmove 10 0\nmove 10 0\nmove 0 -16\ncode 516\ntext ab\n"),
              (std::vector<int>{514, 517, 513, 13, 315, 517, 518, 516, 'a', 'b'}));
    EXPECT_EQ(exitCode, 2); // used up
}

TEST_F(InputTest, TicksAndSnapWaitAtTheHeadAndFenceTheLookAhead)
{
    LoadInputScript("key a\nticks 40\nkey b\n");
    EXPECT_TRUE(ScriptEventPending());
    EXPECT_EQ(ReadKeyChar(), 'a');
    // The ticks line is now at the head. Polling neither sees past it to "key b" nor runs it, so
    // the clock stays at 0 until ScriptIdle.
    EXPECT_FALSE(ScriptEventPending());
    EXPECT_FALSE(KeyPressed());
    EXPECT_EQ(BiosTicks(), 0u);
    ScriptIdle();
    EXPECT_EQ(BiosTicks(), 40u);
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKeyChar(), 'b');
    EXPECT_EQ(exitCode, -1);
    // Nothing is left in the script, so this idle call is what reports exit code 2.
    ScriptIdle();
    EXPECT_EQ(exitCode, 2);
    // A program waiting for a key lets ticks pass; the end gives Esc after
    // the exit handler.
    exitCode = -1;
    LoadInputScript("ticks 5\nclick left\nkey F10");
    // The blocking read works through the ticks and the click to reach F10, then hands it over in
    // two parts, 0 and 68.
    EXPECT_EQ(ReadKeyChar(), 0);
    EXPECT_EQ(ReadKeyChar(), 68);
    // Loading a new script does not restart the clock: 40 from the first script plus 5.
    EXPECT_EQ(BiosTicks(), 45u);
    EXPECT_EQ(MouseDriverReleases(0), 1); // the click happened meanwhile
    EXPECT_EQ(ReadKeyChar(), 27);
    EXPECT_EQ(exitCode, 2);
}

TEST_F(InputTest, DiscardingDropsLiveInputOnly)
{
    LoadInputScript("click left\nkey x\n");
    LiveKey('q');
    LiveMouseButton(1, true);
    LiveMouseButton(1, false);
    DiscardLiveInput();
    // The program's own counter reset after a discard leaves the script alone.
    for (int b = 0; b < 3; ++b) {
        MouseDriverPresses(b);
        MouseDriverReleases(b);
    }
    int dx, dy;
    MouseDriverMotion(dx, dy);
    // The key is in the script but stands behind the click, so it is not visible until PollMouse
    // has taken the click.
    EXPECT_FALSE(KeyPressed());
    EXPECT_EQ(PollMouse(), 513);
    // Getting x here also shows that the live q was dropped.
    EXPECT_EQ(ReadKeyChar(), 'x');
}

TEST_F(InputTest, SavedDriverStateLeavesAScriptClickInPlace)
{
    LoadInputScript("click middle\n");
    std::vector<uint8_t> state(static_cast<size_t>(MouseDriverStateSize()));
    MouseDriverSaveState(state.data());
    // This read uses up the release. After the restore both counts are 1 again, and the last read
    // finds 0, so the click comes back exactly once.
    EXPECT_EQ(MouseDriverReleases(2), 1);
    MouseDriverRestoreState(state.data());
    EXPECT_EQ(MouseDriverPresses(2), 1);
    EXPECT_EQ(MouseDriverReleases(2), 1);
    EXPECT_EQ(MouseDriverReleases(2), 0);
}

TEST_F(InputTest, MotionMovesThePositionInPixels)
{
    LoadInputScript("point 100 100\nmove 10 8\nmove -500 0\npoint 700 20\n");
    int x, y, buttons, dx, dy;
    MouseDriverPosition(x, y, buttons);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 100);
    MouseDriverMotion(dx, dy); // takes the move
    EXPECT_EQ(dx, 10);
    EXPECT_EQ(dy, 8);
    MouseDriverSetRange(50, 0, 600, 479);
    MouseDriverPosition(x, y, buttons); // takes the far move left
    EXPECT_EQ(x, 50);
    // The earlier move of 8 mickeys down is 4 pixels, so 100 becomes 104. The move of -500 would
    // leave the range on the left, and x stops at its lower bound of 50.
    EXPECT_EQ(y, 104); // 16 mickeys per 8 pixels down
    MouseDriverPosition(x, y, buttons);
    // The script asked for 700; absolute points are held to the range as well.
    EXPECT_EQ(x, 600);
    EXPECT_EQ(y, 20);
    // A larger screen widens the range.
    int driver = InstallUserDriver("HEADLESS"), mode = 1;
    InitGraph(driver, mode, "");
    // Both coordinates lie outside the range set above, 600 by 479, so reaching them proves that
    // opening the graph widened it.
    LoadInputScript("point 790 590\n");
    MouseDriverPosition(x, y, buttons);
    EXPECT_EQ(x, 790);
    EXPECT_EQ(y, 590);
    CloseGraph();
    // Without a mouse, mouse lines are passed over.
    SetHeadlessMouse(false);
    LoadInputScript("click left\nmove 40 0\nkey z\n");
    EXPECT_FALSE(MouseDriverReset());
    EXPECT_EQ(MouseDriverReleases(0), 0);
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKeyChar(), 'z');
}

TEST_F(InputTest, SnapWritesThePaletteImage)
{
    SetFillStyle(SolidFill, 12);
    Bar(0, 0, 9, 9);
    const std::string file = "platform_snap_test.png";
    // Removes a leftover from an earlier run, which could otherwise pass for a new picture.
    std::remove(file.c_str());
    LoadInputScript("snap " + file + "\n");
    // Loading a data file changes the directory; script names keep
    // meaning the directory the program started in.
    char start[4096];
    ASSERT_TRUE(getcwd(start, sizeof start));
    ASSERT_EQ(chdir("/"), 0);
    ScriptIdle();
    ASSERT_EQ(chdir(start), 0);
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The sum is the 8 byte signature with the 25 byte IHDR chunk, then 12 bytes of chunk framing
    // and 16 palette entries of 3 bytes.
    ASSERT_GT(png.size(), 33u + 12 + 48);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // Goes through unsigned char because plain char may be signed: 640 is stored as 2 and 128, and
    // 128 would otherwise read as -128.
    const auto u8 = [&](size_t i) { return static_cast<unsigned char>(png[i]); };
    EXPECT_EQ(u8(18) * 256 + u8(19), 640); // IHDR width
    EXPECT_EQ(u8(22) * 256 + u8(23), 480);
    EXPECT_EQ(u8(25), 3); // palette colour type
    const size_t plte = png.find("PLTE");
    ASSERT_NE(plte, std::string::npos);
    // The position found is that of the chunk type, so 4 skips the name and 12 * 3 skips twelve
    // RGB entries.
    EXPECT_EQ(u8(plte + 4 + 12 * 3), 255); // colour 12: light red
    EXPECT_EQ(u8(plte + 4 + 12 * 3 + 1), 85);
    std::remove(file.c_str());
    EXPECT_FALSE(SnapScreen("/nonexistent-dir/x.png"));
}

// A scratch directory of the test's own, removed with everything in it.
class Scratch {
public:
    Scratch()
    {
        // A writable array, since mkdtemp replaces the X characters in place.
        char name[] = "/tmp/kurvo_snap.XXXXXX";
        EXPECT_TRUE(mkdtemp(name));
        path = name;
    }
    // Symbolic links are removed themselves and not followed, so a link to a device leaves the
    // device alone.
    ~Scratch() { std::filesystem::remove_all(path); }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    // The names in a directory, sorted ("." and ".." left out).
    static std::vector<std::string> Names(const std::string& dir)
    {
        std::vector<std::string> names;
        if (DIR* d = opendir(dir.c_str())) {
            while (const dirent* e = readdir(d))
                if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                    names.push_back(e->d_name);
            closedir(d);
        }
        // readdir promises no order, and the tests compare whole lists.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string path;
};

// A missing file reads as an empty string, so comparing with the expected content fails instead of
// passing unnoticed.
std::string ReadFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

// The size test comes first because substr throws when its start lies beyond the end.
bool IsPng(const std::string& bytes) { return bytes.size() > 100 && bytes.substr(1, 3) == "PNG"; }

TEST_F(InputTest, FailedSnapKeepsTheOldFileAndEveryName)
{
    Scratch dir;
    SetFillStyle(SolidFill, 12);
    Bar(0, 0, 300, 200);
    OutTextXY(10, 300, "a picture bigger than the old file");

    // A write that fails halfway (the file size limit stands for a full
    // disk): the old picture stays, no temporary is left.
    WriteFile(dir / "old.png", "old picture");
    {
        struct sigaction ignore {
        }, previous{};
        // By default SIGXFSZ ends the process; ignored, it lets the write fail with EFBIG instead.
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &previous);
        rlimit limit{}, saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        limit = saved;
        // Only the soft limit is lowered, so it can be raised again below. 64 bytes are fewer than
        // a PNG header and palette need.
        limit.rlim_cur = 64;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        errno = 0;
        const bool written = SnapScreen(dir / "old.png");
        // Saved at once, since the restoring calls may change errno. The limit applies to the
        // whole process, so it is lifted before any expectation writes output.
        const int error = errno;
        setrlimit(RLIMIT_FSIZE, &saved);
        sigaction(SIGXFSZ, &previous, nullptr);
        EXPECT_FALSE(written);
        EXPECT_EQ(error, EFBIG);
    }
    EXPECT_EQ(ReadFile(dir / "old.png"), "old picture");
    EXPECT_EQ(Scratch::Names(dir.path), std::vector<std::string>{"old.png"});

    // A device that reports a full disk, named through a link: the link and
    // the device stay.
    ASSERT_EQ(symlink("/dev/full", (dir / "full.png").c_str()), 0);
    errno = 0;
    EXPECT_FALSE(SnapScreen(dir / "full.png"));
    EXPECT_EQ(errno, ENOSPC);
    struct stat st;
    // lstat looks at the link itself, while the later stat follows it to the device.
    ASSERT_EQ(lstat((dir / "full.png").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));

    // A pipe nobody reads: refused at once instead of waiting for a reader.
    ASSERT_EQ(mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    errno = 0;
    EXPECT_FALSE(SnapScreen(dir / "pipe.png"));
    EXPECT_EQ(errno, ENXIO);
    ASSERT_EQ(lstat((dir / "pipe.png").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    // A directory is no picture file.
    ASSERT_EQ(mkdir((dir / "dir.png").c_str(), 0700), 0);
    EXPECT_FALSE(SnapScreen(dir / "dir.png"));
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(Scratch::Names(dir.path), (std::vector<std::string>{"dir.png", "full.png", "old.png", "pipe.png"}));
}

// SIGTERM, SIGINT or SIGHUP while the picture goes into its temporary: the
// old picture stays and no temporary is left behind.
TEST_F(InputTest, ASignalDuringASnapRemovesTheTemporary)
{
    Scratch dir;
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        WriteFile(dir / "old.png", "old picture");
        // The signal is meant to kill its receiver, so the snap runs in a child and the parent
        // inspects what is left.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Static storage lets the lambda below use the value without capturing it.
            static int pending;
            pending = signalNumber;
            // The child inherits signal settings, and an ignored SIGHUP, for example, would not
            // end it.
            signal(signalNumber, SIG_DFL);
            snapWriteHook = [] { kill(getpid(), pending); };
            SnapScreen(dir / "old.png");
            // _exit skips destructors, so a surviving child does not delete the scratch directory
            // the parent still needs. Its status 0 then fails the WIFSIGNALED check.
            _exit(0); // not reached when the signal ends the program
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status)) << signalNumber;
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), signalNumber);
        }
        EXPECT_EQ(ReadFile(dir / "old.png"), "old picture") << signalNumber;
        EXPECT_EQ(Scratch::Names(dir.path), std::vector<std::string>{"old.png"}) << signalNumber;
    }
    // After a finished snap the program's own handling of the signals is back.
    ASSERT_TRUE(SnapScreen(dir / "new.png"));
    struct sigaction now {};
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST_F(InputTest, SnapReplacesTheRealTargetOfALinkAndFeedsAPipe)
{
    Scratch dir;
    Bar(0, 0, 20, 20);
    ASSERT_EQ(mkdir((dir / "real").c_str(), 0700), 0);
    WriteFile(dir / "real/picture.png", "old picture");
    ASSERT_EQ(chmod((dir / "real/picture.png").c_str(), 0640), 0);
    ASSERT_EQ(symlink("real/picture.png", (dir / "link.png").c_str()), 0);
    ASSERT_EQ(symlink("real/new.png", (dir / "dangling.png").c_str()), 0);

    EXPECT_TRUE(SnapScreen(dir / "link.png"));
    EXPECT_TRUE(SnapScreen(dir / "dangling.png"));
    struct stat st;
    ASSERT_EQ(lstat((dir / "link.png").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(lstat((dir / "dangling.png").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_TRUE(IsPng(ReadFile(dir / "real/picture.png")));
    EXPECT_TRUE(IsPng(ReadFile(dir / "real/new.png")));
    ASSERT_EQ(stat((dir / "real/picture.png").c_str(), &st), 0);
    // The mask keeps the permission bits and drops the file type. 0640 shows that the replaced
    // file kept the mode of the old one.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Scratch::Names(dir.path), (std::vector<std::string>{"dangling.png", "link.png", "real"}));
    EXPECT_EQ(Scratch::Names(dir / "real"), (std::vector<std::string>{"new.png", "picture.png"}));

    // A pipe with a reader gets the picture as it is written.
    ASSERT_EQ(mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    // Without O_NONBLOCK this open would wait for a writer, and the only writer is this same
    // thread, further down.
    const int reader = open((dir / "pipe.png").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(SnapScreen(dir / "pipe.png"));
    std::string got(1 << 16, '\0');
    // The picture is read only after the snap has returned, so it has to fit in the pipe's buffer.
    const ssize_t n = read(reader, got.data(), got.size());
    close(reader);
    ASSERT_GT(n, 0);
    got.resize(static_cast<size_t>(n));
    EXPECT_EQ(got, ReadFile(dir / "real/new.png"));
}

TEST_F(InputTest, SnapGivesUpOnAPipeThatTakesNothingForTenSeconds)
{
    Scratch dir;
    ASSERT_EQ(mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    // The reader must be opened first: a non-blocking open for writing fails when nobody reads. It
    // also stays open without reading, so the snap meets a full pipe and not a broken one.
    const int reader = open((dir / "pipe.png").c_str(), O_RDONLY | O_NONBLOCK);
    const int filler = open((dir / "pipe.png").c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_GE(filler, 0);
    const std::string block(4096, 'x');
    // Stops when the full pipe refuses another block; the non-blocking descriptor returns an error
    // instead of waiting.
    while (write(filler, block.data(), block.size()) > 0) {}
    errno = 0;
    EXPECT_FALSE(SnapScreen(dir / "pipe.png"));
    EXPECT_EQ(errno, ETIMEDOUT);
    close(filler);
    close(reader);
}

// The trace file of each case is chosen anew; the environment's own stays.
TEST_F(InputTest, UnwritableTraceEndsTheRunAndSaysWhy)
{
    if (std::getenv("KURVO_TRACE"))
        GTEST_SKIP();
    const std::pair<std::string, std::string> cases[] = {
        {"/nonexistent-dir/trace.txt", "/nonexistent-dir/trace.txt: " + std::string(std::strerror(ENOENT))},
        {"/dev/full", "/dev/full: " + std::string(std::strerror(ENOSPC))},
        {"/tmp", "/tmp: " + std::string(std::strerror(EISDIR))},
        {"/nonexistent-dir/\x1b[2J.txt", "/nonexistent-dir/\\x1b[2J.txt: " + std::string(std::strerror(ENOENT))},
    };
    for (const auto& [name, reason] : cases) {
        setenv("KURVO_TRACE", name.c_str(), 1);
        // Forgets the trace file of the previous case, so the next call looks at the changed
        // environment.
        ResetBiosState();
        exitCode = -1;
        testing::internal::CaptureStderr();
        Trace("message eins");
        // The second call must stay silent: the exact comparison below allows one message for the
        // two lines.
        Trace("message zwei");
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(exitCode, 1) << name;
        EXPECT_EQ(said, "kurvo: cannot write the trace file " + reason + "; the run ends\n");
    }
    // The first input query fixes the trace as well, before any line is traced.
    setenv("KURVO_TRACE", "/nonexistent-dir/trace.txt", 1);
    ResetBiosState();
    exitCode = -1;
    testing::internal::CaptureStderr();
    KeyPressed();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write the trace file"), std::string::npos);
    EXPECT_EQ(exitCode, 1);
    // The variable is removed before the reset, so later tests start with no trace file.
    unsetenv("KURVO_TRACE");
    ResetBiosState();
}

TEST_F(InputTest, TraceAppendsUtf8Lines)
{
    // The trace file is fixed at the first line written; this test only
    // runs when the environment names none.
    if (std::getenv("KURVO_TRACE"))
        GTEST_SKIP();
    const std::string file = "platform_trace_test.txt";
    std::remove(file.c_str());
    setenv("KURVO_TRACE", file.c_str(), 1);
    ResetBiosState();
    // The text is in code page 437, where 0x94 is ö and 0xE1 is ß; the file gets UTF-8, and the
    // line break becomes a space so that one message stays one line.
    Trace("message Gr\x94\xE1"
          "e\nzwei");
    Sound(880, 100);
    // Read while the trace is still in use, so each line has to reach the file as soon as it is
    // traced.
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "message Größe zwei\nbeep\n");
    unsetenv("KURVO_TRACE");
    ResetBiosState();
    std::remove(file.c_str());
}

} // namespace

// The output menu and the common flow of the output commands, driven by
// input scripts on the HEADLESS driver; port output through device files;
// PCX pictures drawn on the screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "devices/output.h"
#include "devices/ports.h"
#include "devices_fixture.h"
#include "model/errors.h"
#include "platform/bios.h"
#include "platform/graph.h"
#include "platform/pcx.h"
#include "ui/dialog.h"
#include "ui/input.h"
#include "ui/savearea.h"

namespace {

const char* kTrace = "devices_tests_trace.txt";

struct ScriptUsedUp : std::runtime_error {
    ScriptUsedUp() : std::runtime_error("the input script was used up") {}
};

class OutputFlowTest : public DevicesTest {
protected:
    static void SetUpTestSuite()
    {
        setenv("KURVO_TRACE", kTrace, 1);
        setenv("DEVICES_TESTSGRAPH", "GD:HEADLESS", 1);
        SetExitHandler([](int) { throw ScriptUsedUp(); });
    }

    void SetUp() override
    {
        DevicesTest::SetUp();
        ResetKeyLines();
        ResetInputState();
        ResetSaveAreaHeapLimit();
        SetHeadlessMouse(false);
        LoadInputScript("");
        if (!GraphicsActive()) {
            ASSERT_TRUE(StartGraphics());
        }
        screenSettings.driverPath = Cp437(KURVO_BUILD_DIR);
        FullScreen();
        before_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        traceStart_ = Trace().size();
        unsetenv("KURVO_LPT1");
        unsetenv("KURVO_COM1");
    }
    void TearDown() override { std::filesystem::current_path(before_); }

    static std::string Trace()
    {
        return ReadFileBytes((std::filesystem::path(KURVO_BUILD_DIR) / "tests" / kTrace).string());
    }
    // Runs the output menu with the keys; returns the trace it wrote.
    std::string RunMenu(const std::string& keys)
    {
        LoadInputScript(keys);
        const size_t start = Trace().size();
        OutputMenu();
        return Trace().substr(start);
    }

    std::filesystem::path before_;
    size_t traceStart_ = 0;
};

} // namespace

TEST_F(OutputFlowTest, PostScriptToAFileWithTheSuggestedName)
{
    BuildScene();
    const std::string trace = RunMenu("key o\nkey Enter\nkey Enter\n");
    EXPECT_EQ(trace, "dialog Ausgabe auf Drucker...\nchosen 5\ndialog Postscript-Ausgabe\ninput Datei: \n"
                     "entered .ps\nnotice Einen Augenblick bitte ...\nbeep\nchosen 1\n");
    const std::vector<std::string> lines = FileLines(Path(".ps"));
    ASSERT_GT(lines.size(), 20u);
    EXPECT_EQ(lines[1], "%%Title: .ps");
    EXPECT_EQ(lines[4], "%%BoundingBox: 0 0 340 227");
}

TEST_F(OutputFlowTest, OverwriteQuestionAndIncorrectNames)
{
    baseName = "messung";
    WriteFileBytes(Path("messung.ps"), "old");
    std::string trace = RunMenu("key o\nkey Enter\nkey Enter\nkey n\n");
    EXPECT_NE(trace.find("entered messung.ps\nask Datei existiert. Überschreiben ?\nanswer no\n"), std::string::npos);
    EXPECT_EQ(trace.find("beep"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(Path("messung.ps")), "old");

    trace = RunMenu("key o\nkey Enter\nkey Up\ntext keinverz/x.ps\nkey Enter\nkey Space\n");
    // A name that cannot be created is refused with the system's reason.
    EXPECT_NE(trace.find("entered keinverz/x.ps\nmessage Pfad nicht gefunden\n"), std::string::npos) << trace;
    // A relative path into an existing directory works; so do blanks and umlauts.
    std::filesystem::create_directory(Path("unter"));
    trace = RunMenu("key o\nkey Enter\nkey Up\ntext unter/Grüße aus Köln.ps\nkey Enter\n");
    EXPECT_NE(trace.find("beep"), std::string::npos) << trace;
    EXPECT_TRUE(std::filesystem::exists(Path("unter/Grüße aus Köln.ps")));
    EXPECT_EQ(FileLines(Path("unter/Grüße aus Köln.ps"))[1], Cp437("%%Title: Grüße aus Köln.ps"));
    // Cancelling the name writes nothing.
    trace = RunMenu("key o\nkey Enter\nkey Esc\n");
    EXPECT_NE(trace.find("cancelled\n"), std::string::npos);
    EXPECT_EQ(trace.find("notice"), std::string::npos);
}

// A chosen font without its file: the output is made in font 1, and a
// notice names the missing file before the closing beep.
TEST_F(OutputFlowTest, AMissingChosenFontIsNamedAndTheOutputGoesOn)
{
    BuildScene();
    std::filesystem::create_directories(Path("fonts"));
    std::filesystem::copy_file(FontDir() + "TRIP.chr", Path("fonts/TRIP.chr"));
    screenSettings.driverPath = Cp437(Path("fonts"));
    config.psFont = 4;
    const std::string trace = RunMenu("key o\nkey Enter\nkey Enter\nkey Space\n");
    const size_t notice = trace.find("message Zeichensatz-Datei GOTH.chr nicht gefunden! Texte in Zeichensatz 1.\n");
    EXPECT_NE(notice, std::string::npos) << trace;
    EXPECT_NE(trace.find("beep", notice), std::string::npos) << trace;
    EXPECT_GT(FileLines(Path(".ps")).size(), 100u);
}

TEST_F(OutputFlowTest, MissingFontAndWriteErrorsAreReported)
{
    screenSettings.driverPath = Cp437(Path("nofonts"));
    std::string trace = RunMenu("key o\nkey Enter\nkey Enter\nkey Space\n");
    EXPECT_NE(trace.find("message Grafik-Fehler: Graphics error (8)\n"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("beep"), std::string::npos);

    // A full disk: the partial file stays, the program goes on.
    screenSettings.driverPath = Cp437(KURVO_BUILD_DIR);
    BuildScene();
    std::filesystem::create_symlink("/dev/full", Path("voll.ps"));
    trace = RunMenu("key o\nkey Enter\nkey Up\ntext voll.ps\nkey Enter\nkey j\nkey Space\n");
    EXPECT_NE(trace.find("message Schreibfehler auf Diskette/Platte\n"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("beep"), std::string::npos);
    std::filesystem::create_symlink("/dev/full", Path("voll.plt"));
    trace = RunMenu("key P\nkey Enter\nkey Up\ntext voll.plt\nkey Enter\nkey j\nkey Space\n");
    EXPECT_NE(trace.find("message Schreibfehler auf Diskette/Platte\n"), std::string::npos) << trace;
    std::filesystem::create_symlink("/dev/full", Path("voll.tex"));
    trace = RunMenu("key T\nkey Enter\nkey Up\ntext voll.tex\nkey Enter\nkey j\nkey Space\n");
    EXPECT_NE(trace.find("message Schreibfehler auf Diskette/Platte\n"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("beep"), std::string::npos) << trace;
    std::filesystem::create_symlink("/dev/full", Path("voll.prn"));
    trace = RunMenu("key D\nkey Enter\nkey Up\ntext voll.prn\nkey Enter\nkey j\nkey Space\n");
    EXPECT_NE(trace.find("message Schreibfehler auf Diskette/Platte\n"), std::string::npos) << trace;
}

TEST_F(OutputFlowTest, PortOutputCopiesAndDeletesTheTemporaryFile)
{
    BuildScene();
    config.psToFile = false;
    setenv("KURVO_LPT1", Path("drucker").c_str(), 1);
    // Declined: nothing sent, kurvo.tmp stays.
    std::string trace = RunMenu("key o\nkey Enter\nkey n\n");
    EXPECT_EQ(trace,
              "dialog Ausgabe auf Drucker...\nchosen 5\ndialog Postscript-Ausgabe\nnotice Einen Augenblick bitte ...\n"
              "ask Ist der Drucker eingeschaltet ?\nanswer no\nchosen 1\n");
    ASSERT_TRUE(std::filesystem::exists(Path("kurvo.tmp")));
    const std::string sent = ReadFileBytes(Path("kurvo.tmp"));
    EXPECT_FALSE(std::filesystem::exists(Path("drucker")));
    // Accepted: the bytes arrive exactly, kurvo.tmp is gone.
    trace = RunMenu("key o\nkey Enter\nkey j\n");
    EXPECT_NE(trace.find("answer yes\nbeep\nchosen 1\n"), std::string::npos) << trace;
    EXPECT_FALSE(std::filesystem::exists(Path("kurvo.tmp")));
    EXPECT_TRUE(ReadFileBytes(Path("drucker")) == sent);
    // A missing device: 151 and its text; the temporary file is deleted anyway.
    setenv("KURVO_LPT1", Path("kein/drucker").c_str(), 1);
    trace = RunMenu("key o\nkey Enter\nkey j\nkey Space\n");
    EXPECT_NE(trace.find("message Peripheriegerät nicht bekannt/nicht angeschlossen\n"), std::string::npos) << trace;
    EXPECT_FALSE(std::filesystem::exists(Path("kurvo.tmp")));
    // The plotter has its own question and progress box.
    config.plotToFile = false;
    setenv("KURVO_COM1", Path("plotter").c_str(), 1);
    trace = RunMenu("key P\nkey Enter\nkey j\n");
    EXPECT_NE(trace.find("ask Ist der Plotter eingeschaltet ?\nanswer yes\nnotice Plotte ...\nbeep\nchosen 1\n"),
              std::string::npos)
        << trace;
    EXPECT_EQ(ReadFileBytes(Path("plotter")).substr(0, 8), "IN;DF;PS");
}

TEST_F(OutputFlowTest, PlantedLinksAtTheTemporaryNamesReachNoVictim)
{
    // Another user plants links under the names the outputs used for their
    // temporaries; the victims stay as they are and the outputs still work.
    BuildScene();
    WriteFileBytes(Path("victim"), "precious");
    std::filesystem::create_symlink(Path("victim"), Path("kurvo.tmp"));
    std::filesystem::create_symlink(Path("victim"), Path("bmptoprn.tmp"));
    config.psToFile = false;
    setenv("KURVO_LPT1", Path("drucker").c_str(), 1);
    // Declined: the output is kept as kurvo.tmp, a file of its own.
    std::string trace = RunMenu("key o\nkey Enter\nkey n\n");
    EXPECT_NE(trace.find("answer no\n"), std::string::npos) << trace;
    EXPECT_EQ(ReadFileBytes(Path("victim")), "precious");
    EXPECT_FALSE(std::filesystem::is_symlink(Path("kurvo.tmp")));
    EXPECT_EQ(ReadFileBytes(Path("kurvo.tmp")).substr(0, 4), "%!PS");
    // Accepted, with a link planted again: sent whole, nothing left.
    std::filesystem::remove(Path("kurvo.tmp"));
    std::filesystem::create_symlink(Path("victim"), Path("kurvo.tmp"));
    trace = RunMenu("key o\nkey Enter\nkey j\n");
    EXPECT_NE(trace.find("answer yes\nbeep\n"), std::string::npos) << trace;
    EXPECT_EQ(ReadFileBytes(Path("victim")), "precious");
    EXPECT_EQ(ReadFileBytes(Path("drucker")).substr(0, 4), "%!PS");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(Path("kurvo.tmp"))));
    // The printer converts beside its file into a temporary of its own.
    config.printerWidth = 40;
    config.printerHeight = 30;
    trace = RunMenu("key D\nkey Enter\nkey Up\ntext laser.prn\nkey Enter\n");
    EXPECT_NE(trace.find("beep\n"), std::string::npos) << trace;
    EXPECT_EQ(ReadFileBytes(Path("victim")), "precious");
    EXPECT_TRUE(std::filesystem::is_symlink(Path("bmptoprn.tmp")));
    EXPECT_EQ(ReadFileBytes(Path("laser.prn")).substr(0, 2), "\x1b"
                                                             "E");
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        EXPECT_NE(entry.path().filename().string().rfind(".kurvo-", 0), 0u) << entry.path();
}

TEST_F(OutputFlowTest, AbsoluteNamesAndPipesAsOutputs)
{
    BuildScene();
    // An absolute name is taken as it is (a short one: the input line has
    // room for 79 characters).
    const std::string out = "/tmp/kurvo-out-" + std::to_string(getpid());
    std::filesystem::create_directory(out);
    std::string trace = RunMenu("key o\nkey Enter\nkey Up\ntext " + out + "/fig1.eps\nkey Enter\n");
    EXPECT_NE(trace.find("beep\n"), std::string::npos) << trace;
    EXPECT_EQ(FileLines(out + "/fig1.eps")[1], "%%Title: fig1.eps");
    std::filesystem::remove_all(out);
    trace = RunMenu("key o\nkey Enter\nkey Up\ntext " + out + "/fig1.eps\nkey Enter\nkey Space\n");
    EXPECT_NE(trace.find("message Pfad nicht gefunden\n"), std::string::npos) << trace;

    // A pipe nobody reads: the message of a device that is not connected,
    // at once, instead of a hang.
    ASSERT_EQ(mkfifo(Path("pipe.ps").c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    trace = RunMenu("key o\nkey Enter\nkey Up\ntext pipe.ps\nkey Enter\nkey j\nkey Space\n");
    EXPECT_NE(trace.find("message Peripheriegerät nicht bekannt/nicht angeschlossen\n"), std::string::npos) << trace;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // A reader that takes nothing: the ports' time-out and their message.
    const int stalled = open(Path("pipe.ps").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(stalled, 0);
    fcntl(stalled, F_SETPIPE_SZ, 4096);
    SetPortTimeout(300);
    trace = RunMenu("key o\nkey Enter\nkey Up\ntext pipe.ps\nkey Enter\nkey j\nkey Space\n");
    SetPortTimeout(10000);
    close(stalled);
    EXPECT_NE(trace.find("message Fehler beim Schreiben auf Peripheriegerät\n"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("beep"), std::string::npos) << trace;
    // A reader gets the whole output, and its end only at the end.
    const int reader = open(Path("pipe.ps").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string received;
    std::thread drain([reader, &received] {
        char block[4096];
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            const ssize_t n = read(reader, block, sizeof block);
            if (n > 0)
                received.append(block, static_cast<size_t>(n));
            else if (n == 0 && received.find("grestore") != std::string::npos)
                break;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    trace = RunMenu("key o\nkey Enter\nkey Up\ntext pipe.ps\nkey Enter\nkey j\n");
    drain.join();
    close(reader);
    EXPECT_NE(trace.find("beep\n"), std::string::npos) << trace;
    EXPECT_EQ(received.substr(0, 4), "%!PS");
    EXPECT_TRUE(std::filesystem::is_fifo(Path("pipe.ps")));
}

TEST_F(OutputFlowTest, PrinterLatexAndCadCommands)
{
    BuildScene();
    config.printerType = 2;
    config.printerWidth = 40;
    config.printerHeight = 30;
    std::string trace = RunMenu("key D\nkey Enter\nkey Enter\n");
    EXPECT_NE(trace.find("entered .prn\nnotice Einen Augenblick bitte ...\nbeep\nchosen 1\n"), std::string::npos)
        << trace;
    const std::string pcx = ReadFileBytes(Path(".prn"));
    ASSERT_GT(pcx.size(), 128u);
    EXPECT_EQ(pcx[0], 10);
    // Printer to a port: the beep comes before the port question.
    config.printerToFile = false;
    config.printerType = 0;
    setenv("KURVO_LPT1", Path("laser").c_str(), 1);
    trace = RunMenu("key D\nkey Enter\nkey j\n");
    EXPECT_NE(trace.find("beep\nask Ist der Drucker eingeschaltet ?\nanswer yes\nnotice Drucke ...\n"),
              std::string::npos)
        << trace;
    EXPECT_EQ(ReadFileBytes(Path("laser")).substr(0, 2), "\x1b"
                                                         "E");

    trace = RunMenu("key T\nkey Enter\nkey Enter\n");
    EXPECT_NE(trace.find("entered .tex\nnotice Einen Augenblick bitte ...\nbeep\nchosen 1\n"), std::string::npos)
        << trace;
    EXPECT_EQ(FileLines(Path(".tex"))[0], "\\documentstyle[emlines2]{article}");
    trace = RunMenu("key s\nkey Enter\nkey Enter\n");
    EXPECT_NE(trace.find("entered .scr\nnotice Einen Augenblick bitte ...\nbeep\nchosen 1\n"), std::string::npos)
        << trace;
    EXPECT_EQ(FileLines(Path(".scr")).back(), "zoom grenzen");
}

TEST_F(OutputFlowTest, PortErrorsAndBlocks)
{
    // No port of that number.
    WriteFileBytes(Path("f"), "x");
    EXPECT_EQ(SendFileToPort(Path("f"), 8), 105);
    // A device file that does not exist.
    setenv("KURVO_LPT2", "/dev/kurvo-kein-drucker", 1);
    EXPECT_EQ(SendFileToPort(Path("f"), 1), 151);
    setenv("KURVO_LPT2", dir_.c_str(), 1); // a directory
    EXPECT_EQ(SendFileToPort(Path("f"), 1), 151);
    // A file of exactly 1024 bytes arrives whole.
    std::string block(1024, 'a');
    block[1023] = 'z';
    WriteFileBytes(Path("k"), block);
    setenv("KURVO_LPT2", Path("out").c_str(), 1);
    EXPECT_EQ(SendFileToPort(Path("k"), 1), 0);
    EXPECT_EQ(ReadFileBytes(Path("out")), block);
    EXPECT_EQ(SendFileToPort(Path("missing"), 1), 2);
    // A full device: 159.
    setenv("KURVO_LPT2", "/dev/full", 1);
    EXPECT_EQ(SendFileToPort(Path("k"), 1), 159);
    // A device that accepts nothing: 160 after the time-out.
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    const int reader = open(Path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    WriteFileBytes(Path("big"), std::string(1 << 20, 'b'));
    setenv("KURVO_LPT2", Path("fifo").c_str(), 1);
    SetPortTimeout(300);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SendFileToPort(Path("big"), 1), 160);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    SetPortTimeout(10000);
    close(reader);
    unsetenv("KURVO_LPT2");
    EXPECT_EQ(PortDeviceName(1), "/dev/lp1");
    EXPECT_EQ(PortDeviceName(7), "/dev/ttyS3");
}

TEST_F(OutputFlowTest, PcxPicturesOnTheScreen)
{
    // A 16 x 2 picture: row 0 all white but pixel 3 black, row 1 all white.
    std::vector<uint8_t> pcx = PcxHeader(2, 2);
    pcx[8] = 15; // xmax 15
    const std::string rows = std::string("\xc1\xef\xc1\xff", 4) + std::string("\xc2\xff", 2);
    pcx.insert(pcx.end(), rows.begin(), rows.end());
    SetColor(0);
    Bar(0, 0, 40, 40);
    EXPECT_EQ(DrawPcxPicture(pcx, 10, 20, 12), 0);
    int coloured = 0;
    for (int y = 0; y <= 40; ++y)
        for (int x = 0; x <= 40; ++x)
            coloured += GetPixel(x, y) == 12;
    EXPECT_EQ(coloured, 1);
    EXPECT_EQ(GetPixel(13, 20), 12);
    int w = 0, h = 0;
    EXPECT_EQ(PcxPictureSize(pcx, w, h), 0);
    EXPECT_EQ(w, 15);
    EXPECT_EQ(h, 1);

    // All white draws nothing; 256 colours or version 5 are refused.
    std::vector<uint8_t> white = PcxHeader(2, 2);
    const std::string whiteRows(4, '\xff');
    for (int i = 0; i < 2; ++i)
        white.insert(white.end(), {0xc2, 0xff});
    Bar(0, 0, 40, 40);
    EXPECT_EQ(DrawPcxPicture(white, 0, 0, 12), 0);
    std::vector<uint8_t> v5 = pcx;
    v5[1] = 5;
    std::vector<uint8_t> colours256 = pcx;
    colours256[3] = 8;
    EXPECT_EQ(DrawPcxPicture(v5, 0, 0, 12), 221);
    EXPECT_EQ(DrawPcxPicture(colours256, 0, 0, 12), 221);
    EXPECT_EQ(DrawPcxPicture(std::vector<uint8_t>(20, 10), 0, 0, 12), 221);
    // A truncated picture draws what it has and reads nothing beyond it.
    std::vector<uint8_t> cut = pcx;
    cut.resize(129);
    cut[128] = 0xc9;
    EXPECT_EQ(DrawPcxPicture(cut, 0, 0, 12), 0);
    coloured = 0;
    for (int y = 0; y <= 40; ++y)
        for (int x = 0; x <= 40; ++x)
            coloured += GetPixel(x, y) == 12;
    EXPECT_EQ(coloured, 0);
    EXPECT_EQ(PcxPictureSize(std::vector<uint8_t>(128, 0), w, h), 221);
    EXPECT_EQ(w, 0);
}

TEST_F(OutputFlowTest, PictureFileAfterTheOtherItemsWithItsFormatsExtension)
{
    BuildScene();
    baseName = "messung";
    // The eighth row, after the value table (Up from the first); "F" chooses it.
    std::string trace = RunMenu("key Up\nkey Enter\nkey Enter\nkey Enter\n");
    EXPECT_NE(trace.find("chosen 8\ndialog PDF/SVG/PNG anlegen\ninput Datei: \nentered messung.pdf\n"
                         "notice Einen Augenblick bitte ...\nbeep\n"),
              std::string::npos)
        << trace;
    EXPECT_EQ(ReadFileBytes(Path("messung.pdf")).substr(0, 5), "%PDF-");

    config.pictureFormat = 1;
    trace = RunMenu("key F\nkey Enter\nkey Enter\n");
    EXPECT_NE(trace.find("entered messung.svg\n"), std::string::npos) << trace;
    EXPECT_NE(ReadFileBytes(Path("messung.svg")).find("<svg"), std::string::npos);

    // A PNG at the dialog's resolution: 120 x 80 mm at 100 dpi.
    config.pictureFormat = 2;
    config.pictureDpi = 100;
    trace = RunMenu("key F\nkey Enter\nkey Enter\n");
    EXPECT_NE(trace.find("entered messung.png\n"), std::string::npos) << trace;
    const std::string png = ReadFileBytes(Path("messung.png"));
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    const auto be32 = [&png](size_t at) {
        return (static_cast<uint32_t>(static_cast<uint8_t>(png[at])) << 24) |
               (static_cast<uint32_t>(static_cast<uint8_t>(png[at + 1])) << 16) |
               (static_cast<uint32_t>(static_cast<uint8_t>(png[at + 2])) << 8) |
               static_cast<uint32_t>(static_cast<uint8_t>(png[at + 3]));
    };
    EXPECT_NEAR(be32(16), 472.0, 1.0);
    EXPECT_NEAR(be32(20), 315.0, 1.0);

    // A resolution the picture cannot have is the device's error, and nothing is written.
    config.pictureDpi = 5000;
    trace = RunMenu("key F\nkey Enter\nkey Up\ntext gross.png\nkey Enter\nkey Space\n");
    EXPECT_NE(trace.find("message Grafik-Fehler: "), std::string::npos) << trace;
    EXPECT_EQ(trace.find("beep"), std::string::npos) << trace;
}

TEST_F(OutputFlowTest, PictureWriteErrorsShowTheirReason)
{
    BuildScene();
    // A full disk.
    std::filesystem::create_symlink("/dev/full", Path("voll.pdf"));
    std::string trace = RunMenu("key F\nkey Enter\nkey Up\ntext voll.pdf\nkey Enter\nkey j\nkey Space\n");
    EXPECT_NE(trace.find("message Schreibfehler auf Diskette/Platte\n"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("beep"), std::string::npos) << trace;
    // A reader that takes nothing: the time-out of a device, not a disk's
    // write error.
    ASSERT_EQ(mkfifo(Path("pipe.pdf").c_str(), 0600), 0);
    const int stalled = open(Path("pipe.pdf").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(stalled, 0);
    fcntl(stalled, F_SETPIPE_SZ, 4096);
    SetPortTimeout(300);
    trace = RunMenu("key F\nkey Enter\nkey Up\ntext pipe.pdf\nkey Enter\nkey j\nkey Space\n");
    SetPortTimeout(10000);
    close(stalled);
    EXPECT_NE(trace.find("message Fehler beim Schreiben auf Peripheriegerät\n"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("beep"), std::string::npos) << trace;
}

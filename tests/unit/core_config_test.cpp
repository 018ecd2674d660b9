// The configuration block's file image: offsets and start values against a
// hand-built fixture, loading from the two places, the version stop, short
// and odd files, and saving.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "core/configfile.h"
#include "core/startup.h"
#include "model/config.h"

namespace fs = std::filesystem;

namespace {

using Image = std::array<uint8_t, kConfigSize>;

// The text is stored as a length byte followed by the characters, with no terminator.
// PutString(image, 86, "krv") sets byte 86 to 3 and bytes 87 to 89 to the letters. Bytes behind
// the text keep what they held. Nothing checks the length, so the caller must keep the text within
// the 79 characters of a field.
void PutString(Image& image, unsigned at, const std::string& text)
{
    image[at] = static_cast<uint8_t>(text.size());
    std::memcpy(image.data() + at + 1, text.data(), text.size());
}

// Low byte first: 331 is 0x014B and is stored as 0x4B, 0x01. Negative values come out in two's
// complement, so -3 becomes 0xFD, 0xFF.
void Put16(Image& image, unsigned at, int value)
{
    image[at] = static_cast<uint8_t>(value & 0xFF);
    image[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// The bytes are copied because offsets such as 730 are not multiples of four, where writing
// through a float pointer would be undefined.
void PutSingle(Image& image, unsigned at, float value)
{
    std::memcpy(image.data() + at, &value, 4); // x86-64 is little-endian
}

// The start values written down byte by byte from the file layout.
Image StartImage()
{
    // The braces zero the whole image. Each byte not set below is therefore expected to be zero,
    // and the comparison with a fresh block covers the gaps between fields too.
    Image image{};
    PutString(image, 0, "Kurvo Konfiguration Ver. ");
    // The version takes four bytes, 80 to 83. 331 fits the lower two and the upper two stay zero.
    Put16(image, 80, 331);
    Put16(image, 84, 1);
    PutString(image, 86, "krv");
    PutString(image, 166, "*.*");
    image[247] = 1;
    PutString(image, 252, "scr");
    PutSingle(image, 332, 120.0f);
    PutSingle(image, 336, 80.0f);
    PutSingle(image, 340, 3.0f);
    PutString(image, 344, "tex");
    PutSingle(image, 424, 120.0f);
    PutSingle(image, 428, 80.0f);
    PutString(image, 432, "\\rm");
    Put16(image, 512, 12);
    image[515] = 1;
    PutString(image, 516, "prn");
    Put16(image, 596, 120);
    Put16(image, 598, 80);
    Put16(image, 602, 1);
    Put16(image, 604, 12);
    image[606] = 1;
    PutString(image, 608, "ps");
    Put16(image, 688, 120);
    Put16(image, 690, 80);
    Put16(image, 692, 30);
    Put16(image, 694, 100);
    image[696] = 1;
    Put16(image, 698, 1);
    Put16(image, 700, 12);
    image[702] = 1;
    Put16(image, 704, 3);
    Put16(image, 706, 1);
    PutSingle(image, 708, 250.0f);
    PutSingle(image, 712, 170.0f);
    PutSingle(image, 724, 40.0f);
    Put16(image, 728, 6);
    PutSingle(image, 730, 5.0f);
    PutString(image, 736, "plt");
    image[816] = 1;
    image[817] = 4;
    // Five 16-bit values fill bytes 818 to 827, right up to the string at 828.
    const int reserved[] = {640, 480, 18, 1, 16};
    for (int i = 0; i < 5; ++i)
        Put16(image, 818 + 2 * i, reserved[i]);
    PutString(image, 828, "/bin/sh");
    image[988] = 1;
    // Bytes 989 to 992 are left at zero on purpose of the comparison: the block writes a picture
    // format of 0 and a resolution of 300 as zeros.
    image[993] = 0x40;
    Put16(image, 994, 2);
    Put16(image, 996, 100);
    Put16(image, 998, 8);
    Put16(image, 1000, 20);
    Put16(image, 1002, 10);
    Put16(image, 1008, 1);
    Put16(image, 1010, 1);
    // Sixteen 16-bit values from 1118 on; the last one takes bytes 1148 and 1149 and so ends the
    // image.
    const int colours[] = {1, 14, 14, 0, 0, 4, 7, 4, 11, 14, 15, 10, 12, 13, 11, 7};
    for (int i = 0; i < 16; ++i)
        Put16(image, 1118 + 2 * i, colours[i]);
    return image;
}

// Each test runs in a fresh directory of its own, as a user with a clean
// working directory would; the program directory is a second one.
class ConfigFileTest : public ::testing::Test {
protected:
    // The configuration and the start-up state are globals shared by all tests in the process, so
    // they are reset both before and after each one. The files are looked for under the base name
    // set here, as kurvo.cfg.
    void SetUp() override
    {
        ResetConfig();
        ResetStartupState();
        // Process number and test name together keep test processes running side by side out of
        // each other's directories.
        root_ = fs::temp_directory_path() / ("kurvo_config_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "work");
        fs::create_directories(root_ / "program");
        // Has to be read before the change of directory below, because TearDown returns to it.
        old_ = fs::current_path();
        fs::current_path(root_ / "work");
        startup.baseName = "kurvo";
        startup.programDir = (root_ / "program").string() + "/";
    }
    void TearDown() override
    {
        // The process must leave the directory before it is deleted; otherwise the next test's
        // fs::current_path() would fail.
        fs::current_path(old_);
        fs::remove_all(root_);
        ResetConfig();
        ResetStartupState();
    }
    // An existing file is cut to the new content, and a size of 0 leaves an empty file. The stream
    // closes on return, so the bytes are there when the caller loads the configuration.
    static void Write(const fs::path& path, const void* bytes, size_t size)
    {
        std::ofstream out(path, std::ios::binary);
        out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    }
    // A file that cannot be opened gives an empty vector, so a caller should check the size before
    // it relies on an index.
    static std::vector<uint8_t> Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    fs::path root_, old_;
};

} // namespace

// The literal 1150 does not move with kConfigSize, so a field that changes its size makes this
// fail.
TEST(ConfigImage, FieldsFollowEachOtherAndFill1150Bytes)
{
    EXPECT_TRUE(ConfigLayoutValid());
    EXPECT_EQ(ConfigToBytes(ConfigBlock()).size(), 1150u);
}

TEST(ConfigImage, StartValuesMatchTheHandBuiltImage)
{
    const Image expected = StartImage();
    const Image actual = ConfigToBytes(ConfigBlock());
    // ASSERT stops at the first differing byte, whose offset points at the field concerned. With a
    // shifted layout, EXPECT would report nearly everything behind it as well.
    for (unsigned i = 0; i < kConfigSize; ++i)
        ASSERT_EQ(actual[i], expected[i]) << "byte " << i;
}

// Each value put in differs from the start value of its field, so a field read from the wrong
// offset cannot pass by still holding its default.
TEST(ConfigImage, FixtureFieldsLandInTheirFields)
{
    Image image = StartImage();
    Put16(image, 84, 7);
    PutString(image, 86, "dat");
    image[246] = 11;
    image[247] = 0;
    image[250] = 1;
    PutSingle(image, 340, 4.5f);
    // A negative number checks the sign: the bytes 0xFD, 0xFF must be read as -3 and not as 65533.
    Put16(image, 512, -3);
    image[607] = 2;
    image[703] = 6;
    PutSingle(image, 730, 2.25f);
    image[817] = 7;
    PutString(image, 908, "-c ls");
    Put16(image, 1002, 33);
    PutSingle(image, 1004, -1.5f);
    PutString(image, 1012, "a*sin(x)");
    // Four singles of 4 bytes lie ahead of parameters[4], hence 16. The five parameters end at
    // byte 1111 and their five flags follow at 1112 to 1116.
    PutSingle(image, 1092 + 16, 9.0f);
    image[1116] = 1;
    // colours[15] lies 15 * 2 = 30 bytes behind the first colour.
    Put16(image, 1118 + 30, 9);

    ConfigBlock block;
    ConfigFromBytes(block, image.data(), image.size());
    EXPECT_EQ(block.curvesPerFile, 7);
    EXPECT_EQ(block.extension.Str(), "dat");
    EXPECT_EQ(block.fileType, 11);
    EXPECT_FALSE(block.autoDetect);
    EXPECT_EQ(block.textDirection, 1);
    EXPECT_FLOAT_EQ(block.cadTextHeight, 4.5f);
    EXPECT_EQ(block.texFontSize, -3);
    EXPECT_EQ(block.printerType, 2);
    EXPECT_EQ(block.psPort, 6);
    EXPECT_FLOAT_EQ(block.plotTextSize, 2.25f);
    EXPECT_EQ(block.plotPort, 7);
    EXPECT_EQ(block.commandLine.Str(), "-c ls");
    EXPECT_EQ(block.splinePoints, 33);
    EXPECT_FLOAT_EQ(block.searchValue, -1.5f);
    EXPECT_EQ(block.formula.Str(), "a*sin(x)");
    EXPECT_FLOAT_EQ(block.parameters[4], 9.0f);
    EXPECT_TRUE(block.fitParameter[4]);
    EXPECT_EQ(block.colours[15], 9);
    // And the same bytes come out again.
    EXPECT_EQ(ConfigToBytes(block), image);
}

TEST(ConfigImage, BytesBehindAStringAndReservedBytesAreCarried)
{
    Image image = StartImage();
    // "*.*" uses bytes 167 to 169, so byte 176 is inside the field but outside the text. It
    // survives only if the whole field is kept, not just the characters the length covers.
    image[166 + 10] = 'Z'; // behind the length of "*.*"
    image[251] = 0x5A;
    image[988 + 2] = 0x77;
    image[1117] = 3;
    ConfigBlock block;
    ConfigFromBytes(block, image.data(), image.size());
    EXPECT_EQ(block.searchMask.Str(), "*.*");
    EXPECT_EQ(ConfigToBytes(block), image);
}

TEST(ConfigImage, PictureSettingsInReservedBytesWhereZeroIsAPdfAt300Dpi)
{
    // A file written before the picture output holds zeros there.
    ConfigBlock block;
    Image image = StartImage();
    ConfigFromBytes(block, image.data(), image.size());
    EXPECT_EQ(block.pictureFormat, 0);
    EXPECT_EQ(block.pictureDpi, 300);
    // A resolution of 300 must go out as 0 again. Written as a plain number it would put 0x2C,
    // 0x01 into bytes 991 and 992 and change an old file that was merely loaded and saved.
    EXPECT_EQ(ConfigToBytes(block), image);

    // PNG at 600 dpi: byte 989, and 991..992 little-endian.
    block.pictureFormat = 2;
    block.pictureDpi = 600;
    // The block still carries everything loaded from the image above, so apart from the two
    // settings the saved bytes must equal that image.
    const Image saved = ConfigToBytes(block);
    image[989] = 2;
    // 600 is 0x0258, so byte 991 becomes 0x58 and byte 992 becomes 0x02. The offset is odd, which
    // is why the fields have to be copied bytewise.
    Put16(image, 991, 600);
    EXPECT_EQ(saved, image);
    ConfigBlock back;
    ConfigFromBytes(back, saved.data(), saved.size());
    EXPECT_EQ(back.pictureFormat, 2);
    EXPECT_EQ(back.pictureDpi, 600);
    // The reserved bytes around them are still carried.
    EXPECT_EQ(saved[988], 1);
    EXPECT_EQ(saved[993], 0x40);
}

// "Farbe:" of the PostScript dialog is byte 697, which files written before
// hold as 0: black.
TEST(ConfigImage, PostScriptColourIsByte697WhereZeroIsBlack)
{
    ConfigBlock block;
    Image image = StartImage();
    ConfigFromBytes(block, image.data(), image.size());
    EXPECT_FALSE(block.psColour);
    EXPECT_EQ(ConfigToBytes(block), image);

    block.psColour = true;
    const Image saved = ConfigToBytes(block);
    // This is the sole change to the expected image, so the comparison also shows that switching
    // the colour on touches no other byte.
    image[697] = 1;
    EXPECT_EQ(saved, image);
    ConfigBlock back;
    ConfigFromBytes(back, saved.data(), saved.size());
    EXPECT_TRUE(back.psColour);
    EXPECT_EQ(back.psEncapsulated, block.psEncapsulated);
    EXPECT_EQ(back.psFont, block.psFont);
}

TEST(ConfigImage, StoredLengthAbove79IsClamped)
{
    Image image = StartImage();
    // Taken at its word, a length of 200 would make the text run from byte 87 to 286, across the
    // search mask at 166.
    image[86] = 200;
    // Fills bytes 87 to 165, exactly the characters of this field, and stops just ahead of the
    // next length byte.
    std::memset(image.data() + 87, 'e', 79);
    ConfigBlock block;
    ConfigFromBytes(block, image.data(), image.size());
    EXPECT_EQ(block.extension.Str(), std::string(79, 'e'));
    EXPECT_EQ(block.searchMask.Str(), "*.*"); // the next field is its own
}

TEST(ConfigImage, ShortImageKeepsTheRestIncludingHalfCoveredFields)
{
    Image image = StartImage();
    Put16(image, 84, 0x0305);
    ConfigBlock block;
    // 85 bytes end with byte 84. The low byte 5 comes from the image, while the high byte keeps
    // the 0 of the start value 1. The result is 5 and not 0x0305 = 773, and the extension behind
    // it is untouched.
    ConfigFromBytes(block, image.data(), 85); // only the low byte of the curve count
    EXPECT_EQ(block.curvesPerFile, 5);
    EXPECT_EQ(block.extension.Str(), "krv");
}

TEST_F(ConfigFileTest, NoFileKeepsStartValues)
{
    // 9 differs from the start value 1. It shows that a load without a file leaves the block as it
    // stands instead of resetting it, and that a missing file still counts as success.
    config.curvesPerFile = 9;
    EXPECT_TRUE(LoadConfig());
    EXPECT_EQ(config.curvesPerFile, 9);
}

TEST_F(ConfigFileTest, CurrentDirectoryFirstThenProgramDirectory)
{
    Image inProgram = StartImage();
    Put16(inProgram, 84, 4);
    Write(root_ / "program" / "kurvo.cfg", inProgram.data(), inProgram.size());
    EXPECT_TRUE(LoadConfig());
    EXPECT_EQ(config.curvesPerFile, 4);

    // The file in the program directory stays in place, so reading 6 instead of 4 shows that the
    // current directory wins when both have one.
    Image inWork = StartImage();
    Put16(inWork, 84, 6);
    Write(root_ / "work" / "kurvo.cfg", inWork.data(), inWork.size());
    EXPECT_TRUE(LoadConfig());
    EXPECT_EQ(config.curvesPerFile, 6);
}

TEST_F(ConfigFileTest, ADirectoryNamedLikeTheFileIsNoConfigurationFile)
{
    // The name exists in the current directory, but as a directory. The search must pass over it
    // and go on to the program directory rather than end there with an error.
    fs::create_directory(root_ / "work" / "kurvo.cfg");
    Image inProgram = StartImage();
    Put16(inProgram, 84, 3);
    Write(root_ / "program" / "kurvo.cfg", inProgram.data(), inProgram.size());
    EXPECT_TRUE(LoadConfig());
    EXPECT_EQ(config.curvesPerFile, 3);
}

TEST_F(ConfigFileTest, AnotherVersionStopsAndChangesNothing)
{
    // The neighbours on both sides of 331, then zero, then the negated number, which needs all
    // four bytes of the field.
    for (int version : {330, 332, 0, -331}) {
        Image image = StartImage();
        Put16(image, 84, 8);
        image[80] = static_cast<uint8_t>(version & 0xFF);
        image[81] = static_cast<uint8_t>((version >> 8) & 0xFF);
        // Extends the sign into the upper half: -331 is stored as 0xB5, 0xFE, 0xFF, 0xFF.
        image[82] = image[83] = version < 0 ? 0xFF : 0;
        Write(root_ / "work" / "kurvo.cfg", image.data(), image.size());
        ResetConfig();
        EXPECT_FALSE(LoadConfig()) << version;
        // The file holds 8 right behind the version. Finding the start value 1 shows that the
        // version is judged before anything reaches the block.
        EXPECT_EQ(config.curvesPerFile, 1) << version;
    }
}

TEST_F(ConfigFileTest, EmptyShortAndLongFiles)
{
    Write(root_ / "work" / "kurvo.cfg", "", 0);
    EXPECT_TRUE(LoadConfig());
    EXPECT_EQ(ConfigToBytes(config), StartImage());

    // Shorter than the version: whatever it holds, the version stays 331.
    const std::string junk(50, '\xFF');
    // The 50 bytes lie wholly within the header string at 0 to 79. Its length byte reads 255, and
    // the version at 80 is not reached, so the file is accepted.
    Write(root_ / "work" / "kurvo.cfg", junk.data(), junk.size());
    ResetConfig();
    EXPECT_TRUE(LoadConfig());
    EXPECT_EQ(config.version, 331);
    EXPECT_EQ(config.header.length, 79); // 255 clamped
    EXPECT_EQ(config.extension.Str(), "krv");

    // Longer than the block: the first 1150 bytes count.
    const Image start = StartImage();
    std::vector<uint8_t> longer(start.begin(), start.end());
    // Byte 996 is the low half of a 16-bit value; the high half is 0, so the start value 100 turns
    // into 50. This tells a loaded block from one left at its start values.
    longer[996] = 50;
    // The filler begins at byte 1150, directly behind the block.
    longer.resize(5000, 0xEE);
    Write(root_ / "work" / "kurvo.cfg", longer.data(), longer.size());
    ResetConfig();
    EXPECT_TRUE(LoadConfig());
    EXPECT_EQ(config.fitCurvePoints, 50);
}

TEST_F(ConfigFileTest, SavedFileHasHeaderVersionAndSize)
{
    config.curvesPerFile = 12;
    ASSERT_EQ(SaveConfig(), 0);
    const std::vector<uint8_t> bytes = Read(root_ / "work" / "kurvo.cfg");
    ASSERT_EQ(bytes.size(), 1150u);
    // The saved header is longer than the 25 characters of the start value: one byte, 29
    // characters of text, carriage return and line feed, then two more bytes make 34.
    EXPECT_EQ(bytes[0], 34);
    EXPECT_EQ(bytes[1], 8);
    const std::string text(bytes.begin() + 2, bytes.begin() + 2 + 29);
    EXPECT_EQ(text, "Kurvo Konfiguration Ver. 3.31");
    EXPECT_EQ(bytes[31], '\r');
    EXPECT_EQ(bytes[32], '\n');
    EXPECT_EQ(bytes[33], 0);
    EXPECT_EQ(bytes[34], 26);
    // 0x014B is 331, stored over four bytes with the lowest first.
    EXPECT_EQ(bytes[80], 0x4B);
    EXPECT_EQ(bytes[81], 0x01);
    EXPECT_EQ(bytes[82], 0);
    EXPECT_EQ(bytes[83], 0);
    EXPECT_EQ(bytes[84], 12);
    // Nothing else is left in the directory, and the file is as readable
    // as the user's other files.
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "work"), fs::directory_iterator()), 1);
    // umask can be read only by setting it, so it is set to 0 and put back at once. With a mask of
    // 022 the expected mode is 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(static_cast<unsigned>(fs::status(root_ / "work" / "kurvo.cfg").permissions()), 0666u & ~mask);

    // Saving again replaces the file.
    config.curvesPerFile = 13;
    ASSERT_EQ(SaveConfig(), 0);
    EXPECT_EQ(Read(root_ / "work" / "kurvo.cfg")[84], 13);
    // Back to 12, which differs both from the 13 just saved and from the start value 1, so the
    // read-back below can get it only from this last save.
    config.curvesPerFile = 12;
    ASSERT_EQ(SaveConfig(), 0);

    // Read back from a start state: the same block.
    ResetConfig();
    ASSERT_TRUE(LoadConfig());
    EXPECT_EQ(config.curvesPerFile, 12);
    // 34 is the length of the saved header; a fresh block has 25. The header too therefore comes
    // from the file.
    EXPECT_EQ(config.header.length, 34);
}

TEST_F(ConfigFileTest, FailedSaveReportsAndLeavesNothingBehind)
{
    // A directory under the file's own name makes the save fail, since a file cannot take its
    // place.
    fs::create_directory(root_ / "work" / "kurvo.cfg");
    EXPECT_NE(SaveConfig(), 0);
    EXPECT_TRUE(fs::is_directory(root_ / "work" / "kurvo.cfg"));
    // The one entry is the directory itself; a file begun during the failed save must be gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "work"), fs::directory_iterator()), 1);
}

TEST_F(ConfigFileTest, APipeOrDeviceAsConfigurationIsNamedAndSkipped)
{
    // Planted in a shared directory, a pipe would hold the start-up for good
    // and a device would feed it endless bytes: both are refused with the
    // reason, the start values hold and the program goes on.
    const fs::path cfg = root_ / "work" / "kurvo.cfg";
    ASSERT_EQ(::mkfifo(cfg.c_str(), 0600), 0);
    config.curvesPerFile = 9;
    ::testing::internal::CaptureStdout();
    // The refusal still returns true, unlike a wrong version, so the caller goes on. Opening a
    // pipe for reading waits for a writer, so without the check of the file type this call would
    // hang.
    EXPECT_TRUE(LoadConfig());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "kurvo.cfg: Zugriff auf Datei verweigert\n");
    EXPECT_EQ(config.curvesPerFile, 9);
    // create_symlink fails on a name that exists, so the pipe has to go first.
    fs::remove(cfg);
    // The type that counts is that of the link's target, the device; reading it to its end would
    // not finish.
    fs::create_symlink("/dev/zero", cfg);
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(LoadConfig());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "kurvo.cfg: Zugriff auf Datei verweigert\n");
    EXPECT_EQ(config.curvesPerFile, 9);
}

TEST_F(ConfigFileTest, SavingThroughALinkKeepsTheLinkAndTheMode)
{
    const fs::path shared = root_ / "program" / "kurvo.cfg";
    Write(shared, "", 0);
    // Owner-only access usually differs from the mode a new file gets under the umask, so a mode
    // that was not carried over shows up below.
    fs::permissions(shared, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(shared, root_ / "work" / "kurvo.cfg");
    config.curvesPerFile = 7;
    ASSERT_EQ(SaveConfig(), 0);
    // Renaming a new file onto the link's own name would replace the link and leave the shared
    // file unchanged, so the save has to work on the target.
    EXPECT_TRUE(fs::is_symlink(root_ / "work" / "kurvo.cfg"));
    EXPECT_EQ(Read(shared).size(), 1150u);
    EXPECT_EQ(Read(shared)[84], 7);
    EXPECT_EQ(fs::status(shared).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "program"), fs::directory_iterator()), 1);

    // A file marked read-only is not replaced behind its owner's back.
    fs::permissions(shared, fs::perms::owner_read);
    // Replacing a file by renaming needs write permission on the directory and not on the file, so
    // a read-only mode has to be respected explicitly.
    EXPECT_EQ(SaveConfig(), 5);
    EXPECT_EQ(Read(shared)[84], 7);
    fs::permissions(shared, fs::perms::owner_read | fs::perms::owner_write);
}

TEST(ConfigImage, AnyBytesOfAnyLengthGiveASoundBlock)
{
    // A configuration file may hold anything: every string stays within its
    // field and the image comes out at its size.
    uint32_t seed = 12345;
    auto next = [&seed] {
        // A linear congruential generator with a fixed seed gives the same bytes on each run, so a
        // failure can be repeated. Bits 16 to 23 are taken because the lowest bits of such a
        // generator repeat after short cycles.
        seed = seed * 1103515245u + 12345u;
        return static_cast<uint8_t>(seed >> 16);
    };
    // The sizes sit around the edges: 83 to 85 at the end of the version and inside the curve
    // count, 87 with the extension's length byte but none of its text, 1149 to 1151 around the
    // block size. The random version numbers are accepted, because ConfigFromBytes does not judge
    // them; that is left to LoadConfig.
    for (size_t size : {0u, 1u, 83u, 84u, 85u, 87u, 500u, 1149u, 1150u, 1151u, 4000u}) {
        std::vector<uint8_t> bytes(size);
        for (uint8_t& b : bytes)
            b = next();
        ConfigBlock block;
        ConfigFromBytes(block, bytes.data(), bytes.size());
        for (const String79* s : {&block.header, &block.extension, &block.searchMask, &block.cadExtension,
                                  &block.texExtension, &block.texFont, &block.printerExtension, &block.psExtension,
                                  &block.plotExtension, &block.programName, &block.commandLine, &block.formula})
            EXPECT_LE(s->Str().size(), 79u) << size;
        const Image image = ConfigToBytes(block);
        // Only bytes the input covered are compared; the rest come from the start values. With
        // size 0 the loop does not run.
        const size_t n = size < kConfigSize ? size : kConfigSize;
        for (size_t i = 0; i < n; ++i) {
            // Bools come back as 0 or 1 and clamped lengths as 79; every
            // other byte is what the file held (a stored resolution of 300
            // would come back as 0, which means the same).
            const bool lengthByte = i == 0 || i == 86 || i == 166 || i == 252 || i == 344 || i == 432 || i == 516 ||
                                    i == 608 || i == 736 || i == 828 || i == 908 || i == 1012;
            // These offsets hold flags. Any nonzero byte reads as true and is written as 1, so a
            // stored 200 comes back as 1.
            const bool boolByte = i == 247 || i == 514 || i == 515 || i == 606 || i == 696 || i == 697 || i == 702 ||
                                  i == 816 || (i >= 1112 && i <= 1116);
            if (lengthByte)
                EXPECT_EQ(image[i], bytes[i] > 79 ? 79 : bytes[i]) << i;
            else if (boolByte)
                EXPECT_EQ(image[i], bytes[i] != 0 ? 1 : 0) << i;
            else
                EXPECT_EQ(image[i], bytes[i]) << i;
        }
    }
}

// Every reader against damaged input: mutated good files of each format
// never crash, never leave a broken table, and a refused load changes
// nothing (a graphic file leaves the table empty, as it always starts so).
#include <random>

#include "data/graphicfile.h"
#include "data_fixture.h"

namespace {

// Makes one to eight random edits on its own copy, so the caller's seed stays whole for the next
// round. An edit overwrites a byte, cuts off the end, inserts a run of one repeated byte or
// removes a stretch.
std::string Mutate(std::string s, std::mt19937& random)
{
    std::uniform_int_distribution<int> byte(0, 255);
    const int edits = 1 + static_cast<int>(random() % 8);
    // A cut at position 0 empties the string, and the modulo by its size would then divide by
    // zero, so the edits end early.
    for (int e = 0; e < edits && !s.empty(); ++e) {
        const size_t at = random() % s.size();
        switch (random() % 4) {
        case 0: s[at] = static_cast<char>(byte(random)); break;
        case 1: s.resize(at); break;
        case 2: s.insert(at, std::string(1 + random() % 40, static_cast<char>(byte(random)))); break;
        default: s.erase(at, 1 + random() % 16); break;
        }
    }
    return s;
}

void CheckTable()
{
    const CurveTable& t = curveTable;
    ASSERT_LE(t.curveCount, kMaxCurves);
    ASSERT_LE(t.nameCount, kMaxCurves);
    // Curves and points count from 1; index 0 is a spare slot, so a curve of 3 points has vectors
    // of size 4.
    for (int k = 1; k <= t.curveCount; ++k) {
        const Curve& c = t.curves[k];
        ASSERT_GE(c.count, 2);
        ASSERT_EQ(c.x.size(), static_cast<size_t>(c.count) + 1);
        ASSERT_EQ(c.y.size(), static_cast<size_t>(c.count) + 1);
        // Holds in both directions: the flag needs a full error vector, and a full vector needs
        // the flag.
        ASSERT_EQ(c.hasXError, c.xError.size() == static_cast<size_t>(c.count) + 1);
        ASSERT_EQ(c.hasYError, c.yError.size() == static_cast<size_t>(c.count) + 1);
        ASSERT_GE(c.nameNumber, 1);
        ASSERT_LE(c.nameNumber, t.nameCount);
        for (int i = 1; i <= c.count; ++i)
            ASSERT_TRUE(std::isfinite(c.x[i]) && std::isfinite(c.y[i])) << k << " " << i;
    }
}

std::string Seed(int type)
{
    switch (type) {
    case 0: return "# Kopf\r\n1 2 0.1\r\n2 3 0.2\r\n3 5e2 0.3\r\n";
    case 9: {
        // The explicit length keeps the literal's zero bytes. 11 + 40 + 9 bytes make up the header
        // length 0x3c = 60; the words 1, 2, 3 follow as data.
        std::string h = std::string("\x3c\x00\x04UniD\x03\x00\x06\x03", 11) + std::string(40, '\0');
        h += std::string(9, 'N');
        return h + std::string("\x01\x00\x02\x00\x03\x00", 6);
    }
    case 10: return std::string(2093, '\x01');
    case 11:
        return "Kurvo graphicfile\r\n! X-AXIS = 1 10 LOG\r\n! TEXT = lcv 0.5 0.5 Text\r\n! NAME = a\r\n"
               "! CURVE = ON SYMBOL:BOX SYMBOLSIZE:4 NAME-NR:1 X-ERRORBAR:ON ERRORCOUNT:2 \r\n"
               "1 0.1 2\r\n2 0.2 3\r\n! CURVE = OFF\r\n1 1\r\n2 2\r\n";
    default: {
        std::string s;
        for (int i = 0; i < 30 * BytesPerValue(type); ++i)
            s += static_cast<char>(i * 37);
        return s;
    }
    }
}

TEST(ReaderRobustness, DamagedFilesOfEveryType)
{
    // The fixed seed repeats the same damage on each run. One generator serves all rounds, so
    // changing their number or order changes the later inputs too.
    std::mt19937 random(1994);
    for (int type = 0; type <= 11; ++type) {
        const std::string seed = Seed(type);
        for (int round = 0; round < 150; ++round) {
            ResetDataWorld();
            if (type != 11) {
                ASSERT_TRUE(Load("good", "txt", "5 6\n7 8\n"));
            }
            config.autoDetect = round % 3 == 0;
            config.fileType = static_cast<uint8_t>(type);
            config.curvesPerFile = static_cast<int16_t>(round % 5 == 4 ? 2 : 1);
            readerOptions.withYErrors = type == 0 && round % 2 == 1;
            const int before = curveTable.curveCount;
            const bool ok = static_cast<bool>(Load("damaged", "dat", Mutate(seed, random)));
            CheckTable();
            // Type 9 is left out because a defective block may follow blocks that were already
            // added and stay. The type is read from config after the load, since detection may
            // have replaced the one set above.
            if (!ok && config.fileType != 11 && config.fileType != 9) {
                ASSERT_EQ(curveTable.curveCount, before) << type << " " << round;
            }
            if (!ok && config.fileType == 11) {
                ASSERT_EQ(curveTable.curveCount, 0);
            }
            // Nothing is asserted afterwards: the check is that scaling copes with whatever values
            // a damaged file brought in.
            if (curveTable.curveCount > 0) {
                AutoscaleX();
                AutoscaleY();
                UpdateAxes();
            }
        }
    }
}

} // namespace

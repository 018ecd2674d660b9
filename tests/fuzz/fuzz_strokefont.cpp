// Fuzz target: a stroke font file checked, loaded, measured and drawn.
#include <cmath>
#include <string>
#include <vector>

#include "fuzz_world.h"
#include "platform/strokefont.h"

// Parses the bytes in memory and walks the glyphs of all 256 character codes, then writes the
// bytes as a font file and loads that twice, with a float and an integer size, to measure and draw
// one long text. A refused font skips its own part only; the second load is tried whatever the
// first gave.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzStartOnce(false);
    const std::vector<uint8_t> bytes(data, data + size);
    StrokeFontImage image;
    std::string every;
    // Starts at 1, so the text holds no zero character; the glyph walk below covers code 0.
    for (int c = 1; c < 256; ++c)
        every += static_cast<char>(c);
    if (ParseStrokeFont(bytes, image) == 0) {
        for (int c = 0; c < 256; ++c)
            WalkGlyph(image, static_cast<unsigned char>(c), [](bool, int, int) {});
    }
    // Through the file loader as the devices use it (font 1 is "TRIP").
    FuzzWriteFile(StrokeFontBaseName(1) + ".chr", data, size);
    const std::string directory = StrokeFontDirectory(FuzzScratchDir().string());
    StrokeFont font;
    if (LoadFont(font, directory, 1, size & 1, 25.0f) == 0) {
        SetStrokeJustify(font, 1, 1);
        float sum = StrokeTextWidth(font, every);
        OutStrokeText(
            font, 10, 10, every, [&](float x, float y) { sum += x + y; }, [&](float x, float y) { sum += x - y; });
        if (std::isnan(sum) && !std::isnan(sum))
            std::abort();
    }
    IntStrokeFont intFont;
    // Uses the next bit of the size, so the two loads vary independently: size 2 gives 0 above and
    // 1 here.
    if (LoadFont(intFont, directory, 1, (size >> 1) & 1, 40) == 0) {
        SetStrokeJustify(intFont, 2, 2);
        long sum = StrokeTextWidth(intFont, every) + StrokePenWidthInt(intFont);
        OutStrokeText(
            intFont, 5, 5, every, [&](int x, int y) { sum += x + y; }, [&](int x, int y) { sum += x - y; });
        (void)sum;
    }
    return 0;
}

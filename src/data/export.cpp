// "ASCII-File ausgeben": a range of points of the current curve as an X Y table.
#include "data/export.h"

#include "data/savetext.h"
#include "model/curves.h"
#include "model/errors.h"
#include "model/plotsettings.h"
#include "platform/bios.h"
#include "platform/cp437.h"
#include "plot/cursor.h"
#include "ui/dialog.h"

namespace {

// Umlauts and other bytes outside ASCII do not count, so they end a suggested name.
bool IsAsciiAlnum(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

} // namespace

std::string ShortFileName(const std::string& source, const std::string& extension)
{
    std::string name;
    // The first character is taken whatever it is; "probe_17.dat" stops at the underscore and
    // gives "probe".
    for (size_t i = 0; i < source.size() && name.size() < 8; ++i) {
        if (i > 0 && !IsAsciiAlnum(source[i]))
            break;
        name += source[i];
    }
    if (name.empty())
        name = "test";
    return name + extension;
}

std::string ExportText(int k, int from, int to)
{
    const Curve& c = curveTable[k];
    std::string out;
    // Points count from 1. The range is clipped to 1..count, and from > to gives an empty text.
    for (int i = from; i <= to && i <= c.count; ++i) {
        if (i < 1)
            continue;
        // The product is formed in long double and rounded to float once; a stored 2.5 with scale
        // 1000 is written as 2500.
        out += FormatReal(static_cast<float>(static_cast<long double>(c.x[i]) * plot.x.scale), 10) + " " +
               FormatReal(static_cast<float>(static_cast<long double>(c.y[i]) * plot.y.scale), 10) + "\r\n";
    }
    return out;
}

void ExportValues()
{
    int from = 0, to = 0;
    if (!PickTwoPoints(from, to))
        return;
    const int k = cursor.curve;
    const Curve& c = curveTable[k];
    // A name number beyond the table yields an empty source and thus "test.txt".
    const std::string suggested =
        ShortFileName(c.nameNumber <= curveTable.nameCount ? curveTable.names[c.nameNumber] : "", ".txt");
    // The lambda refers to k, from and to by reference, so it may run only while this function is
    // active.
    SaveTextAs(suggested, [&] { return ExportText(k, from, to); });
}

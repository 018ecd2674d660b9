// The program's own graphic file: writing the plot as keyword lines and
// curve blocks, and reading it back into an emptied table.
//
// Index: writing (line builders, WriteGraphicFileTo, the command);
// reading (keyword lines, curve headers, ReadGraphicFile).
#include "data/graphicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <vector>

#include "data/export.h"
#include "data/filewrite.h"
#include "data/reader.h"
#include "data/readerror.h"
#include "data/savetext.h"
#include "model/config.h"
#include "model/curves.h"
#include "model/errors.h"
#include "platform/bios.h"
#include "platform/cp437.h"
#include "plot/settings.h"
#include "ui/dialog.h"

std::time_t (*graphicFileClock)() = [] { return std::time(nullptr); };

// ---------------------------------------------------------------- writing

namespace {

const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// A stored value as the real value the file holds.
float RealValue(float stored, bool logAxis, float scale)
{
    if (logAxis)
        return static_cast<float>(Pow10(stored));
    return static_cast<float>(static_cast<long double>(stored) * scale);
}

// A stored error as the real error the file holds. On a logarithmic axis
// the stored error is log10(2) times the relative error; it goes back as
// the return to a linear axis takes it, which is what the reader inverts.
float RealError(float error, float stored, bool logAxis, float scale)
{
    if (logAxis)
        return static_cast<float>(Pow10(stored) * static_cast<long double>(error) / Log10(2.0L));
    return static_cast<float>(static_cast<long double>(error) * scale);
}

// The curve header's names of the line patterns (LinePattern order); solid
// is never written.
constexpr std::array<const char*, 4> kPatternNames{"SOLID", "DASHED", "DOTTED", "DASHDOT"};

// The corners of the legend (PlotSettings::legend order); "none" is
// never written. A dragged legend is "AT x y", its top-left corner in the
// parts of the frame free texts are kept in.
constexpr std::array<const char*, 5> kLegendNames{"NONE", "TOPRIGHT", "TOPLEFT", "BOTTOMRIGHT", "BOTTOMLEFT"};
constexpr std::string_view kLegendAt = "AT";

std::string OnOff(bool on) { return on ? "ON" : "OFF"; }

std::string FreeTextLine(const FreeText& t)
{
    std::string letters;
    static const char kH[] = "lcr", kV[] = "bct", kD[] = "hv";
    if (t.hJustify >= 0 && t.hJustify <= 2)
        letters += kH[t.hJustify];
    if (t.vJustify >= 0 && t.vJustify <= 2)
        letters += kV[t.vJustify];
    if (t.direction >= 0 && t.direction <= 1)
        letters += kD[t.direction];
    return "! TEXT = " + letters + " " + FormatReal(t.relX, 6) + " " + FormatReal(t.relY, 6) + " " + t.text.Str();
}

std::string CurveHeader(const Curve& c)
{
    std::string s = "! CURVE = " + OnOff(c.shown) + " " + "SYMBOL:";
    if (c.style == 0)
        s += "POINT ";
    else if (c.style == 1)
        s += "LINE ";
    else if (c.style == 2)
        s += std::string(c.symbol < kSymbolNames.size() ? kSymbolNames[c.symbol] : "") +
             " SYMBOLSIZE:" + std::to_string(c.symbolSize) + " ";
    s += "NAME-NR:" + std::to_string(c.nameNumber) + " ";
    if (c.hasXError)
        s += "X-ERRORBAR:" + OnOff(c.showXError) + " ";
    if (c.hasYError)
        s += "Y-ERRORBAR:" + OnOff(c.showYError) + " ";
    if (c.hasXError || c.hasYError)
        s += "ERRORCOUNT:" + std::to_string(c.errorBarStep) + " ";
    // Only a pattern other than solid is named, so that a plot without
    // patterns writes the file it always has.
    if (c.pattern > 0 && c.pattern < kPatternNames.size())
        s += std::string("LINESTYLE:") + kPatternNames[c.pattern] + " ";
    return s;
}

std::string AxisLine(const char* label, float low, float high, bool logAxis, float scale)
{
    return std::string("! ") + label + " = " + FormatReal(RealValue(low, logAxis, scale), 11) + " " +
           FormatReal(RealValue(high, logAxis, scale), 11) + " " + (logAxis ? "LOG" : "LIN");
}

// The whole file as text, lines ending in CR LF.
std::string GraphicFileText()
{
    std::string out;
    auto line = [&out](const std::string& s) {
        out += s;
        out += "\r\n";
    };
    const std::time_t now = graphicFileClock();
    std::tm local{};
    localtime_r(&now, &local);
    line("Kurvo graphicfile");
    line(std::string("! DATE = ") + kDayNames[local.tm_wday % 7] + " " + std::to_string(local.tm_mday) + "." +
         std::to_string(local.tm_mon + 1) + "." + std::to_string(local.tm_year + 1900));
    line("! TIME = " + std::to_string(local.tm_hour) + ":" + std::to_string(local.tm_min) + ":" +
         std::to_string(local.tm_sec));
    line(AxisLine("X-AXIS", plot.x.min, plot.x.max, plot.x.log, plot.x.scale));
    line(AxisLine("Y-AXIS", plot.y.min, plot.y.max, plot.y.log, plot.y.scale));
    line("! GRID = " + OnOff(plot.grid));
    line("! X-TEXT = " + plot.x.text.Str());
    line("! Y-TEXT = " + plot.y.text.Str());
    line("! CAPTION = " + plot.caption.Str());
    for (const FreeText& t : plot.freeTexts)
        line(FreeTextLine(t));
    // Only a legend that is shown is named, so that a plot without one
    // writes the file it always has.
    if (plot.legend > 0 && plot.legend < kLegendNames.size())
        line(std::string("! LEGEND = ") + kLegendNames[plot.legend]);
    else if (plot.legend == kLegendFree)
        line("! LEGEND = " + std::string(kLegendAt) + " " + FormatReal(plot.legendX, 6) + " " +
             FormatReal(plot.legendY, 6));
    const CurveTable& table = curveTable;
    for (int i = 1; i <= table.nameCount; ++i)
        line("! NAME = " + table.names[i]);
    for (int k = 1; k <= table.curveCount; ++k) {
        const Curve& c = table.curves[k];
        line(CurveHeader(c));
        for (int i = 1; i <= c.count; ++i) {
            std::string s = FormatReal(RealValue(c.x[i], plot.x.log, plot.x.scale), 11) + " ";
            if (c.hasXError)
                s += FormatReal(RealError(c.xError[i], c.x[i], plot.x.log, plot.x.scale), 11) + " ";
            s += FormatReal(RealValue(c.y[i], plot.y.log, plot.y.scale), 11) + " ";
            if (c.hasYError)
                s += FormatReal(RealError(c.yError[i], c.y[i], plot.y.log, plot.y.scale), 11) + " ";
            line(s);
        }
    }
    return out;
}

} // namespace

int WriteGraphicFileTo(const std::string& diskName) { return WriteFileSafely(diskName, GraphicFileText()); }

void WriteGraphicFile()
{
    // The newest name entry gives the suggested name.
    SaveTextAs(ShortFileName(curveTable.nameCount > 0 ? curveTable.names[curveTable.nameCount] : "test", ".krv"),
               GraphicFileText);
}

void GraphicFileCommand() { WriteGraphicFile(); }

// ---------------------------------------------------------------- reading

namespace {

constexpr size_t kMaxLine = 65535; // as the data reader
constexpr long double kLogFactor = 0.4342944819L;

std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return std::string();
    const size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

// The value upper-cased between two blanks, for word searches like " ON ".
std::string Padded(const std::string& value)
{
    std::string s;
    s.reserve(value.size() + 2);
    s += ' ';
    s += UpperAscii(value);
    s += ' ';
    return s;
}

// 1-based position of what in s, 0 when absent.
size_t Position(const std::string& s, const std::string& what)
{
    const size_t at = s.find(what);
    return at == std::string::npos ? 0 : at + 1;
}

bool IsNumberCharacter(char c)
{
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e';
}

// The text right after " KEY:" up to the next blank; empty when absent.
std::string FieldValue(const std::string& header, const std::string& key)
{
    const size_t at = header.find(" " + key + ":");
    if (at == std::string::npos)
        return std::string();
    const size_t start = at + key.size() + 2;
    const size_t end = header.find(' ', start);
    return header.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool ToInteger(const std::string& s, long& value)
{
    if (s.empty())
        return false;
    const char* begin = s.data();
    if (*begin == '+')
        ++begin;
    const auto r = std::from_chars(begin, s.data() + s.size(), value);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The file's lines one by one, each cut to kMaxLine characters; lines
// end in CR LF, LF or CR. The file is read block by block, so that only
// the table grows with it.
class GraphicLines {
public:
    GraphicLines() : buffer_(kBlock) {}
    bool Open(const std::string& diskName) { return file_.Open(diskName) == 0; }
    bool Next(std::string& line)
    {
        line.clear();
        bool started = false;
        for (;;) {
            if (pos_ == fill_ && !Refill()) {
                if (!started)
                    return false;
                ++number_;
                return true;
            }
            if (skipLf_) {
                skipLf_ = false;
                if (buffer_[pos_] == '\n') {
                    ++pos_;
                    continue;
                }
            }
            started = true;
            const std::string_view rest(buffer_.data() + pos_, fill_ - pos_);
            const size_t lf = rest.find('\n');
            const size_t cr = rest.substr(0, lf).find('\r');
            const size_t end = cr != std::string_view::npos ? cr : lf;
            const size_t length = end != std::string_view::npos ? end : rest.size();
            if (line.size() < kMaxLine)
                line.append(rest.data(), std::min(length, kMaxLine - line.size()));
            if (end == std::string_view::npos) {
                pos_ = fill_;
                continue;
            }
            pos_ += end + 1;
            skipLf_ = rest[end] == '\r';
            ++number_;
            return true;
        }
    }
    int32_t Number() const { return number_; }
    bool Failed() const { return failed_; }

private:
    static constexpr size_t kBlock = 1 << 20;

    // False at the end of the file and after a read error.
    bool Refill()
    {
        if (failed_)
            return false;
        const long long got = file_.ReadAt(offset_, buffer_.data(), buffer_.size());
        if (got < 0)
            failed_ = true;
        if (got <= 0)
            return false;
        offset_ += got;
        pos_ = 0;
        fill_ = static_cast<size_t>(got);
        return true;
    }

    DataFile file_;
    std::vector<char> buffer_;
    long long offset_ = 0;
    size_t pos_ = 0, fill_ = 0;
    bool skipLf_ = false; // the last line ended in a CR
    bool failed_ = false;
    int32_t number_ = 0;
};

struct AxisLineResult {
    bool given = false;
    bool log = false;
    float low = 0.0f, high = 0.0f;
};

void ReadAxis(const std::string& value, AxisLineResult& axis)
{
    std::string s = Padded(value);
    size_t at = s.find(" LIN ");
    if (at != std::string::npos) {
        axis.log = false;
        s.replace(at + 1, 3, "   ");
    }
    at = s.find(" LOG ");
    if (at != std::string::npos) {
        axis.log = true;
        s.replace(at + 1, 3, "   ");
    }
    float v[2];
    const bool found = ParseDataLine(s, v, 2);
    if (found) {
        axis.low = v[0];
        axis.high = v[1];
    }
    // A limit beyond the single range is no range: the data decide.
    axis.given = found && std::isfinite(axis.low) && std::isfinite(axis.high) && axis.low < axis.high &&
                 (!axis.log || (axis.low >= 0 && axis.high >= 0));
}

void ReadFreeText(const std::string& value)
{
    int h = 0, v = 0, d = 0;
    bool horizontalSeen = false;
    size_t i = 0;
    for (; i < value.size() && !IsNumberCharacter(value[i]); ++i) {
        switch (std::toupper(static_cast<unsigned char>(value[i]))) {
        case 'L':
            h = 0;
            horizontalSeen = true;
            break;
        case 'R':
            h = 2;
            horizontalSeen = true;
            break;
        case 'C':
            if (horizontalSeen) {
                v = 1;
            } else {
                h = 1;
                horizontalSeen = true;
            }
            break;
        case 'B': v = 0; break;
        case 'T': v = 2; break;
        case 'H': d = 0; break;
        case 'V': d = 1; break;
        default: break;
        }
    }
    // Two number tokens, then the text.
    float rel[2];
    for (int n = 0; n < 2; ++n) {
        while (i < value.size() && !IsNumberCharacter(value[i]))
            ++i;
        const size_t start = i;
        while (i < value.size() && IsNumberCharacter(value[i]))
            ++i;
        // A position beyond the single range places no text.
        if (start == i || !ParseDataLine(value.substr(start, i - start), &rel[n], 1) || !std::isfinite(rel[n]))
            return;
    }
    FreeText t;
    t.relX = rel[0];
    t.relY = rel[1];
    t.hJustify = static_cast<int16_t>(h);
    t.vJustify = static_cast<int16_t>(v);
    t.direction = static_cast<int16_t>(d);
    t.text = Trim(value.substr(i));
    plot.freeTexts.insert(plot.freeTexts.begin(), t);
}

// The legend's place: a corner, or "AT x y" with two finite numbers; any
// other value is no legend.
void ReadLegend(const std::string& value)
{
    const std::string place = UpperAscii(Trim(value));
    plot.legend = kLegendNone;
    for (size_t n = 1; n < kLegendNames.size(); ++n)
        if (place == kLegendNames[n])
            plot.legend = static_cast<uint8_t>(n);
    if (place.size() <= kLegendAt.size() || place.compare(0, kLegendAt.size(), kLegendAt) != 0 ||
        place[kLegendAt.size()] != ' ')
        return;
    const std::string numbers = Trim(place.substr(kLegendAt.size()));
    float at[3];
    // Exactly two numbers: a third one is a line this reader does not know.
    if (!ParseDataLine(numbers, at, 2) || ParseDataLine(numbers, at, 3) || !std::isfinite(at[0]) ||
        !std::isfinite(at[1]))
        return;
    plot.legend = kLegendFree;
    plot.legendX = at[0];
    plot.legendY = at[1];
}

// A curve header into an empty slot.
void ReadCurveHeader(const std::string& value, Curve& c)
{
    c = Curve{};
    const std::string s = Padded(value);
    c.shown = Position(s, " ON ") >= Position(s, " OFF ");
    c.hasXError = s.find(" X-ERRORBAR") != std::string::npos;
    c.hasYError = s.find(" Y-ERRORBAR") != std::string::npos;
    c.showXError = FieldValue(s, "X-ERRORBAR") != "OFF";
    c.showYError = FieldValue(s, "Y-ERRORBAR") != "OFF";
    const std::string symbol = FieldValue(s, "SYMBOL");
    if (symbol == "LINE") {
        c.style = 1;
    } else if (symbol == "POINT") {
        c.style = 0;
    } else {
        // The names compare without regard to case: the table writes
        // "TRIANGLElEFT" and the header has been upper-cased.
        for (size_t n = 0; n < kSymbolNames.size(); ++n)
            if (symbol == UpperAscii(std::string(kSymbolNames[n]))) {
                c.style = 2;
                c.symbol = static_cast<uint8_t>(n);
            }
    }
    long number = 0;
    if (ToInteger(FieldValue(s, "NAME-NR"), number) && number >= 1 && number <= kMaxCurves)
        c.nameNumber = static_cast<uint8_t>(number);
    if (ToInteger(FieldValue(s, "SYMBOLSIZE"), number) && number >= 0 && number <= 100)
        c.symbolSize = static_cast<uint8_t>(number);
    if (ToInteger(FieldValue(s, "ERRORCOUNT"), number) && number > 0)
        c.errorBarStep = static_cast<int16_t>(std::min(number, 32767L));
    // An unknown pattern name is a solid line.
    const std::string pattern = FieldValue(s, "LINESTYLE");
    for (size_t n = 1; n < kPatternNames.size(); ++n)
        if (pattern == kPatternNames[n])
            c.pattern = static_cast<uint8_t>(n);
}

float LogOf(float v) { return v > 0 ? static_cast<float>(std::log(static_cast<long double>(v)) * kLogFactor) : -45.0f; }

void ToLogAxis(std::vector<float>& values, std::vector<float>* errors, int count)
{
    const float log2 = static_cast<float>(Log10(2.0L));
    for (int i = 1; i <= count; ++i) {
        if (errors != nullptr) {
            float& e = (*errors)[i];
            e = values[i] == 0 ? log2 : static_cast<float>(log2 * static_cast<long double>(e) / values[i]);
            if (!std::isfinite(e))
                e = 0.0f;
        }
        values[i] = LogOf(values[i]);
    }
}

// A refused file leaves the table empty.
ReadResult Fail(uint8_t code, const std::string& text)
{
    ClearAll();
    return {code, text};
}

} // namespace

ReadResult ReadGraphicFile(const std::string& diskName)
{
    CurveTable& t = curveTable;
    ClearAll();
    config.curvesPerFile = 0;
    GraphicLines lines;
    if (!lines.Open(diskName)) {
        return Fail(5, "Auslesefehler in Zeile 0");
    }
    AxisLineResult xAxis, yAxis;
    bool anyName = false;
    Curve* current = nullptr;
    int needed = 0;
    int32_t points = 0;
    int32_t badLine = 0;

    // Ends the open curve block: its point count decides.
    auto closeCurve = [&]() -> ReadResult {
        if (current == nullptr)
            return {};
        if (points < 2)
            return Fail(1, "Weniger als zwei Werte!");
        current->count = static_cast<int16_t>(points);
        current->first = 1;
        current->last = static_cast<int16_t>(points);
        assert(ArraysHoldCount(*current));
        current = nullptr;
        return {};
    };

    try {
        std::string raw;
        while (lines.Next(raw)) {
            const std::string line = Trim(raw);
            if (line.empty() || line[0] != '!') {
                if (current == nullptr)
                    continue;
                float v[4];
                if (!ParseDataLine(line, v, needed))
                    continue;
                if (++points > kMaxPoints) {
                    return Fail(2, "Zu Viele Werte");
                }
                int j = 0;
                bool finite = true;
                for (int m = 0; m < needed; ++m)
                    finite = finite && std::isfinite(v[m]);
                if (!finite && badLine == 0)
                    badLine = lines.Number();
                current->x.push_back(v[j++]);
                if (current->hasXError)
                    current->xError.push_back(v[j++]);
                current->y.push_back(v[j++]);
                if (current->hasYError)
                    current->yError.push_back(v[j++]);
                continue;
            }
            if (ReadResult closed = closeCurve(); !closed)
                return closed;
            const size_t equals = line.find('=');
            std::string keyword, value;
            if (equals != std::string::npos) {
                for (size_t i = 1; i < equals; ++i)
                    if (line[i] != ' ')
                        keyword += static_cast<char>(std::toupper(static_cast<unsigned char>(line[i])));
                value = line.substr(equals + 1);
            }
            if (keyword == "X-TEXT") {
                plot.x.text = Trim(value);
            } else if (keyword == "Y-TEXT") {
                plot.y.text = Trim(value);
            } else if (keyword == "CAPTION") {
                plot.caption = Trim(value);
            } else if (keyword == "NAME") {
                if (t.nameCount >= kMaxCurves) {
                    return Fail(3, "Zu viele Kurven");
                }
                anyName = true;
                ++t.nameCount;
                t.names[t.nameCount] = Trim(value).substr(0, 12);
            } else if (keyword == "X-AXIS") {
                ReadAxis(value, xAxis);
            } else if (keyword == "Y-AXIS") {
                ReadAxis(value, yAxis);
            } else if (keyword == "GRID") {
                const std::string s = Padded(value);
                plot.grid = Position(s, " OFF ") < Position(s, " ON ");
            } else if (keyword == "LEGEND") {
                ReadLegend(value);
            } else if (keyword == "TEXT") {
                ReadFreeText(value);
            } else if (keyword == "CURVE") {
                if (t.curveCount >= kMaxCurves) {
                    return Fail(3, "Zu viele Kurven");
                }
                current = &t.curves[t.curveCount + 1];
                ReadCurveHeader(value, *current);
                // Element 0 stays unused.
                current->x.assign(1, 0.0f);
                current->y.assign(1, 0.0f);
                if (current->hasXError)
                    current->xError.assign(1, 0.0f);
                if (current->hasYError)
                    current->yError.assign(1, 0.0f);
                ++t.curveCount;
                needed = 2 + (current->hasXError ? 1 : 0) + (current->hasYError ? 1 : 0);
                points = 0;
            }
        }
        if (lines.Failed()) {
            return Fail(5, "Auslesefehler in Zeile " + std::to_string(lines.Number()));
        }
        if (ReadResult closed = closeCurve(); !closed)
            return closed;
    } catch (const std::bad_alloc&) {
        return Fail(4, "Kein Platz im Hauptspeicher");
    }
    if (t.curveCount == 0) {
        return Fail(1, "Weniger als zwei Werte!");
    }
    if (badLine != 0) {
        return Fail(9, Cp437("Ungültiger Zahlenwert in Zeile ") + std::to_string(badLine));
    }
    for (int k = 1; k <= t.curveCount; ++k) {
        Curve& c = t.curves[k];
        c.x.shrink_to_fit();
        c.y.shrink_to_fit();
        c.xError.shrink_to_fit();
        c.yError.shrink_to_fit();
    }
    if (!anyName) {
        t.nameCount = 1;
        t.names[1] = Trim(DataFileName()).substr(0, 12);
    }
    // Every curve names an existing entry, so that discarding the newest
    // entry finds all its curves and no curve is left behind nameless.
    for (int k = 1; k <= t.curveCount; ++k)
        if (t.curves[k].nameNumber > t.nameCount)
            t.curves[k].nameNumber = t.nameCount;

    auto convertRange = [](float& low, float& high) {
        low = LogOf(low);
        high = LogOf(high);
        if (high <= low)
            high = low + 1.0f;
    };
    plot.x.log = xAxis.log;
    plot.y.log = yAxis.log;
    plot.x.min = xAxis.low;
    plot.x.max = xAxis.high;
    plot.y.min = yAxis.low;
    plot.y.max = yAxis.high;
    for (int k = 1; k <= t.curveCount; ++k) {
        Curve& c = t.curves[k];
        if (plot.x.log)
            ToLogAxis(c.x, c.hasXError ? &c.xError : nullptr, c.count);
        if (plot.y.log)
            ToLogAxis(c.y, c.hasYError ? &c.yError : nullptr, c.count);
    }
    if (plot.x.log)
        convertRange(plot.x.min, plot.x.max);
    if (plot.y.log)
        convertRange(plot.y.min, plot.y.max);
    if (!xAxis.given)
        AutoscaleX();
    if (!yAxis.given)
        AutoscaleY();
    return {};
}

// Parsing of the input script: one command a line, any bytes tolerated; a
// line that is not a command is skipped, never fatal.
#include "platform/script.h"

#include "platform/cp437.h"
#include "platform/keys.h"

#include <cctype>
#include <cstdio>

namespace {

// Turns the script text into a list of input events. ParseScript cuts the text at line feeds and
// gives each line to ParseScriptLine, which appends its events to the shared list; ParseScript
// then stamps them with the line number. Key names go through ScriptKeyCode, numbers through the
// range-checked ParseInt and ParsePair, and mouse codes through MouseCodeEvent. A rejected line is
// reported on stderr in the form EscapeForTerminal gives it, and parsing goes on.
struct KeyName {
    const char* name;
    uint16_t code;
};

// The names of the script's "key" lines (see platform/keys.h for the codes).
constexpr KeyName kKeyNames[] = {
    {"enter", Key::Enter},
    {"esc", Key::Esc},
    {"escape", Key::Esc},
    {"backspace", Key::Backspace},
    {"tab", Key::Tab},
    {"space", Key::Space},
    {"f1", Key::F1},
    {"f2", Key::F2},
    {"f3", Key::F3},
    {"f4", Key::F4},
    {"f5", Key::F5},
    {"f6", Key::F6},
    {"f7", Key::F7},
    {"f8", Key::F8},
    {"f9", Key::F9},
    {"f10", Key::F10},
    {"up", Key::Up},
    {"down", Key::Down},
    {"left", Key::Left},
    {"right", Key::Right},
    {"home", Key::Home},
    {"end", Key::End},
    {"pgup", Key::PgUp},
    {"pgdn", Key::PgDn},
    {"ins", Key::Ins},
    {"del", Key::Del},
    {"ctrl+left", Key::CtrlLeft},
    {"ctrl+right", Key::CtrlRight},
    {"ctrl+f10", Key::CtrlF10},
};

std::string Lower(std::string s)
{
    // tolower is undefined for negative values other than EOF, hence the detour through unsigned
    // char.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string TrimBlanks(const std::string& s)
{
    size_t a = 0, e = s.size();
    while (a < e && (s[a] == ' ' || s[a] == '\t'))
        ++a;
    while (e > a && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.substr(a, e - a);
}

// A decimal integer within [lo, hi], blanks around allowed.
bool ParseInt(const std::string& text, long lo, long hi, long& value)
{
    const std::string s = TrimBlanks(text);
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    // Catches empty text as well as a lone sign.
    if (i == s.size())
        return false;
    long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        v = v * 10 + (s[i] - '0');
        // Tested after each digit, so v stays far below the limit of a 64-bit long however many
        // digits follow.
        if (v > 100000000000L)
            return false;
    }
    if (negative)
        v = -v;
    if (v < lo || v > hi)
        return false;
    // Written only on success; a rejected text leaves the caller's value alone.
    value = v;
    return true;
}

// Splits at the first blank or tab; ParseInt trims the rest, so several blanks between the numbers
// do no harm. A third number fails, because "2 3" is not a plain integer. The first value may be
// set even when the second is refused.
bool ParsePair(const std::string& text, long lo, long hi, long& a, long& b)
{
    const std::string s = TrimBlanks(text);
    const size_t gap = s.find_first_of(" \t");
    if (gap == std::string::npos)
        return false;
    return ParseInt(s.substr(0, gap), lo, hi, a) && ParseInt(s.substr(gap), lo, hi, b);
}

// The mouse codes as mouse actions: a release, or a motion just past the
// threshold the input routine uses for that direction.
void MouseCodeEvent(long code, std::vector<ScriptEvent>& out, int line)
{
    ScriptEvent e;
    e.line = line;
    // Callers pass 513..519 only: the first three become buttons 0..2, the others index the tables
    // below. Code 518 has index 2 and gives the motion 0, -16.
    if (code <= Key::MouseMiddle) {
        e.kind = ScriptKind::Click;
        e.a = static_cast<int>(code - Key::MouseLeft);
    } else {
        e.kind = ScriptKind::Move;
        constexpr int dx[] = {-26, 26, 0, 0};
        constexpr int dy[] = {0, 0, -16, 16};
        e.a = dx[code - Key::MouseMoveLeft];
        e.b = dy[code - Key::MouseMoveLeft];
    }
    out.push_back(e);
}

} // namespace

uint16_t ScriptKeyCode(const std::string& name)
{
    // A single character (one UTF-8 sequence) is itself, case kept.
    const std::string one = Cp437(name);
    // A UTF-8 sequence has at most four bytes. A converted "?" counts only if the name itself is
    // "?", so that "A" gives 65 but a character turned into a question mark gives no key.
    if (one.size() == 1 && name.size() <= 4 && one[0] != 0 && (one[0] != '?' || name == "?"))
        return static_cast<unsigned char>(one[0]);
    const std::string lower = Lower(TrimBlanks(name));
    for (const KeyName& k : kKeyNames)
        if (lower == k.name)
            return k.code;
    const std::string trimmed = TrimBlanks(name);
    // Names such as " a" reach the single-character test only once trimmed. The trimmed name has
    // no outer blanks left, so this recurses once at most.
    if (trimmed != name && !trimmed.empty())
        return ScriptKeyCode(trimmed);
    return 0;
}

// True means the line is understood, even if it adds nothing, as with blank lines, comments and
// "code 512". Each return of false comes before the first push, so a rejected line leaves out
// unchanged.
bool ParseScriptLine(const std::string& raw, std::vector<ScriptEvent>& out)
{
    std::string line = raw;
    // Lines are cut at the line feed, so a file with CR LF endings leaves the CR here.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    size_t start = 0;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t'))
        ++start;
    if (start == line.size() || line[start] == '#')
        return true;
    // Only leading blanks go; trailing ones are kept because "text" types them.
    line.erase(0, start);
    // Only a blank ends the command word; a tab there becomes part of the word, and the line is
    // rejected.
    const size_t gap = line.find(' ');
    const std::string word = Lower(line.substr(0, gap));
    const std::string arg = gap == std::string::npos ? std::string() : line.substr(gap + 1);
    ScriptEvent e;

    if (word == "key") {
        const uint16_t code = ScriptKeyCode(arg);
        if (code == 0)
            return false;
        e.kind = ScriptKind::Key;
        e.a = code;
        out.push_back(e);
        return true;
    }
    if (word == "text") {
        // Every character after the one blank; NUL cannot be typed.
        if (gap == std::string::npos)
            return false;
        for (char c : Cp437(arg)) {
            if (c == 0)
                continue;
            e.kind = ScriptKind::Key;
            e.a = static_cast<unsigned char>(c);
            out.push_back(e);
        }
        return true;
    }
    if (word == "code") {
        long code;
        // Characters end at 255 and extended keys are 256 plus a scan code, so 256 itself would be
        // a key with scan code 0.
        if (!ParseInt(arg, 1, Key::MouseMoveDown, code) || code == 256)
            return false;
        if (code == Key::None)
            return true; // "no event"
        if (code > Key::None) {
            // The line number 0 is a placeholder that ParseScript overwrites.
            MouseCodeEvent(code, out, 0);
            return true;
        }
        e.kind = ScriptKind::Key;
        e.a = static_cast<int>(code);
        out.push_back(e);
        return true;
    }
    if (word == "click") {
        const std::string button = Lower(TrimBlanks(arg));
        e.kind = ScriptKind::Click;
        if (button == "left")
            e.a = 0;
        else if (button == "right")
            e.a = 1;
        else if (button == "middle")
            e.a = 2;
        else
            return false;
        out.push_back(e);
        return true;
    }
    if (word == "move" || word == "point") {
        long a, b;
        const long limit = word == "move" ? 32767 : 65535;
        if (!ParsePair(arg, -limit, limit, a, b))
            return false;
        e.kind = word == "move" ? ScriptKind::Move : ScriptKind::Point;
        e.a = static_cast<int>(a);
        e.b = static_cast<int>(b);
        out.push_back(e);
        return true;
    }
    if (word == "ticks") {
        long n;
        // The upper bound is the largest 32-bit int, so the cast below keeps the value.
        if (!ParseInt(arg, 0, 0x7FFFFFFF, n))
            return false;
        e.kind = ScriptKind::Ticks;
        e.a = static_cast<int>(n);
        out.push_back(e);
        return true;
    }
    if (word == "snap") {
        const std::string file = TrimBlanks(arg);
        if (file.empty() || file.find('\0') != std::string::npos)
            return false;
        e.kind = ScriptKind::Snap;
        e.file = file;
        out.push_back(e);
        return true;
    }
    return false;
}

// Makes arbitrary bytes printable: an escape character becomes \x1b. A backslash is doubled so
// that a literal \x1b in the input looks different from an escaped byte.
std::string EscapeForTerminal(const std::string& bytes)
{
    std::string out;
    const auto escape = [&out](unsigned char c) {
        static const char digits[] = "0123456789abcdef";
        out += "\\x";
        out += digits[c >> 4];
        out += digits[c & 15];
    };
    for (size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\\') {
            out += "\\\\";
            ++i;
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++i;
        } else if (c < 0x80) {
            escape(c);
            ++i;
        } else {
            // A whole UTF-8 sequence of a printable character stays as it
            // is; the C1 controls (U+0080..U+009F) and stray bytes do not.
            const size_t length = c >= 0xC2 && c <= 0xDF   ? 2
                                  : c >= 0xE0 && c <= 0xEF ? 3
                                  : c >= 0xF0 && c <= 0xF4 ? 4
                                                           : 0;
            bool whole = length > 0 && i + length <= bytes.size();
            for (size_t k = 1; whole && k < length; ++k)
                whole = (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80;
            if (whole && length == 3) {
                const auto d = static_cast<unsigned char>(bytes[i + 1]);
                // Refuses overlong forms after E0 and the surrogates U+D800..U+DFFF after ED.
                whole = !(c == 0xE0 && d < 0xA0) && !(c == 0xED && d >= 0xA0);
            } else if (whole && length == 4) {
                const auto d = static_cast<unsigned char>(bytes[i + 1]);
                // Refuses overlong forms after F0 and values above U+10FFFF after F4.
                whole = !(c == 0xF0 && d < 0x90) && !(c == 0xF4 && d >= 0x90);
            }
            if (whole && length == 2 && c == 0xC2 && static_cast<unsigned char>(bytes[i + 1]) < 0xA0)
                whole = false;
            if (whole) {
                out.append(bytes, i, length);
                i += length;
            } else {
                // Only this one byte is escaped and the scan resumes at the next, so a valid
                // character right after a stray byte is still kept.
                escape(c);
                ++i;
            }
        }
    }
    return out;
}

std::vector<ScriptEvent> ParseScript(const std::string& text)
{
    std::vector<ScriptEvent> events;
    // An editor's byte order mark is not part of the first command.
    size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    int number = 0;
    // With <= the empty piece after a final line feed is parsed too; it counts as a blank line and
    // adds nothing.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        ++number;
        const size_t before = events.size();
        if (!ParseScriptLine(text.substr(pos, end - pos), events)) {
            // At most 60 bytes are shown; a character cut in half there comes out as escaped
            // bytes.
            const std::string shown = EscapeForTerminal(text.substr(pos, std::min<size_t>(end - pos, 60)));
            std::fprintf(stderr, "kurvo: input script line %d skipped: %s\n", number, shown.c_str());
        }
        // One line can add many events, as "text" does, and all of them get its number.
        for (size_t i = before; i < events.size(); ++i)
            events[i].line = number;
        // Skips the line feed; after the last line this is size + 1, which ends the loop.
        pos = end + 1;
    }
    return events;
}

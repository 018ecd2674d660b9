// The formula compiler (scanner, unary minus, reduction passes) and the
// evaluator of its code list.
#include "formula/formula.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

Formula formula;

void ResetFormula()
{
    formula = Formula{};
}

namespace {

// The vocabulary of the language in one list: every operation with its
// token text. The compiler scans and reduces with it, the evaluator's
// switch handles exactly these codes (checked below).
enum class Arity : uint8_t { Prefix, Infix, Bracket, End };

struct OpInfo {
    Op op;
    const char* text;
    Arity arity;
};

constexpr std::array<OpInfo, 17> kOperations{{
    {Op::Sin, "SIN", Arity::Prefix},
    {Op::Cos, "COS", Arity::Prefix},
    {Op::Tan, "TAN", Arity::Prefix},
    {Op::ArcTan, "ARCTAN", Arity::Prefix},
    {Op::Sqrt, "SQRT", Arity::Prefix},
    {Op::Sqr, "SQR", Arity::Prefix},
    {Op::Exp, "EXP", Arity::Prefix},
    {Op::Ln, "LN", Arity::Prefix},
    {Op::Negate, "CHS", Arity::Prefix},
    {Op::Power, "^", Arity::Infix},
    {Op::Multiply, "*", Arity::Infix},
    {Op::Divide, "/", Arity::Infix},
    {Op::Subtract, "-", Arity::Infix},
    {Op::Add, "+", Arity::Infix},
    {Op::Open, "(", Arity::Bracket},
    {Op::Close, ")", Arity::Bracket},
    {Op::End, "", Arity::End},
}};

constexpr uint8_t Code(Op op) { return static_cast<uint8_t>(op); }

// The function names are the prefix operations, numbered 200.. in table
// order; the evaluator below relies on the codes being exactly these.
constexpr bool FunctionCodesInOrder()
{
    for (unsigned i = 0; i < 9; ++i) {
        if (kOperations[i].arity != Arity::Prefix || Code(kOperations[i].op) != 200 + i)
            return false;
    }
    return kOperations[9].arity != Arity::Prefix;
}
static_assert(FunctionCodesInOrder(), "function names and op codes out of step");

constexpr bool IsOperand(uint8_t t) { return t <= kLastSlot; }
constexpr bool IsFunction(uint8_t t) { return t >= Code(Op::Sin) && t <= Code(Op::Negate); }

// Compilation state of one CompileFormula call.
struct Compiler {
    std::vector<uint8_t> tokens;
    int nextSlot = kFirstFreeSlot;   // the next free constant or result slot
    int entries = 0;                 // code entries used
    bool overflow = false;           // an operation did not fit the code list
};

bool IsAllowed(char c)
{
    if (c >= 'A' && c <= 'Z')
        return true;
    if (c >= '0' && c <= '9')
        return true;
    switch (c) {
    case ' ': case '(': case ')': case '*': case '+': case '-': case '.': case '/': case '^':
        return true;
    default:
        return false;
    }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }

// The number text must be digits with at most one point, optionally an
// exponent "E", a sign and digits; anything else ('1.2.3', '2E', '2E*')
// is no number.
bool ConvertNumber(const std::string& text, long double& value)
{
    size_t i = 0, mantissaDigits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        ++mantissaDigits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < text.size() && text[i] == 'E') {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        size_t exponentDigits = 0;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    if (i != text.size())
        return false;
    // from_chars knows no leading "+" in the exponent; drop it.
    std::string plain;
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '+' && k > 0 && text[k - 1] == 'E')
            continue;
        plain += text[k];
    }
    const auto result =
        std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::general);
    return result.ec == std::errc() && result.ptr == plain.data() + plain.size() &&
           std::isfinite(value);
}

bool Scan(const std::string& text, Compiler& c)
{
    size_t i = 0;
    while (i < text.size()) {
        const char ch = text[i];
        if (IsLetter(ch)) {
            if (i + 1 >= text.size() || !IsLetter(text[i + 1])) {
                if (ch == 'X')
                    c.tokens.push_back(0);
                else if (ch >= 'A' && ch <= 'E')
                    c.tokens.push_back(static_cast<uint8_t>(ch - 'A' + 1));
                else
                    return false;
                ++i;
                continue;
            }
            size_t end = i;
            while (end < text.size() && IsLetter(text[end]))
                ++end;
            const std::string name = text.substr(i, end - i);
            bool found = false;
            for (const OpInfo& info : kOperations) {
                if (info.arity == Arity::Prefix && name == info.text) {
                    c.tokens.push_back(Code(info.op));
                    found = true;
                    break;
                }
            }
            if (!found)
                return false;
            i = end;
            continue;
        }
        // A point followed by a digit starts a number too (".5" is a half).
        if (IsDigit(ch) || (ch == '.' && i + 1 < text.size() && IsDigit(text[i + 1]))) {
            size_t end = i;
            while (end < text.size() && (IsDigit(text[end]) || text[end] == '.'))
                ++end;
            if (end < text.size() && text[end] == 'E') {
                end += 2;   // the "E" and one character, whatever it is
                if (end > text.size())
                    end = text.size();
                while (end < text.size() && IsDigit(text[end]))
                    ++end;
            }
            long double value = 0.0L;
            if (!ConvertNumber(text.substr(i, end - i), value))
                return false;
            if (c.nextSlot > kLastSlot)
                return false;
            formula.slots[c.nextSlot] = value;
            c.tokens.push_back(static_cast<uint8_t>(c.nextSlot));
            ++c.nextSlot;
            i = end;
            continue;
        }
        bool matched = false;
        for (const OpInfo& info : kOperations) {
            if ((info.arity == Arity::Infix || info.arity == Arity::Bracket) && ch == info.text[0]) {
                c.tokens.push_back(Code(info.op));
                matched = true;
                break;
            }
        }
        (void)matched;   // blanks and stray points are passed over
        ++i;
    }
    return !c.tokens.empty();
}

// A "-" first, or after "(" or an infix operator, is a negation.
void MarkUnaryMinus(Compiler& c)
{
    for (size_t i = 0; i < c.tokens.size(); ++i) {
        if (c.tokens[i] != Code(Op::Subtract))
            continue;
        bool unary = i == 0;
        if (!unary) {
            const uint8_t before = c.tokens[i - 1];
            unary = before == Code(Op::Open) || before == Code(Op::Power) ||
                    before == Code(Op::Multiply) || before == Code(Op::Divide) ||
                    before == Code(Op::Subtract) || before == Code(Op::Add);
        }
        if (unary)
            c.tokens[i] = Code(Op::Negate);
    }
}

// Appends one operation; false when the result slot or the code list is
// used up (the reduction then does not happen).
bool Emit(Compiler& c, uint8_t op, uint8_t a, uint8_t b, uint8_t& dest)
{
    if (c.nextSlot > kLastSlot)
        return false;
    if (c.entries >= kCodeEntries - 1) {
        c.overflow = true;
        return false;
    }
    dest = static_cast<uint8_t>(c.nextSlot++);
    formula.code[++c.entries] = CodeEntry{op, a, b, dest};
    return true;
}

bool TokenIn(uint8_t t, std::initializer_list<Op> ops)
{
    for (Op op : ops) {
        if (t == Code(op))
            return true;
    }
    return false;
}

// One sweep of an infix operator: reduce "operand op operand" unless the
// token two to the left or two to the right binds tighter or comes first.
bool InfixSweep(Compiler& c, Op op, std::initializer_list<Op> leftBlock, bool leftFunction,
                std::initializer_list<Op> rightBlock)
{
    bool changed = false;
    std::vector<uint8_t>& t = c.tokens;
    size_t i = 1;
    while (i + 1 < t.size()) {
        if (t[i] == Code(op) && IsOperand(t[i - 1]) && IsOperand(t[i + 1])) {
            bool blocked = false;
            if (i >= 2 && ((leftFunction && IsFunction(t[i - 2])) || TokenIn(t[i - 2], leftBlock)))
                blocked = true;
            if (i + 2 < t.size() && TokenIn(t[i + 2], rightBlock))
                blocked = true;
            uint8_t dest = 0;
            if (!blocked && Emit(c, Code(op), t[i - 1], t[i + 1], dest)) {
                t[i - 1] = dest;
                t.erase(t.begin() + static_cast<long>(i), t.begin() + static_cast<long>(i) + 2);
                changed = true;
                continue;   // the token after the new operand is now at i
            }
        }
        ++i;
    }
    return changed;
}

bool ReductionPass(Compiler& c)
{
    std::vector<uint8_t>& t = c.tokens;
    bool changed = false;
    // Group sweep: "(" token ")" keeps the middle token, whatever it is.
    for (size_t i = 0; i + 2 < t.size();) {
        if (t[i] == Code(Op::Open) && t[i + 2] == Code(Op::Close)) {
            t.erase(t.begin() + static_cast<long>(i) + 2);
            t.erase(t.begin() + static_cast<long>(i));
            changed = true;
        }
        ++i;
    }
    // Prefix sweep: a function or negation takes the operand behind it.
    for (size_t i = 0; i + 1 < t.size();) {
        uint8_t dest = 0;
        if (IsFunction(t[i]) && IsOperand(t[i + 1]) && Emit(c, t[i], t[i + 1], 0, dest)) {
            t[i] = dest;
            t.erase(t.begin() + static_cast<long>(i) + 1);
            changed = true;
        }
        ++i;
    }
    changed |= InfixSweep(c, Op::Power, {Op::Power}, true, {});
    changed |= InfixSweep(c, Op::Multiply, {Op::Power, Op::Multiply, Op::Divide}, true, {Op::Power});
    changed |= InfixSweep(c, Op::Divide, {Op::Power, Op::Multiply, Op::Divide}, true, {Op::Power});
    const std::initializer_list<Op> lowLeft{Op::Power, Op::Multiply, Op::Divide, Op::Subtract, Op::Add};
    const std::initializer_list<Op> lowRight{Op::Power, Op::Multiply, Op::Divide};
    changed |= InfixSweep(c, Op::Subtract, lowLeft, true, lowRight);
    changed |= InfixSweep(c, Op::Add, lowLeft, true, lowRight);
    return changed;
}

} // namespace

bool CompileFormula(const std::string& source)
{
    if (source.empty() || source.size() > 254)
        return false;
    std::string text = source;
    for (char& ch : text) {
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
        if (!IsAllowed(ch))
            return false;
    }
    Compiler c;
    c.tokens.reserve(text.size());
    if (!Scan(text, c))
        return false;
    MarkUnaryMinus(c);

    int opens = 0, closes = 0;
    for (size_t i = 0; i < c.tokens.size(); ++i) {
        const uint8_t t = c.tokens[i];
        opens += t == Code(Op::Open);
        closes += t == Code(Op::Close);
        if (t >= Code(Op::Sin) && t <= Code(Op::Ln) &&
            (i + 1 >= c.tokens.size() || c.tokens[i + 1] != Code(Op::Open)))
            return false;
    }
    if (opens != closes)
        return false;

    // A pass that changes nothing would change nothing ever after.
    for (int pass = 0; pass < 1000 && c.tokens.size() > 1; ++pass) {
        if (!ReductionPass(c) || c.overflow)
            break;
    }
    if (c.overflow || c.tokens.size() != 1 || !IsOperand(c.tokens[0]))
        return false;
    formula.code[c.entries + 1] = CodeEntry{Code(Op::End), c.tokens[0], 0, 0};
    return true;
}

long double Power(long double base, long double exponent)
{
    if (exponent == 0.0L)
        return 1.0L;
    if (exponent >= -2147483648.0L && exponent <= 2147483647.0L) {
        const int32_t n = static_cast<int32_t>(exponent);
        if (static_cast<long double>(n) == exponent) {
            uint32_t count = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
            long double result = 1.0L;
            if (count <= 32767) {
                for (uint32_t k = 0; k < count; ++k)
                    result *= base;
            } else {
                // Very long products by repeated squaring.
                long double factor = base;
                while (count != 0) {
                    if (count & 1u)
                        result *= factor;
                    factor *= factor;
                    count >>= 1;
                }
            }
            return n < 0 ? 1.0L / result : result;
        }
    }
    return std::exp(exponent * std::log(base));
}

long double EvaluateFormula(float x, const long double* parameters)
{
    long double* s = formula.slots.data();
    s[0] = x;
    for (int k = 0; k < 5; ++k)
        s[k + 1] = parameters[k];
    for (const CodeEntry* e = &formula.code[1];; ++e) {
        const long double a = s[e->a];
        switch (static_cast<Op>(e->op)) {
        case Op::Sin: s[e->dest] = std::sin(a); break;
        case Op::Cos: s[e->dest] = std::cos(a); break;
        case Op::Tan: s[e->dest] = std::sin(a) / std::cos(a); break;
        case Op::ArcTan: s[e->dest] = std::atan(a); break;
        case Op::Sqrt: s[e->dest] = std::sqrt(a); break;
        case Op::Sqr: s[e->dest] = a * a; break;
        case Op::Exp: s[e->dest] = std::exp(a); break;
        case Op::Ln: s[e->dest] = std::log(a); break;
        case Op::Negate: s[e->dest] = -a; break;
        case Op::Power: s[e->dest] = Power(a, s[e->b]); break;
        case Op::Multiply: s[e->dest] = a * s[e->b]; break;
        case Op::Divide: s[e->dest] = a / s[e->b]; break;
        case Op::Subtract: s[e->dest] = a - s[e->b]; break;
        case Op::Add: s[e->dest] = a + s[e->b]; break;
        case Op::End: return a;
        case Op::Open:
        case Op::Close:
        default:
            // Only a failed compilation leaves such an entry; its list must
            // not be evaluated, and the value is then meaningless.
            return a;
        }
    }
}

float FormulaValue(float x, const long double* parameters)
{
    return static_cast<float>(EvaluateFormula(x, parameters));
}

void FormulaDerivatives(float x, const long double* parameters, const bool* selected,
                        long double* derivatives)
{
    constexpr long double kStep = 1e-7L;
    for (int k = 0; k < 5; ++k) {
        if (!selected[k])
            continue;
        long double p[5];
        for (int j = 0; j < 5; ++j)
            p[j] = parameters[j];
        p[k] = parameters[k] - kStep;
        const long double f1 = EvaluateFormula(x, p);
        p[k] = parameters[k] + kStep;
        const long double f2 = EvaluateFormula(x, p);
        derivatives[k] = (f2 - f1) / (2.0L * kStep);
    }
}

std::array<long double, 5> LastParameters()
{
    return {formula.slots[1], formula.slots[2], formula.slots[3], formula.slots[4], formula.slots[5]};
}

// The formula compiler (scanner, unary minus, reduction passes) and the
// evaluator of its code list.
//
// Index: the evaluation plan; the operation list; scanning and number
// conversion; unary minus; the reduction sweeps and passes; the plan
// builder; CompileFormula; Power; EvaluateFormula and its derivatives.
#include "formula/formula.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// How the evaluator runs the current code list without going through the
// slot table for every operand: a result that the next operation uses
// stays in the accumulator, x is taken from the argument, and a result is
// stored in its slot only when a later operation reads it from there.
// Powers whose exponent is a constant of the text with an integral value
// of at most 32767 factors carry that count. Built by CompileFormula from
// the code list, reset (all entries op 0, which ends any evaluation) when
// a compilation starts.
constexpr int32_t kNoCount = INT32_MIN;
enum class Source : uint8_t { Slot, Accumulator, X, Narrow };
struct PlanEntry {
    uint8_t op = 0;
    uint8_t a = 0, b = 0, dest = 0;
    Source aFrom = Source::Slot, bFrom = Source::Slot;
    bool store = false;
    int32_t powerCount = kNoCount;
    uint8_t kind = 0; // the evaluator's case: a binary operation with its operand sources, or 0
};
// Kinds of the four arithmetic operations: base + 4 * a's source + b's source.
constexpr uint8_t kKindMultiply = 1, kKindDivide = 17, kKindSubtract = 33, kKindAdd = 49;
struct EvaluationPlan {
    std::array<PlanEntry, kCodeEntries + 1> entries{}; // 0..49 for code entries 1..50
    // Constants of the text whose extended value a double holds exactly
    // (3, 0.5, 1E5 ...), read from here in the cheaper format.
    std::array<double, kSlotCount> narrow{};
};
EvaluationPlan plan;

void ResetPlan() { plan = EvaluationPlan{}; }

// base^n as the product of |n| factors formed one by one.
long double PowerByProduct(long double base, int32_t n)
{
    uint32_t count = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    long double result = 1.0L;
    for (uint32_t k = 0; k < count; ++k)
        result *= base;
    return n < 0 ? 1.0L / result : result;
}

} // namespace

void ResetFormula()
{
    ResetFormulaCode();
    ResetPlan();
}

namespace {

// The vocabulary of the language in one list: every operation with its
// token text. The compiler scans and reduces with it; the evaluator's
// switch names every Op of it, and the check below keeps the function
// names and their codes in step.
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
    int nextSlot = kFirstFreeSlot; // the next free constant or result slot
    int entries = 0;               // code entries used
    bool overflow = false;         // an operation did not fit the code list
};

bool IsAllowed(char c)
{
    if (c >= 'A' && c <= 'Z')
        return true;
    if (c >= '0' && c <= '9')
        return true;
    switch (c) {
    case ' ':
    case '(':
    case ')':
    case '*':
    case '+':
    case '-':
    case '.':
    case '/':
    case '^': return true;
    default: return false;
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
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::general);
    return result.ec == std::errc() && result.ptr == plain.data() + plain.size() && std::isfinite(value);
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
                end += 2; // the "E" and one character, whatever it is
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
        // Operators and brackets become tokens; blanks and stray points
        // are passed over.
        for (const OpInfo& info : kOperations) {
            if ((info.arity == Arity::Infix || info.arity == Arity::Bracket) && ch == info.text[0]) {
                c.tokens.push_back(Code(info.op));
                break;
            }
        }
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
            unary = before == Code(Op::Open) || before == Code(Op::Power) || before == Code(Op::Multiply) ||
                    before == Code(Op::Divide) || before == Code(Op::Subtract) || before == Code(Op::Add);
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
                continue; // the token after the new operand is now at i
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

// A slot that no operation before entry k has written holds a constant.
bool IsTextConstant(uint8_t slot, int k)
{
    for (int j = 1; j < k; ++j) {
        if (formula.code[j].dest == slot)
            return false;
    }
    return true;
}

// The evaluation plan of the code list just compiled.
void BuildPlan()
{
    ResetPlan();
    int count = 0;
    while (count < kCodeEntries && formula.code[count + 1].op != Code(Op::End))
        ++count;
    // count operations, then the end entry at count + 1.
    for (int k = 1; k <= count + 1; ++k) {
        const CodeEntry& e = formula.code[k];
        PlanEntry& p = plan.entries[k - 1];
        p.op = e.op;
        p.a = e.a;
        p.b = e.b;
        p.dest = e.dest;
        const bool binary = e.op >= Code(Op::Power) && e.op <= Code(Op::Add);
        const bool previous = k > 1;
        const uint8_t previousDest = previous ? formula.code[k - 1].dest : 0;
        auto source = [&](uint8_t slot) {
            if (slot == 0)
                return Source::X;
            if (previous && slot == previousDest && slot >= kFirstFreeSlot)
                return Source::Accumulator;
            if (slot >= kFirstFreeSlot && IsTextConstant(slot, k)) {
                const double narrow = static_cast<double>(formula.slots[slot]);
                if (static_cast<long double>(narrow) == formula.slots[slot]) {
                    plan.narrow[slot] = narrow;
                    return Source::Narrow;
                }
            }
            return Source::Slot;
        };
        p.aFrom = source(e.a);
        p.bFrom = binary ? source(e.b) : Source::Slot;
        if (binary && e.op != Code(Op::Power)) {
            const uint8_t base = e.op == Code(Op::Multiply)   ? kKindMultiply
                                 : e.op == Code(Op::Divide)   ? kKindDivide
                                 : e.op == Code(Op::Subtract) ? kKindSubtract
                                                              : kKindAdd;
            p.kind = static_cast<uint8_t>(base + 4 * static_cast<int>(p.aFrom) + static_cast<int>(p.bFrom));
        }
        if (e.op == Code(Op::End))
            break;
        // Stored when anything after the next operation reads it, or the
        // next one reads it other than as its accumulator.
        for (int j = k + 1; j <= count + 1; ++j) {
            const CodeEntry& later = formula.code[j];
            const bool laterBinary = later.op >= Code(Op::Power) && later.op <= Code(Op::Add);
            const bool readsA = later.a == e.dest;
            const bool readsB = laterBinary && later.b == e.dest;
            if ((readsA || readsB) && j > k + 1)
                p.store = true;
        }
        if (e.op == Code(Op::Power) && e.b >= kFirstFreeSlot) {
            // Only constants of the text are known now; a result of
            // constants is computed at run time and takes the general way.
            const long double exponent = formula.slots[e.b];
            if (IsTextConstant(e.b, k) && exponent != 0.0L && exponent >= -32767.0L && exponent <= 32767.0L) {
                const int32_t n = static_cast<int32_t>(exponent);
                if (static_cast<long double>(n) == exponent)
                    p.powerCount = n;
            }
        }
    }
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
    ResetPlan();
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
        if (t >= Code(Op::Sin) && t <= Code(Op::Ln) && (i + 1 >= c.tokens.size() || c.tokens[i + 1] != Code(Op::Open)))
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
    BuildPlan();
    return true;
}

long double Power(long double base, long double exponent)
{
    if (exponent == 0.0L)
        return 1.0L;
    if (exponent >= -2147483648.0L && exponent <= 2147483647.0L) {
        const int32_t n = static_cast<int32_t>(exponent);
        if (static_cast<long double>(n) == exponent) {
            if (n >= -32767 && n <= 32767)
                return PowerByProduct(base, n);
            // Very long products by repeated squaring.
            uint32_t count = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
            long double result = 1.0L, factor = base;
            while (count != 0) {
                if (count & 1u)
                    result *= factor;
                factor *= factor;
                count >>= 1;
            }
            return n < 0 ? 1.0L / result : result;
        }
    }
    return std::exp(exponent * std::log(base));
}

namespace {

inline long double Operand(Source from, uint8_t slot, long double acc, long double x, const long double* s)
{
    switch (from) {
    case Source::Accumulator: return acc;
    case Source::X: return x;
    case Source::Narrow: return plan.narrow[slot];
    case Source::Slot: break;
    }
    return s[slot];
}

} // namespace

long double EvaluateFormula(float x, const long double* parameters)
{
    long double* s = formula.slots.data();
    const double* narrow = plan.narrow.data();
    const long double xl = x;
    s[0] = xl;
    std::memcpy(&s[1], parameters, 5 * sizeof(long double));
    long double acc = 0.0L;
    for (const PlanEntry* e = plan.entries.data();; ++e) {
#define KURVO_OPERAND_0(f) s[e->f]
#define KURVO_OPERAND_1(f) acc
#define KURVO_OPERAND_2(f) xl
#define KURVO_OPERAND_3(f) static_cast<long double>(narrow[e->f])
#define KURVO_BINARY(base, i, j, OPER)                                                                                 \
    case (base) + 4 * (i) + (j):                                                                                       \
        acc = KURVO_OPERAND_##i(a) OPER KURVO_OPERAND_##j(b);                                                          \
        break;
#define KURVO_BINARY_ROW(base, i, OPER)                                                                                \
    KURVO_BINARY(base, i, 0, OPER)                                                                                     \
    KURVO_BINARY(base, i, 1, OPER) KURVO_BINARY(base, i, 2, OPER) KURVO_BINARY(base, i, 3, OPER)
#define KURVO_BINARY_ALL(base, OPER)                                                                                   \
    KURVO_BINARY_ROW(base, 0, OPER)                                                                                    \
    KURVO_BINARY_ROW(base, 1, OPER) KURVO_BINARY_ROW(base, 2, OPER) KURVO_BINARY_ROW(base, 3, OPER)
        // The four arithmetic operations have a case for each pair of
        // operand sources, so that they take one jump and no tests of where
        // their operands are; everything else takes the general way below.
        switch (e->kind) {
            KURVO_BINARY_ALL(kKindMultiply, *)
            KURVO_BINARY_ALL(kKindDivide, /)
            KURVO_BINARY_ALL(kKindSubtract, -)
            KURVO_BINARY_ALL(kKindAdd, +)
#undef KURVO_BINARY_ALL
#undef KURVO_BINARY_ROW
#undef KURVO_BINARY
#undef KURVO_OPERAND_0
#undef KURVO_OPERAND_1
#undef KURVO_OPERAND_2
#undef KURVO_OPERAND_3
        default: {
            const long double a = Operand(e->aFrom, e->a, acc, xl, s);
            switch (static_cast<Op>(e->op)) {
            case Op::Sin: acc = std::sin(a); break;
            case Op::Cos: acc = std::cos(a); break;
            case Op::Tan: acc = std::sin(a) / std::cos(a); break;
            case Op::ArcTan: acc = std::atan(a); break;
            case Op::Sqrt: acc = std::sqrt(a); break;
            case Op::Sqr: acc = a * a; break;
            case Op::Exp: acc = std::exp(a); break;
            case Op::Ln: acc = std::log(a); break;
            case Op::Negate: acc = -a; break;
            case Op::Power:
                acc = e->powerCount == 2          ? 1.0L * a * a
                      : e->powerCount != kNoCount ? PowerByProduct(a, e->powerCount)
                                                  : Power(a, Operand(e->bFrom, e->b, acc, xl, s));
                break;
            case Op::End: return a;
            case Op::None:
            case Op::Open:
            case Op::Close:
            default:
                // A plan is reset to entries of no operation while a text is
                // compiled: a rejected text's list ends here, meaningless but safe.
                return a;
            }
        }
        }
        if (e->store)
            s[e->dest] = acc;
    }
}

float FormulaValue(float x, const long double* parameters)
{
    return static_cast<float>(EvaluateFormula(x, parameters));
}

void FormulaDerivatives(float x, const long double* parameters, const bool* selected, long double* derivatives)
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

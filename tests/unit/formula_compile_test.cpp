// The formula language: values and rejections of typed formulas, the
// precedence rules, the slot and code-list limits, Power and the numerical
// derivatives.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "formula/formula.h"

namespace {

// The values of A to E in order: A = 2, B = 3, C = 5, D = 7, E = 11. Together with X = 1.5 they
// give the expected values below.
const long double kParameters[5] = {2, 3, 5, 7, 11};
constexpr float kX = 1.5f;

struct ValueCase {
    const char* text;
    long double value;
};

TEST(Formula, ValuesOfTypedFormulas)
{
    // Powers group from the left, so 2^3^2 is 8^2 = 64. A leading minus binds tighter than ^: -X^2
    // is (-1.5)^2 = 2.25, and A*-B^2 is 2*9 = 18. E is a parameter where an operand is due (2*E =
    // 22) but starts an exponent after digits (1E5).
    const ValueCase cases[] = {
        {"3*x^2+2*x+1", 10.75L},
        {"sin (x)", 0.997494986604054L},
        {"2^3^2", 64.0L},
        {"A/B*C", 10.0L / 3.0L},
        {"(A+B)/C/D", 1.0L / 7.0L},
        {"(X+1)-A-B", -2.5L},
        {"SIN(X+1)-A+B", 1.598472144103956L},
        {"-X^2", 2.25L},
        {"-2^2", 4.0L},
        {"X^-2", 1.0L / 2.25L},
        {"A*-B^2", 18.0L},
        {"X--A", 3.5L},
        {"CHS(X)", -1.5L},
        {"-(X)", -1.5L},
        {"CHS X", -1.5L},
        {"EXP(-X^2/2)", 3.080216848918031L},
        {"EXP(-(X^2)/2)", 0.324652467358350L},
        {"E^X", 36.482872693909398L},
        {"X(+)A", 3.5L},
        {"((((X))))", 1.5L},
        {"1E5", 100000.0L},
        {"1E+2", 100.0L},
        {"1.5E-3*X", 0.00225L},
        {"SIN(X)^2", 0.994996248300756L},
        {"2*E", 22.0L},
        {"SQR(X)+SQRT(4)", 4.25L},
        {"ARCTAN(1)*4", 3.141592653589793L},
        {"LN(EXP(2))", 2.0L},
        {"TAN(0)", 0.0L},
        {"0^0", 1.0L},
        {"(-2)^3", -8.0L},
        {"2^-2", 0.25L},
        {"X", 1.5L},
        {"5", 5.0L},
        {".5*A", 1.0L},
    };
    for (const ValueCase& c : cases) {
        ResetFormula();
        ASSERT_TRUE(CompileFormula(c.text)) << c.text;
        const long double value = EvaluateFormula(kX, kParameters);
        // The tolerance is relative for values above 1 and absolute below, so a result of zero can
        // be compared too.
        EXPECT_NEAR(static_cast<double>(value), static_cast<double>(c.value),
                    1e-12 * std::fmax(1.0, std::fabs(static_cast<double>(c.value))))
            << c.text;
    }
}

// The code list run entry by entry through the slot table, as its
// definition reads; the evaluator's shortcuts must give the same bits.
long double RunCodeList(float x, const long double* p)
{
    // Works on a copy, so the shared formula stays as compiled. The copied slots already hold the
    // constants of the text; slot 0 takes x and slots 1 to 5 the parameters.
    std::array<long double, kSlotCount> s = formula.slots;
    s[0] = x;
    for (int k = 0; k < 5; ++k)
        s[k + 1] = p[k];
    for (int k = 1; k <= kCodeEntries; ++k) {
        const CodeEntry& e = formula.code[k];
        // Both operands are fetched before the result is stored, and for one-operand entries too,
        // so b must be a valid slot index even there.
        const long double a = s[e.a], b = s[e.b];
        switch (static_cast<Op>(e.op)) {
        case Op::Sin: s[e.dest] = std::sin(a); break;
        case Op::Cos: s[e.dest] = std::cos(a); break;
        // Formed as a quotient because std::tan can differ in the last bit and the results are
        // compared exactly.
        case Op::Tan: s[e.dest] = std::sin(a) / std::cos(a); break;
        case Op::ArcTan: s[e.dest] = std::atan(a); break;
        case Op::Sqrt: s[e.dest] = std::sqrt(a); break;
        case Op::Sqr: s[e.dest] = a * a; break;
        case Op::Exp: s[e.dest] = std::exp(a); break;
        case Op::Ln: s[e.dest] = std::log(a); break;
        case Op::Negate: s[e.dest] = -a; break;
        case Op::Power: s[e.dest] = Power(a, b); break;
        case Op::Multiply: s[e.dest] = a * b; break;
        case Op::Divide: s[e.dest] = a / b; break;
        case Op::Subtract: s[e.dest] = a - b; break;
        case Op::Add: s[e.dest] = a + b; break;
        // The end entry names the result slot in a. A list without one runs out of the loop and
        // yields NaN.
        default: return a;
        }
    }
    return std::nanl("");
}

TEST(Formula, EvaluatorMatchesTheCodeList)
{
    const char* texts[] = {
        "3*X^2+2*X+1",
        "A*EXP(-B*X)+C",
        "(X+1)*(X+2)/(X+3)^2",
        "SIN(X)*COS(X)+TAN(X)-SQRT(X)*LN(X)",
        "A^B^C",
        "X^X",
        "X^2.5",
        "2^X",
        "X^-3+X^0.1",
        "(X*X)*(X*X)",
        "X*X*X*X-X/X",
        "SQR(SQR(X+A))",
        "E^(X-D)/(1+E^(X-D))",
        "1.1^7*X",
        "(A+B)*(C+D)*(E+X)",
        "X^(1+1)",
        "-(-(-X))",
        "0.1*X+1E-3",
    };
    const float xs[] = {0.25f, 1.5f, 3.0f, 7.75f};
    for (const char* text : texts) {
        ASSERT_TRUE(CompileFormula(text)) << text;
        for (float x : xs) {
            const long double expected = RunCodeList(x, kParameters);
            const long double value = EvaluateFormula(x, kParameters);
            // NaN compares unequal to itself, so two NaN results need their own test; otherwise
            // equality is exact, without a tolerance.
            EXPECT_TRUE(value == expected || (std::isnan(value) && std::isnan(expected)))
                << text << " at " << x << ": " << static_cast<double>(value) << " instead of "
                << static_cast<double>(expected);
        }
    }
}

// Random texts over the language's alphabet: whatever is accepted has a
// well-formed code list within its 50 entries that reads only slots
// written before, and the evaluator agrees with it bit for bit.
TEST(Formula, RandomTextsKeepTheCodeListWellFormed)
{
    const char* pieces[] = {"X", "A", "E", "1", "2.5",  "1E3",   "(",   ")",   "(",    ")", "+", "-",
                            "*", "/", "^", "-", "SIN(", "SQRT(", "LN(", "CHS", "EXP(", " ", ".", "SQR("};
    // The fixed seed makes each run draw the same texts. The generator relies on unsigned
    // wrap-around, and the shift drops the low bits, which repeat after short periods.
    uint32_t state = 7;
    auto next = [&state](uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const uint32_t length = 1 + next(24);
        for (uint32_t i = 0; i < length; ++i)
            text += pieces[next(sizeof(pieces) / sizeof(pieces[0]))];
        if (!CompileFormula(text))
            continue;
        ++accepted;
        std::array<bool, kSlotCount> written{};
        // x and the parameters are in place before the first entry, so an entry that writes to one
        // of their slots fails the reuse check below.
        for (int k = 0; k < kFirstFreeSlot; ++k)
            written[k] = true;
        int end = 0;
        for (int k = 1; k <= kCodeEntries && end == 0; ++k) {
            const CodeEntry& e = formula.code[k];
            if (e.op == static_cast<uint8_t>(Op::End)) {
                end = k;
                break;
            }
            ASSERT_TRUE((e.op >= 200 && e.op <= 208) || (e.op >= 240 && e.op <= 244)) << text;
            ASSERT_LE(e.dest, kLastSlot) << text;
            ASSERT_FALSE(written[e.dest]) << "slot reused in " << text;
            ASSERT_TRUE(written[e.a] || e.a >= kFirstFreeSlot) << text;
            written[e.dest] = true;
        }
        ASSERT_GT(end, 0) << "no end entry for " << text;
        // x lies between 0.5 and 4.46 in steps of 0.04. Domain errors such as LN of a negative
        // value can still arise and must then give NaN on both sides.
        const float x = 0.5f + static_cast<float>(next(100)) / 25.0f;
        const long double expected = RunCodeList(x, kParameters);
        const long double value = EvaluateFormula(x, kParameters);
        ASSERT_TRUE(value == expected || (std::isnan(value) && std::isnan(expected))) << text;
    }
    // Without this the test would also pass if every text were refused.
    EXPECT_GT(accepted, 200) << "the texts should often be formulas";
}

TEST(Formula, RejectedTexts)
{
    // There is no implied product (2X), no unary plus and no doubled sign at the start, though
    // X--A is accepted. SIN needs its brackets, CHS does not. In 2E the letter is read as an
    // exponent that lacks its digits, not as the parameter E.
    const char* rejected[] = {
        "",    "   ", "+X", "--X",  "2X",    "2(X)",     "XE",  "Y",    "SIN X", "1E", "2.5.5", "X,2", "(X",
        "(-)", "A2",  "2E", "2E*X", "1.2.3", "SINUS(X)", "X)(", "\x84", "X<2",   "()", "X+",    "*X",
    };
    for (const char* text : rejected)
        EXPECT_FALSE(CompileFormula(text)) << '"' << text << '"';
    // One letter and 254 blanks make 255 characters, one too many; 254 pass. Trailing blanks count
    // towards the length.
    EXPECT_FALSE(CompileFormula("X" + std::string(254, ' ')));
    EXPECT_TRUE(CompileFormula("X" + std::string(253, ' ')));
}

std::string Sum(int terms, const char* term)
{
    std::string text = term;
    for (int i = 1; i < terms; ++i) {
        text += '+';
        text += term;
    }
    return text;
}

TEST(Formula, SlotAndCodeListLimits)
{
    // 48 constants and 47 additions use slots 6..100 exactly.
    ASSERT_TRUE(CompileFormula(Sum(48, "1")));
    EXPECT_EQ(EvaluateFormula(kX, kParameters), 48.0L);
    // Each constant takes a slot of its own, even when equal to another: 48 + 47 = 95 slots. The
    // 47th addition gets the last one, and a further term would need two more.
    EXPECT_EQ(formula.code[47].dest, 100);
    EXPECT_EQ(formula.code[48].op, static_cast<uint8_t>(Op::End));
    EXPECT_FALSE(CompileFormula(Sum(49, "1")));

    // Operations without constants: 49 fit the code list, 50 do not.
    ASSERT_TRUE(CompileFormula(Sum(50, "X")));
    EXPECT_EQ(EvaluateFormula(kX, kParameters), 75.0L);
    // The end entry takes a place as well: 49 additions and the end fill the 50 entries, while X
    // needs no new slot. The 96 terms further down make 191 characters, so it is not the text
    // length that refuses them.
    EXPECT_EQ(formula.code[50].op, static_cast<uint8_t>(Op::End));
    EXPECT_FALSE(CompileFormula(Sum(51, "X")));
    EXPECT_FALSE(CompileFormula(Sum(96, "X")));
    // Nothing beyond the list, and the entries of a rejected text stay
    // within the operations of the language.
    for (int k = 1; k <= kCodeEntries; ++k) {
        const uint8_t op = formula.code[k].op;
        EXPECT_TRUE(op == 0 || (op >= 200 && op <= 208) || (op >= 240 && op <= 244) || op == 252);
        EXPECT_LE(formula.code[k].dest, kLastSlot);
    }
}

TEST(Formula, CompilingKeepsTheLastParameters)
{
    ResetFormula();
    ASSERT_TRUE(CompileFormula("A*X"));
    EXPECT_EQ(LastParameters()[0], 0.0L) << "zero before any evaluation";
    // Called for its side effect: it stores the parameters, which the next compilation must not
    // clear.
    EvaluateFormula(kX, kParameters);
    ASSERT_TRUE(CompileFormula("B+X"));
    const auto last = LastParameters();
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(last[k], kParameters[k]);
}

TEST(Formula, PowerWithIntegralExponents)
{
    EXPECT_EQ(Power(-2.0L, 3.0L), -8.0L);
    EXPECT_EQ(Power(-2.0L, -3.0L), -0.125L);
    EXPECT_EQ(Power(0.0L, 0.0L), 1.0L);
    EXPECT_EQ(Power(0.0L, 2.0L), 0.0L);
    EXPECT_NEAR(static_cast<double>(Power(1.0001L, 100000.0L)), std::exp(100000.0 * std::log1p(1e-4)), 1e-6);
    // The exponent is the largest signed 32-bit integer and is odd, so the result must keep the
    // minus sign.
    EXPECT_EQ(Power(-1.0L, 2147483647.0L), -1.0L);
    // The product formed step by step equals repeated multiplication.
    long double product = 1.0L;
    for (int k = 0; k < 7; ++k)
        product *= 1.1L;
    // The equality is exact, and forming the power by repeated squaring could round differently.
    EXPECT_EQ(Power(1.1L, 7.0L), product);
    EXPECT_NEAR(static_cast<double>(Power(2.0L, 0.5L)), std::sqrt(2.0), 1e-15);
    EXPECT_TRUE(std::isnan(Power(-2.0L, 0.5L)));
}

TEST(Formula, ValueAndDerivatives)
{
    ASSERT_TRUE(CompileFormula("1/3"));
    EXPECT_EQ(FormulaValue(kX, kParameters), 1.0f / 3.0f);
    // A result cut to double would be off by about 2e-17 here, so 1e-19 shows that the evaluation
    // keeps long double precision.
    EXPECT_NEAR(static_cast<double>(EvaluateFormula(kX, kParameters) - 1.0L / 3.0L), 0.0, 1e-19);

    ASSERT_TRUE(CompileFormula("A*X"));
    const bool selected[5] = {true, false, false, false, false};
    // The distinct negative values mark the entries that are not selected, which must come back
    // unchanged. The derivative of A*X by A is X = 2.
    long double d[5] = {-1, -2, -3, -4, -5};
    FormulaDerivatives(2.0f, kParameters, selected, d);
    EXPECT_NEAR(static_cast<double>(d[0]), 2.0, 1e-9);
    EXPECT_EQ(d[1], -2.0L);
    EXPECT_EQ(d[4], -5.0L);
    // The step is absolute: a parameter of 1e6 gets the same 1e-7.
    ASSERT_TRUE(CompileFormula("B*B"));
    const long double big[5] = {0, 1e6L, 0, 0, 0};
    const bool second[5] = {false, true, false, false, false};
    FormulaDerivatives(0.0f, big, second, d);
    const long double h = 1e-7L;
    // The central difference is written out with the same h and the same order of steps, so it can
    // be compared exactly. The analytic value 2e6 need not match to the last bit, as the
    // subtraction of two nearly equal squares loses digits.
    EXPECT_EQ(d[1], ((1e6L + h) * (1e6L + h) - (1e6L - h) * (1e6L - h)) / (2.0L * h));
}

} // namespace

// The compiled user formula: its code list and slot table.
#pragma once

#include <array>
#include <cstdint>

// Op codes of the code list; the same numbers are the token codes of the
// compiler (operands are the slot numbers 0..100).
enum class Op : uint8_t {
    None = 0, // an unused entry
    Sin = 200,
    Cos = 201,
    Tan = 202,
    ArcTan = 203,
    Sqrt = 204,
    Sqr = 205,
    Exp = 206,
    Ln = 207,
    Negate = 208,
    Power = 240,
    Multiply = 241,
    Divide = 242,
    Subtract = 243,
    Add = 244,
    Open = 250,
    Close = 251,
    End = 252,
};

constexpr int kCodeEntries = 50; // 49 operations and the end entry
constexpr int kSlotCount = 101;  // 0 x, 1..5 a..e, 6..100 constants and results
constexpr int kFirstFreeSlot = 6;
constexpr int kLastSlot = 100;

struct CodeEntry {
    uint8_t op = 0;   // an Op value
    uint8_t a = 0;    // operand slot (the value slot in the end entry)
    uint8_t b = 0;    // second operand slot of two-operand operations
    uint8_t dest = 0; // result slot
};

struct Formula {
    std::array<CodeEntry, kCodeEntries + 1> code{}; // entries 1..50; 0 unused
    std::array<long double, kSlotCount> slots{};
};

// The current formula. CompileFormula writes the code list and the constant
// slots (6 and up); every evaluation writes slots 0..5, which keep the x and
// the parameters of the latest evaluation until the next one, also across a
// new compilation. The result slots are the evaluator's scratch: a result
// that only the next operation reads never reaches its slot. Valid for
// evaluation only after CompileFormula returned true; the code list then
// ends with an End entry within its 50 entries. ResetFormulaCode makes it
// all zero, as at program start (ResetFormula also drops the evaluator's
// plan, which belongs to the formula folder).
extern Formula formula;

void ResetFormulaCode();

// The curve table: up to 128 curves of 2..16383 points in display units,
// their display attributes, the names of the groups they came in, and the
// result that an allocation or a load returns.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kMaxCurves = 128;
constexpr int kMaxPoints = 16383;

enum class CurveStyle : uint8_t { Points = 0, Line = 1, Symbols = 2 };
// How a curve drawn as a line is stroked; solid is what every file written
// before the patterns holds.
enum class LinePattern : uint8_t { Solid = 0, Dashed = 1, Dotted = 2, DashDot = 3 };

// One slot of the table. Arrays are 1-based: element 0 is unused, so
// x[1..count] are the points. They are allocated once with exactly count
// points and never resized; an operation that needs another length makes a
// new curve.
struct Curve {
    bool shown = true;
    int16_t count = 0;
    int16_t first = 0; // visible window, kept by UpdateAxes
    int16_t last = 0;
    uint8_t style = 1; // CurveStyle
    uint8_t symbolSize = 3;
    uint8_t symbol = 0;     // 0..8, see the symbol table of the composer
    uint8_t pattern = 0;    // LinePattern of a line
    uint8_t nameNumber = 1; // 1-based index into CurveTable::names
    bool hasXError = false;
    bool hasYError = false;
    bool showXError = true;
    bool showYError = true;
    int16_t errorBarStep = 1;
    std::vector<float> x, y, xError, yError;
};

// What an allocation or a load returns: code 0 and "OK.", or the code and
// the German text that the load command shows (1 fewer than two values, 2
// too many values, 3 too many curves, 4 no memory, 5 a read failure, 6 no
// UniDat file, 7 no such file, 8 refused, 9 a bad value or the system's
// reason). True when nothing failed.
struct [[nodiscard]] ReadResult {
    uint8_t code = 0;
    std::string text = "OK.";

    explicit operator bool() const { return code == 0; }
};

struct CurveTable {
    std::array<Curve, kMaxCurves + 1> curves{};      // slots 1..128; slot 0 unused
    uint8_t curveCount = 0;                          // slots 1..curveCount in use, no gaps
    std::array<std::string, kMaxCurves + 1> names{}; // 1..nameCount, at most 12 characters
    uint8_t nameCount = 0;
    std::array<bool, kMaxCurves + 1> curveSelection{}; // last "Kurven: " choice

    Curve& operator[](int k) { return curves[k]; }
    const Curve& operator[](int k) const { return curves[k]; }
};

// The one curve table of the run. Written by AllocateCurves and the readers
// (new curves), the operations and the fit (values, new curves), the style
// dialog (attributes), ClearAll and DiscardLastFile. Invariants: slots
// 1..curveCount are in use without gaps, each curve's arrays hold count + 1
// elements, the curves of one name entry occupy consecutive slots, and name
// numbers do not decrease from slot to slot (a graphic file may break this;
// DiscardLastFile copes). ResetCurveTable empties it, with baseName and the
// allocation limit.
extern CurveTable curveTable;

// The current data file's name without directory and extension (the
// extension itself lives in the configuration block).
extern std::string baseName;

// Empties the table to its start state without touching the plot settings (tests).
void ResetCurveTable();
// Tests: the memory check refuses requests above this many bytes.
void SetAllocationLimit(size_t bytes);
// True when `bytes` can be had at once (and lie below the limit).
bool MemoryAvailable(size_t bytes);
// The arrays' invariant: X and Y, and each error array the curve has, hold
// count + 1 elements. For asserts after an allocation and a hand-out.
bool ArraysHoldCount(const Curve& c);
// Gives a curve's arrays back to the heap.
void FreeArrays(Curve& c);

// Appends k curves of n points (checks in order: n < 2, n > 16383, free
// slots, a full name list, memory). On failure nothing changes and the
// result says why. k = 0 adds only a name entry.
ReadResult AllocateCurves(int k, int32_t n, bool withXErrors, bool withYErrors);
void ClearAll();
void ToDisplayUnits(int k);
void SortByX(int k);
std::string DataFileName();
// The text of the symbol for the graphic file ("PLUS" ... "TIMES").
extern const std::array<const char*, 9> kSymbolNames;

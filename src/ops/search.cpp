// Crossings, integral, extrema and means over a picked range of the current
// curve, in display units and extended precision, and their list window.
#include "ops/search.h"

#include <cmath>

#include "fit/regression.h"
#include "model/config.h"
#include "model/curves.h"
#include "platform/cp437.h"
#include "platform/graph.h"
#include "platform/keys.h"
#include "plot/cursor.h"
#include "ui/dialog.h"
#include "ui/input.h"
#include "ui/listbox.h"

namespace {

using Real = long double;

void AddResult(const std::string& name, Real value)
{
    SearchResults& r = searchResults;
    ++r.count;
    r.names[r.count] = name;
    r.values[r.count] = value;
}

void Integrate(const float* x, const float* y, int first, int second)
{
    Real sum = 0.0L;
    for (int i = first; i < second; ++i)
        sum += (static_cast<Real>(y[i]) + y[i + 1]) * (static_cast<Real>(x[i + 1]) - x[i]) / 2.0L;
    AddResult("Int", sum);
}

// Where A crosses v, B interpolated linearly; a point lying on v is found
// from both of its intervals.
void Crossings(const float* a, const float* b, const char* label, int first, int second, Real v)
{
    int found = 0;
    for (int i = first; i < second && searchResults.count < kMaxSearchResults; ++i) {
        const Real a1 = a[i], a2 = a[i + 1];
        if ((a1 - v) * (a2 - v) > 0.0L || a1 == a2)
            continue;
        const Real slope = (static_cast<Real>(b[i + 1]) - b[i]) / (a2 - a1);
        ++found;
        AddResult(label + std::to_string(found), slope * v + (b[i] - slope * a1));
    }
}

// Strict local extrema, each refined to the vertex of the parabola through
// it and its neighbours; pairs of results, so at most 15 are listed.
void Extrema(const float* x, const float* y, int first, int second, bool maxima)
{
    int found = 0;
    for (int i = first + 1; i <= second - 1 && searchResults.count < kMaxSearchResults - 1; ++i) {
        const bool isMax = y[i - 1] < y[i] && y[i + 1] < y[i];
        const bool isMin = y[i - 1] > y[i] && y[i + 1] > y[i];
        if (maxima ? !isMax : !isMin)
            continue;
        LinearMatrix m{};
        LinearVector rhs{}, p{};
        for (int r = 0; r < 3; ++r) {
            const Real xk = x[i - 1 + r];
            m[r][0] = 1.0L;
            m[r][1] = xk;
            m[r][2] = xk * xk;
            rhs[r] = y[i - 1 + r];
        }
        if (SolveLinearSystem(3, m, rhs, p) != 0 || p[2] == 0.0L) {
            searchResults.failed = true;
            searchResults.message = Cp437("Singuläre Matrix!");
            return;
        }
        const Real xe = -p[1] / (2.0L * p[2]);
        const Real ye = p[0] + p[1] * xe + p[2] * xe * xe;
        ++found;
        // Built by appending: g++ 12 warns falsely about "x" + std::string.
        const std::string number = std::to_string(found);
        AddResult(std::string("x").append(number), xe);
        AddResult(std::string("y").append(number), ye);
    }
    searchResults.failed = false;
}

// A deviation whose radicand rounding made slightly negative is 0.
Real Deviation(Real sq, Real s, int n)
{
    const Real radicand = (sq - s * s / n) / (n - 1);
    return radicand > 0.0L ? std::sqrt(radicand) : 0.0L;
}

void Means(const float* x, const float* y, int first, int second)
{
    const int n = second - first + 1;
    if (n < 2)
        return;
    Real sy = 0.0L, syy = 0.0L, sx = 0.0L, sxx = 0.0L;
    for (int i = first; i <= second; ++i) {
        const Real xv = x[i], yv = y[i];
        sy += yv;
        syy += yv * yv;
        sx += xv;
        sxx += xv * xv;
    }
    const std::string sigma(1, static_cast<char>(127));
    AddResult("ym", sy / n);
    AddResult(sigma + "y", Deviation(syy, sy, n));
    AddResult("xm", sx / n);
    AddResult(sigma + "x", Deviation(sxx, sx, n));
}

} // namespace

void EvaluateRange(int mode, const float* x, const float* y, int first, int second, float searchValue)
{
    searchResults.count = 0;
    searchResults.failed = true;
    searchResults.message.clear();
    switch (mode) {
    case kSearchMinima:
    case kSearchMaxima: Extrema(x, y, first, second, mode == kSearchMaxima); return; // sets failed itself
    case kSearchIntegral: Integrate(x, y, first, second); break;
    case kSearchXOfY: Crossings(y, x, "x", first, second, searchValue); break;
    case kSearchYOfX: Crossings(x, y, "y", first, second, searchValue); break;
    case kSearchMeans: Means(x, y, first, second); break;
    default: break;
    }
    searchResults.failed = false;
}

std::vector<std::string> SearchResultLines()
{
    std::vector<std::string> lines{"   Parameter:"};
    for (int k = 1; k <= searchResults.count; ++k) {
        std::string name = searchResults.names[k];
        name.resize(3, ' ');
        std::string line = name + " = " + FormatReal(static_cast<float>(searchResults.values[k]), 11);
        if (line.size() > 30)
            line.resize(30);
        lines.push_back(line);
    }
    return lines;
}

void ShowSearchResults()
{
    // A failure is named even when it came before the first result.
    if (searchResults.failed && !searchResults.message.empty()) {
        MessageBox(searchResults.message);
        return;
    }
    if (searchResults.count == 0) {
        MessageBox("Es liegen keine Werte vor");
        return;
    }
    const std::vector<std::string> lines = SearchResultLines();
    int rows = GetMaxY() / (TextHeight("W") + 4) - 4;
    if (rows > static_cast<int>(lines.size()))
        rows = static_cast<int>(lines.size());
    if (rows < 1)
        rows = 1;
    int columns = 0;
    for (const std::string& l : lines)
        if (static_cast<int>(l.size()) > columns)
            columns = static_cast<int>(l.size());
    PushKeyLine(Cp437("Drücke irgend eine Taste ..."));
    ListBox box;
    box.Open(&lines, 30, columns, rows, 1, 90, 50);
    box.ReportResults();
    ClearInput();
    if (static_cast<int>(lines.size()) > rows) {
        box.Run();
    } else {
        KeyCode key = 0;
        do
            key = ReadInput();
        while (key >= Key::MouseMoveLeft);
    }
    box.Close();
    PopKeyLine();
}

void SearchCommand()
{
    // The bar starts on the row chosen last time.
    const std::optional<SearchChoice> chosen = ChooseRow(kSearchRows, Place{}, Start::Last);
    if (!chosen)
        return;
    const SearchChoice choice = *chosen;
    if (choice.kind == SearchChoice::Kind::Value)
        return;
    if (choice.kind == SearchChoice::Kind::Evaluate) {
        int from = 0, to = 0;
        // The two points may be taken on different curves (the cursor
        // changes curve in between): a range that does not lie within the
        // current curve counts as a cancelled pick.
        if (PickTwoPoints(from, to) && cursor.curve >= 1 && cursor.curve <= curveTable.curveCount) {
            const Curve& c = curveTable[cursor.curve];
            if (from >= 1 && from <= to && to <= c.count)
                EvaluateRange(choice.mode, c.x.data(), c.y.data(), from, to, config.searchValue);
        }
    }
    ShowSearchResults();
}

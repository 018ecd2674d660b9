// The curve table: allocation of new curves with its checks, clearing,
// display units and the stable sort by X.
#include "model/curves.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <new>
#include <utility>

#include "model/config.h"
#include "model/fitstate.h"
#include "model/plotsettings.h"
#include "model/readeroptions.h"

CurveTable curveTable;
std::string baseName;

const std::array<const char*, 9> kSymbolNames = {
    "PLUS", "BOX", "DIAMOND", "TRIANGLERIGHT", "TRIANGLElEFT", "TRIANGLEDOWN", "TRIANGLEUP", "AST", "TIMES",
};

namespace {

// Bytes above which the memory check refuses (tests lower it to see the
// "Kein Platz im Hauptspeicher" path without exhausting the machine).
size_t allocationLimit = SIZE_MAX;

// A quotient in extended precision stored as a single; a result beyond the
// single range is held at the largest single so that nothing infinite
// reaches the axes.
float Divide(float value, float scale)
{
    const long double q = static_cast<long double>(value) / static_cast<long double>(scale);
    if (q > FLT_MAX)
        return FLT_MAX;
    if (q < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(q);
}

} // namespace

void SetAllocationLimit(size_t bytes) { allocationLimit = bytes; }

// True when `bytes` can really be had at once. A failed request goes
// through the heap error question of start-up (the new handler): its
// answer no lets the request fail here, and the caller gives up.
bool MemoryAvailable(size_t bytes)
{
    if (bytes > allocationLimit)
        return false;
    char* probe = new (std::nothrow) char[bytes == 0 ? 1 : bytes];
    if (probe == nullptr)
        return false;
    delete[] probe;
    return true;
}

bool ArraysHoldCount(const Curve& c)
{
    const size_t n = static_cast<size_t>(c.count) + 1;
    return c.x.size() == n && c.y.size() == n && (!c.hasXError || c.xError.size() == n) &&
           (!c.hasYError || c.yError.size() == n);
}

void FreeArrays(Curve& c)
{
    std::vector<float>().swap(c.x);
    std::vector<float>().swap(c.y);
    std::vector<float>().swap(c.xError);
    std::vector<float>().swap(c.yError);
}

void ResetCurveTable()
{
    curveTable = CurveTable{};
    baseName.clear();
    allocationLimit = SIZE_MAX;
}

std::string DataFileName()
{
    // No extension (a name typed with a lone dot, or picked without one):
    // the base name alone, as DOS read "NAME." as "NAME".
    std::string name = config.extension.Str().empty() ? baseName : baseName + "." + config.extension.Str();
    if (name.size() > 79)
        name.resize(79);
    return name;
}

ReadResult AllocateCurves(int k, int32_t n, bool withXErrors, bool withYErrors)
{
    CurveTable& t = curveTable;
    if (n < 2) {
        return {1, "Weniger als zwei Werte!"};
    }
    if (n > kMaxPoints) {
        return {2, "Zu Viele Werte"};
    }
    if (k < 0 || k > kMaxCurves - t.curveCount) {
        return {3, "Zu viele Kurven"};
    }
    // Every allocation takes a name entry; with all 128 used the load is
    // refused like a table without free slots, so no name is overwritten.
    if (t.nameCount >= kMaxCurves) {
        return {3, "Zu viele Kurven"};
    }
    const size_t arraysPerCurve = 2 + (withXErrors ? 1 : 0) + (withYErrors ? 1 : 0);
    const size_t bytes = static_cast<size_t>(k) * arraysPerCurve * static_cast<size_t>(n + 1) * sizeof(float);
    if (!MemoryAvailable(bytes)) {
        return {4, "Kein Platz im Hauptspeicher"};
    }

    // Build the arrays aside first so that a failure half-way changes nothing.
    std::vector<Curve> fresh(static_cast<size_t>(k));
    try {
        for (Curve& c : fresh) {
            c.y.assign(static_cast<size_t>(n) + 1, 0.0f);
            if (withYErrors)
                c.yError.assign(static_cast<size_t>(n) + 1, 0.0f);
            c.x.assign(static_cast<size_t>(n) + 1, 0.0f);
            if (withXErrors)
                c.xError.assign(static_cast<size_t>(n) + 1, 0.0f);
        }
    } catch (const std::bad_alloc&) {
        return {4, "Kein Platz im Hauptspeicher"};
    }

    for (int j = 0; j < k; ++j) {
        Curve& c = t.curves[t.curveCount + 1 + j];
        Curve& f = fresh[static_cast<size_t>(j)];
        c.x = std::move(f.x);
        c.y = std::move(f.y);
        c.xError = std::move(f.xError);
        c.yError = std::move(f.yError);
        c.shown = true;
        c.style = static_cast<uint8_t>(CurveStyle::Line);
        c.count = static_cast<int16_t>(n);
        c.first = 1;
        c.last = static_cast<int16_t>(n);
        c.symbolSize = static_cast<uint8_t>(config.symbolSize & 0xFF);
        c.errorBarStep = config.errorBarStep;
        c.nameNumber = static_cast<uint8_t>(t.nameCount + 1);
        c.hasXError = c.showXError = withXErrors;
        c.hasYError = c.showYError = withYErrors;
        if (!readerOptions.withX)
            for (int32_t i = 1; i <= n; ++i)
                c.x[static_cast<size_t>(i)] = static_cast<float>(i - 1);
        assert(ArraysHoldCount(c));
    }
    t.curveCount = static_cast<uint8_t>(t.curveCount + k);
    t.nameCount = static_cast<uint8_t>(t.nameCount + 1);
    std::string name = DataFileName();
    if (name.size() > 12)
        name.resize(12);
    t.names[t.nameCount] = name;
    return {};
}

void ClearAll()
{
    plot.freeTexts.clear();
    plot.x.text = std::string();
    plot.y.text = std::string();
    plot.caption = std::string();
    plot.legend = 0;
    CurveTable& t = curveTable;
    for (int k = kMaxCurves; k >= 1; --k)
        t.curves[k] = Curve{};
    t.curveCount = 0;
    t.nameCount = 0;
    plot.x.scale = plot.y.scale = 1.0f;
    plot.x.exponent = plot.y.exponent = 0;
    plot.x.log = plot.y.log = false;
    plot.grid = false;
    ClearFitResults();
}

void ToDisplayUnits(int k)
{
    Curve& c = curveTable.curves[k];
    for (int i = 1; i <= c.count; ++i) {
        c.y[i] = Divide(c.y[i], plot.y.scale);
        c.x[i] = Divide(c.x[i], plot.x.scale);
        if (c.hasXError)
            c.xError[i] = Divide(c.xError[i], plot.x.scale);
        if (c.hasYError)
            c.yError[i] = Divide(c.yError[i], plot.y.scale);
    }
}

void SortByX(int k)
{
    Curve& c = curveTable.curves[k];
    const int n = c.count;
    if (n < 2)
        return;
    std::vector<int16_t> idx;
    try {
        idx.resize(static_cast<size_t>(n) + 1);
    } catch (const std::bad_alloc&) {
        return; // the curve stays unsorted, without a message
    }
    // Already in order (the usual case for measured data): nothing to do.
    int i = 2;
    while (i <= n && !(c.x[i] < c.x[i - 1]))
        ++i;
    if (i > n)
        return;
    // A stable merge of the point numbers: equal X values keep their order.
    for (int p = 1; p <= n; ++p)
        idx[p] = static_cast<int16_t>(p);
    const std::vector<float>& x = c.x;
    try {
        std::stable_sort(idx.begin() + 1, idx.end(), [&x](int16_t a, int16_t b) { return x[a] < x[b]; });
    } catch (const std::bad_alloc&) {
        return;
    }
    // Apply the permutation in place: position p takes the point idx[p].
    std::vector<bool> done(static_cast<size_t>(n) + 1, false);
    for (int start = 1; start <= n; ++start) {
        if (done[start] || idx[start] == start) {
            done[start] = true;
            continue;
        }
        const float sx = c.x[start], sy = c.y[start];
        const float sxe = c.hasXError ? c.xError[start] : 0.0f;
        const float sye = c.hasYError ? c.yError[start] : 0.0f;
        int p = start;
        for (;;) {
            done[p] = true;
            const int from = idx[p];
            if (from == start) {
                c.x[p] = sx;
                c.y[p] = sy;
                if (c.hasXError)
                    c.xError[p] = sxe;
                if (c.hasYError)
                    c.yError[p] = sye;
                break;
            }
            c.x[p] = c.x[from];
            c.y[p] = c.y[from];
            if (c.hasXError)
                c.xError[p] = c.xError[from];
            if (c.hasYError)
                c.yError[p] = c.yError[from];
            p = from;
        }
    }
}

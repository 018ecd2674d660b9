// Handing the values read from a data file out to the curves just allocated.
#include "data/handout.h"

#include <algorithm>
#include <cassert>

#include "model/curves.h"
#include "model/readeroptions.h"

void HandOutPoints(const float* values, size_t stride, int32_t n, int before, int k, bool wasEmpty)
{
    CurveTable& t = curveTable;
    // The points are handed out in blocks, curve by curve, so that the
    // arrays of many curves (which lie a power of two apart) are not all
    // written at once. Without an X column AllocateCurves has numbered X.
    const size_t xErrorOffset = readerOptions.withX ? 1 : 0;
    const size_t firstY = xErrorOffset + (readerOptions.withXErrors ? 1 : 0);
    const size_t perCurve = readerOptions.withYErrors ? 2 : 1;
    constexpr int32_t kBlockPoints = 256;
    for (int32_t from = 1; from <= n; from += kBlockPoints) {
        const int32_t to = std::min(n, from + kBlockPoints - 1);
        for (int j = 1; j <= k; ++j) {
            Curve& c = t.curves[before + j];
            const size_t y = firstY + static_cast<size_t>(j - 1) * perCurve;
            const float* v = values + static_cast<size_t>(from - 1) * stride;
            for (int32_t i = from; i <= to; ++i, v += stride) {
                if (readerOptions.withX)
                    c.x[i] = v[0];
                if (readerOptions.withXErrors)
                    c.xError[i] = v[xErrorOffset];
                c.y[i] = v[y];
                if (readerOptions.withYErrors)
                    c.yError[i] = v[y + 1];
            }
        }
    }
    for (int j = 1; j <= k; ++j)
        assert(ArraysHoldCount(t.curves[before + j]) && t.curves[before + j].count == n);
    if (!wasEmpty)
        for (int j = before + 1; j <= t.curveCount; ++j)
            ToDisplayUnits(j);
}

// Small curve tables for the plot tests: curves put straight into the
// table in display units, with a fresh plot, cursor and configuration.
#pragma once

#include <vector>

#include "data/curves.h"
#include "model/config.h"
#include "model/reset.h"
#include "plot/cursor.h"
#include "plot/settings.h"

inline void ResetPlotWorld()
{
    ResetProgramState();
    ResetCursorList();
}

// Appends a curve with the given values (errors optional, empty for none)
// and the full window; returns its number.
inline int AddCurve(const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& xError = {},
                    const std::vector<float>& yError = {})
{
    const int k = ++curveTable.curveCount;
    Curve& c = curveTable[k];
    c = Curve{};
    c.count = static_cast<int16_t>(x.size());
    c.x.assign(1, 0.0f);
    c.x.insert(c.x.end(), x.begin(), x.end());
    c.y.assign(1, 0.0f);
    c.y.insert(c.y.end(), y.begin(), y.end());
    if (!xError.empty()) {
        c.hasXError = true;
        c.xError.assign(1, 0.0f);
        c.xError.insert(c.xError.end(), xError.begin(), xError.end());
    }
    if (!yError.empty()) {
        c.hasYError = true;
        c.yError.assign(1, 0.0f);
        c.yError.insert(c.yError.end(), yError.begin(), yError.end());
    }
    c.first = 1;
    c.last = c.count;
    if (curveTable.nameCount == 0) {
        curveTable.nameCount = 1;
        curveTable.names[1] = "TEST.DAT";
    }
    c.nameNumber = 1;
    return k;
}

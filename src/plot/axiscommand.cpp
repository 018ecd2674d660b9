// The axis keys and the axis dialog: ranges, autoscale, grid and the
// switch of either axis between linear and logarithmic values.
#include <array>

#include "plot/screen.h"
#include "plot/settings.h"
#include "ui/menu.h"

namespace {

void ToggleLogX()
{
    if (plot.x.log)
        SetLinearScale(Axis::X);
    else
        SetLogScale(Axis::X);
    AutoscaleX();
}

void ToggleLogY()
{
    if (plot.y.log)
        SetLinearScale(Axis::Y);
    else
        SetLogScale(Axis::Y);
    AutoscaleY();
}

// What the command does once the axis dialog has closed.
enum class AxisChoice : uint8_t { Nothing, ToggleLogX, ToggleLogY };

constexpr std::array<Row<AxisChoice>, 9> kAxisRows{{
    {"x-Min:     (x)", 13, 31, &plot.x.min},
    {"X-Max:     (X)", 13, 32, &plot.x.max},
    {"y-Min:     (y)", 13, 33, &plot.y.min},
    {"Y-Max:     (Y)", 13, 34, &plot.y.max},
    {"min/Max-X  (m)", 13, 35, {}, Then::RunClose, AutoscaleX},
    {"Min/Max-Y  (M)", 13, 36, {}, Then::RunClose, AutoscaleY},
    {"Gitter:    (G)", 13, 37, &plot.grid},
    {"X-log/lin  (l)", 13, 38, {}, Then::Close, nullptr, AxisChoice::ToggleLogX},
    {"Y-Log/Lin  (L)", 13, 39, {}, Then::Close, nullptr, AxisChoice::ToggleLogY},
}};

// Opens on the given row and comes back until both ranges are non-empty.
void AxisDialog(int firstRow)
{
    int selection = firstRow;
    do
        selection = RunMenu(kAxisRows, Place{}, Start::Fixed, selection);
    while (!(plot.x.max > plot.x.min) || !(plot.y.max > plot.y.min));
    const AxisChoice choice = selection == 0 ? AxisChoice::Nothing : kAxisRows[static_cast<size_t>(selection - 1)].tag;
    if (choice == AxisChoice::ToggleLogX)
        ToggleLogX();
    else if (choice == AxisChoice::ToggleLogY)
        ToggleLogY();
}

} // namespace

void AxisCommand(int key)
{
    switch (key) {
    case 'G':
    case 'g': plot.grid = !plot.grid; break;
    case 'l': ToggleLogX(); break;
    case 'L': ToggleLogY(); break;
    case 'm': AutoscaleX(); break;
    case 'M': AutoscaleY(); break;
    case 'x': AxisDialog(1); break;
    case 'X': AxisDialog(2); break;
    case 'y': AxisDialog(3); break;
    case 'Y': AxisDialog(4); break;
    default: break;
    }
    UpdateAxes();
    Redraw();
}

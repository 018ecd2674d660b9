// The axis keys and the axis dialog: ranges, autoscale, grid and the
// switch of either axis between linear and logarithmic values.
#include <array>

#include "platform/cp437.h"
#include "plot/screen.h"
#include "plot/settings.h"
#include "ui/dialog.h"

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

std::array<DialogItem, 9> AxisItems()
{
    return {{
        {Cp437("x-Min:     (x)"), 13, 31, ItemKind::Real, &plot.x.min, nullptr},
        {Cp437("X-Max:     (X)"), 13, 32, ItemKind::Real, &plot.x.max, nullptr},
        {Cp437("y-Min:     (y)"), 13, 33, ItemKind::Real, &plot.y.min, nullptr},
        {Cp437("Y-Max:     (Y)"), 13, 34, ItemKind::Real, &plot.y.max, nullptr},
        {Cp437("min/Max-X  (m)"), 13, 35, ItemKind::ProcClose, nullptr, AutoscaleX},
        {Cp437("Min/Max-Y  (M)"), 13, 36, ItemKind::ProcClose, nullptr, AutoscaleY},
        {Cp437("Gitter:    (G)"), 13, 37, ItemKind::Toggle, &plot.grid, nullptr},
        {Cp437("X-log/lin  (l)"), 13, 38, ItemKind::Action, nullptr, nullptr},
        {Cp437("Y-Log/Lin  (L)"), 13, 39, ItemKind::Action, nullptr, nullptr},
    }};
}

// Opens on the given item and comes back until both ranges are non-empty.
void AxisDialog(int firstItem)
{
    std::array<DialogItem, 9> items = AxisItems();
    uint8_t selection = static_cast<uint8_t>(firstItem);
    do {
        RunDialogCentred(items.data(), static_cast<int>(items.size()), selection);
    } while (!(plot.x.max > plot.x.min) || !(plot.y.max > plot.y.min));
    if (selection == 8)
        ToggleLogX();
    else if (selection == 9)
        ToggleLogY();
}

} // namespace

void AxisCommand(int key)
{
    switch (key) {
    case 'G':
    case 'g':
        plot.grid = !plot.grid;
        break;
    case 'l':
        ToggleLogX();
        break;
    case 'L':
        ToggleLogY();
        break;
    case 'm':
        AutoscaleX();
        break;
    case 'M':
        AutoscaleY();
        break;
    case 'x':
        AxisDialog(1);
        break;
    case 'X':
        AxisDialog(2);
        break;
    case 'y':
        AxisDialog(3);
        break;
    case 'Y':
        AxisDialog(4);
        break;
    default:
        break;
    }
    UpdateAxes();
    Redraw();
}

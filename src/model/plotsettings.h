// The plot settings record: axis ranges, scales, texts, ticks and free texts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/pstring.h"

struct AxisTicks {
    int32_t stepIndex = 10; // 1..27 into kTickSteps
    float firstTick = 0.0f;
    int32_t tickCount = 1;
    int32_t decimals = 0;
};

struct FreeText {
    String79 text;
    float relX = 0.0f; // fraction of the plot frame, 0,0 top-left
    float relY = 0.0f;
    int16_t hJustify = 0;  // 0 left, 1 centre, 2 right
    int16_t vJustify = 0;  // 0 bottom, 1 centre, 2 top
    int16_t direction = 0; // 0 horizontal, 1 vertical
};

// One axis of the plot: its range in display units, the exponent and scale
// that turn display units into real ones, the log switch, its title, the
// exponent label the screen shows beside it, and its ticks. X and Y are the
// same record, so every rule for an axis is written once.
struct AxisSettings {
    float min = 0.0f, max = 1.0f;
    int32_t exponent = 0;
    float scale = 1.0f;
    bool log = false;
    String79 text; // edited by the label dialog
    std::string exponentLabel;
    AxisTicks ticks;
};

struct PlotSettings {
    AxisSettings x, y;
    bool grid = false;
    String79 caption;                // edited by the label dialog
    std::vector<FreeText> freeTexts; // newest first
    bool cursorOn = false;
    // The key of the shown curves: 0 none, 1 top right, 2 top left,
    // 3 bottom right, 4 bottom left (inside the frame), 5 where the user
    // dragged it (legendX, legendY).
    uint8_t legend = 0;
    // The top-left corner of a dragged legend as a fraction of the plot
    // frame, 0,0 top-left, as free texts keep their place; read only when
    // legend is 5.
    float legendX = 0.0f;
    float legendY = 0.0f;
};

// The legend's values that are not a corner.
inline constexpr uint8_t kLegendNone = 0;
inline constexpr uint8_t kLegendFree = 5;

// The one plot settings record of the run: what part of the x/y plane is
// plotted and how the axes are scaled, labelled and ticked. Written by the
// axis commands, the label dialog, loading, the graphic file and clearing;
// UpdateAxes keeps it consistent with the curve data. Invariants after every
// command: x.max > x.min and y.max > y.min; each exponent is a multiple of 3 and
// the scale is 10 to its power; a log axis has exponent 0 and scale 1.
// ResetPlotSettings gives the start state.
extern PlotSettings plot;

enum class Axis { X, Y };
// Both axes, in the order every rule for them runs: X first.
inline constexpr std::array<Axis, 2> kAxes{Axis::X, Axis::Y};

// The record of one axis, so a rule for an axis is written once for both.
inline AxisSettings& AxisOf(PlotSettings& settings, Axis axis) { return axis == Axis::X ? settings.x : settings.y; }
inline const AxisSettings& AxisOf(const PlotSettings& settings, Axis axis)
{
    return axis == Axis::X ? settings.x : settings.y;
}
// The axis of the run's plot settings.
inline AxisSettings& AxisOf(Axis axis) { return AxisOf(plot, axis); }

void ResetPlotSettings();

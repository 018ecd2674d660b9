// The fit dialog, the run of one built-in fit with its fit curve, the
// parameter window, and the user-formula fit of the function dialog.
#include "fit/fitcommand.h"

#include <algorithm>
#include <array>

#include "fit/cancel.h"
#include "fit/nonlinear.h"
#include "formula/formula.h"
#include "model/config.h"
#include "model/curves.h"
#include "model/functionstate.h"
#include "platform/cp437.h"
#include "plot/cursor.h"
#include "plot/device.h"
#include "plot/screen.h"
#include "ui/dialog.h"
#include "ui/input.h"
#include "ui/listbox.h"
#include "ui/menu.h"

namespace {

// The tag of a fit row: the model it fits (0..8), or one of these.
constexpr int kShowParameters = -1;
// Both special tags are negative, so tag >= 0 alone tells a model row from the rest. This one
// marks input rows, which run nothing.
constexpr int kField = -2;

// A row's position, counted from 1, is the item number RunFit takes, and its tag is the index into
// fitModels. The two differ: item 1 fits model 6, item 2 model 0. Moving a row changes the item
// numbers callers must pass.
constexpr std::array<Row<int>, 12> kFitRows{{
    {"Gerade Fitten", 8, 128, {}, Then::Close, nullptr, 6},
    {"Gauss-Glocke", 2, 129, {}, Then::Close, nullptr, 0},
    {"Gauss + Untergrund", 3, 130, {}, Then::Close, nullptr, 1},
    {"Gauss + Gerade", 4, 131, {}, Then::Close, nullptr, 2},
    {"Lorentz-Kurve", 2, 132, {}, Then::Close, nullptr, 3},
    {"Lorentz + Untergrund", 3, 133, {}, Then::Close, nullptr, 4},
    {"Lorentz + Gerade", 4, 134, {}, Then::Close, nullptr, 5},
    {"Zeitverlauf", 5, 135, {}, Then::Close, nullptr, 7},
    {"Polynom", 1, 136, {}, Then::Close, nullptr, 8},
    {"Polynomgrad (1..29):", 8, 137, &config.polynomialDegree, Then::Close, nullptr, kField},
    {"Punkte der Fitkurve:", 2, 138, &config.fitCurvePoints, Then::Close, nullptr, kField},
    {"FitParameter zeigen", 14, 139, {}, Then::Close, nullptr, kShowParameters},
}};

// A degree of 29 means 30 coefficients, as many as FitParameterLines lists.
bool DegreeValid() { return config.polynomialDegree >= 1 && config.polynomialDegree <= 29; }

// k counts from 1, but polynomial coefficients are named by their power: k = 1 gives "a0", k = 30
// gives "a29".
std::string ParameterLabel(int model, int k)
{
    std::string label;
    if (model == static_cast<int>(FitModelKind::Polynomial)) {
        label = "a";
        label += std::to_string(k - 1);
    } else {
        label = fitModels[model].labels[k - 1];
    }
    // Three characters for each label keep the equals signs in one column; a longer label would be
    // cut.
    label.resize(3, ' ');
    return label;
}

} // namespace

// Changes the shared model table, so it must run before a polynomial fit; RunFit does not call it.
// The constant term adds one: degree 2 gives 3 parameters.
void SetPolynomialDegree(int degree)
{
    fitModels[8].count = degree + 1;
    std::string name = "Polynom-";
    name += std::to_string(degree);
    fitModels[8].name = name.substr(0, 12);
}

void FitCommand()
{
    int selection = 0;
    // The dialog reopens on the row last chosen until the degree is in range, even if another
    // model was picked.
    do
        selection = RunMenu(kFitRows, Place{}, Start::Fixed, selection);
    while (!DegreeValid());
    SetPolynomialDegree(config.polynomialDegree);
    // Selection 0 has no row, so it is treated as a field and never reaches the index selection -
    // 1.
    const int tag = selection == 0 ? kField : kFitRows[static_cast<size_t>(selection - 1)].tag;
    if (tag >= 0) {
        RunFit(selection);
    } else if (tag == kShowParameters) {
        DrawCrossHair();
        UpdateCursor(0, 0);
        ShowFitParameters();
    }
}

void RunFit(int item)
{
    // The range is tested before the tag is read. Items 10 to 12 have negative tags and are turned
    // away here.
    if (item < 1 || item > static_cast<int>(kFitRows.size()) || kFitRows[item - 1].tag < 0)
        return;
    const int model = kFitRows[static_cast<size_t>(item - 1)].tag;
    fitState.lastModel = model;
    int from = 0, to = 0;
    if (!PickTwoPoints(from, to))
        return;
    const int k = cursor.curve;
    if (k < 1 || k > curveTable.curveCount)
        return;
    const Curve& curve = curveTable[k];
    // Points are numbered from 1, and both ends belong to the fit.
    if (from < 1 || to > curve.count || from > to)
        return;
    const std::string name = fitModels[model].name;
    ShowNotice(name + "-" + Cp437("Fit wird berechnet. Abbruch mit <ESC>"));
    // EscPressed reads away all pending keys at each poll, so other keys typed during the fit are
    // lost.
    const bool ok =
        FitCurve(model, curve.x.data(), curve.y.data(), from, to, fitState.parameters, fitState.chi, EscPressed);
    Beep();
    HideNotice();
    if (!ok) {
        MessageBox(name + "-" + Cp437("Fit nicht moeglich"));
        // FitCurve was given fitState.parameters to fill, so the previous fit's values no longer
        // count as results.
        fitState.resultsValid = false;
        return;
    }
    FitUncertainties(model, curve.x.data(), curve.y.data(), from, to, fitState.parameters, fitState.uncertainty);
    // Copied before AllocateCurves changes the curve table; nothing after it reads the source
    // curve.
    const float xFrom = curve.x[from], xTo = curve.x[to];
    const int points = config.fitCurvePoints;
    // Fewer than two points would make the divisor fit.count - 1 zero below.
    if (points < 2 || !AllocateCurves(1, points, false, false))
        return;
    const int n = curveTable.curveCount;
    Curve& fit = curveTable[n];
    // Spaced in extended precision so that the last point is exactly X_to.
    const long double span = static_cast<long double>(xTo) - xFrom;
    // With 5 points from 0 to 10, i = 1, 3 and 5 give 0, 5 and 10.
    for (int i = 1; i <= fit.count; ++i) {
        fit.x[i] = static_cast<float>(xFrom + span * (i - 1) / (fit.count - 1));
        fit.y[i] = ModelValue(model, fit.x[i], fitState.parameters);
    }
    fit.shown = true;
    fit.first = 1;
    fit.last = fit.count;
    if (fit.nameNumber >= 1 && fit.nameNumber <= kMaxCurves)
        curveTable.names[fit.nameNumber] = name.substr(0, 12);
    // Must be set before ShowFitParameters, which otherwise reports that there are no values.
    fitState.resultsValid = true;
    DrawCrossHair();
    DrawCurve(Screen(), n);
    UpdateCursor(0, 0);
    ShowFitParameters();
}

std::vector<std::string> FitParameterLines()
{
    const int model = fitState.lastModel;
    std::vector<std::string> lines;
    lines.push_back("   Parameter:");
    const FitUncertainty& u = fitState.uncertainty;
    const int n = std::min(fitModels[model].count, 30);
    for (int k = 1; k <= n; ++k) {
        std::string line =
            ParameterLabel(model, k) + " = " + FormatReal(static_cast<float>(fitState.parameters[k]), 11);
        // The column 17 is 3 for the label, 3 for " = " and 11 for the value; a longer line is
        // kept whole. A parameter without a known error ends after its value.
        if (u.known[static_cast<size_t>(k)]) {
            // The errors in one column after the widest value.
            line.resize(std::max(line.size(), size_t{17}), ' ');
            line += Cp437(" ± ") + FormatReal(static_cast<float>(u.error[static_cast<size_t>(k)]), 8);
        }
        lines.push_back(line);
    }
    lines.push_back("chi = " + FormatReal(fitState.chi, 8));
    // Without degrees of freedom the points determine the parameters
    // exactly: no reduced chi-square, and no errors above.
    lines.push_back(Cp437("Chi²/FG = ") + (u.freedom > 0 ? FormatReal(static_cast<float>(u.reducedChiSquare), 8)
                                                         : Cp437("--- (kein Freiheitsgrad)")));
    return lines;
}

void ShowFitParameters()
{
    if (!fitState.resultsValid) {
        MessageBox(Cp437("Es liegen keine Werte vor"));
        return;
    }
    const std::vector<std::string> lines = FitParameterLines();
    // The lines are already in code page 437, one byte per character, so size() is the width in
    // columns.
    size_t longest = 0;
    for (const std::string& line : lines)
        longest = std::max(longest, line.size());
    PushKeyLine(Cp437("Drücke irgend eine Taste ..."));
    ListBox box;
    // The box gets a pointer to lines, which must therefore live until Close.
    box.Open(&lines, 30, static_cast<int>(longest), static_cast<int>(lines.size()), 1, 90, 50);
    box.ReportResults();
    // Drops keys typed earlier, so that the window waits for a new one.
    ClearInput();
    ReadInput();
    box.Close();
    PopKeyLine();
}

void RunFormulaFit()
{
    if (!CompileFormula(config.formula.Str())) {
        MessageBox(Cp437("Syntaxfehler !"));
        return;
    }
    int from = 0, to = 0;
    if (!PickTwoPoints(from, to))
        return;
    const int k = cursor.curve;
    // The curve being fitted may not be the function's own target curve. A target of 0 stands for
    // a new curve and so matches no existing one.
    if (functionState.curveNumber == k) {
        MessageBox(Cp437("Ungültige Kurven-Nummer!"));
        return;
    }
    if (k < 1 || k > curveTable.curveCount)
        return;
    const Curve& curve = curveTable[k];
    if (from < 1 || to > curve.count || from > to)
        return;
    ShowNotice(Cp437("Fit wird berechnet. Abbruch mit <ESC>"));
    // Copied anew for each fit, since the dialog can change the choices in between.
    fitModels[9].fitted = config.fitParameter;
    // A local result keeps the last built-in fit's parameters intact, and config.parameters stays
    // unchanged if this fit fails.
    FitParameters scratch{};
    float chi = 0.0f;
    const bool ok = FitCurve(9, curve.x.data(), curve.y.data(), from, to, scratch, chi, EscPressed);
    Beep();
    HideNotice();
    if (!ok) {
        MessageBox(Cp437("Fit nicht moeglich"));
        return;
    }
    // Fit parameters count from 1, the dialog's from 0: scratch[1] becomes parameter a.
    for (int p = 0; p < 5; ++p)
        config.parameters[p] = static_cast<float>(scratch[p + 1]);
}

// Keeps the order of kFitRows, so view i is item i + 1; the tags are left out.
std::vector<RowView> FitRowViews()
{
    std::vector<RowView> views;
    for (const auto& row : kFitRows)
        views.push_back(RowView{row.label, row.hotkey, row.help, row.value, row.then, row.proc});
    return views;
}

// The fit dialog, a built-in fit with its curve and parameter window, the
// user-formula fit and the function dialog's drawing, driven by key
// scripts on the HEADLESS screen and checked through the trace.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "data/curves.h"
#include "fit/fitcommand.h"
#include "fit/nonlinear.h"
#include "formula/formula.h"
#include "formula/plotfunction.h"
#include "model/config.h"
#include "model/reset.h"
#include "platform/bios.h"
#include "platform/cp437.h"
#include "platform/graph.h"
#include "plot/cursor.h"
#include "plot/screen.h"
#include "plot/settings.h"
#include "ui/dialog.h"

namespace {

// Runs the fit and function commands with scripted keys on a headless screen and judges them by
// the trace file and by the program's global state. The suite setup names the trace file and
// installs an exit handler that throws ScriptUsedUp. SetUp then resets the globals before each
// test and notes the length of the trace, so NewTrace returns what the running test added. A test
// builds its curve, sets the axes and loads its keys before it calls a command, because the
// command reads the keys while it runs. Results are read from curveTable, fitState, config and
// functionState, which the tests also preset by hand.
struct ScriptUsedUp : std::runtime_error {
    ScriptUsedUp() : std::runtime_error("the input script was used up") {}
};

const char* kTrace = "fit_command_trace.txt";

// Reads the file anew on each call, in binary so that string positions equal byte offsets. If it
// cannot be opened the result is an empty string, and a test then starts at offset 0.
std::string TraceText()
{
    std::ifstream in(kTrace, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Adds one curve and returns its number, which is the curve count after the allocation. On failure
// it records a test failure and returns 0, as curves are numbered from 1.
int MakeCurve(int n, float (*f)(float x), float x0, float dx)
{
    if (!AllocateCurves(1, n, false, false)) {
        ADD_FAILURE() << "no curve of " << n << " points";
        return 0;
    }
    const int k = curveTable.curveCount;
    Curve& c = curveTable[k];
    // Points count from 1, so i - 1 puts the first one at x0: 101 points with dx 1 run from x = 0
    // to x = 100.
    for (int i = 1; i <= n; ++i) {
        c.x[i] = x0 + dx * (i - 1);
        c.y[i] = f(c.x[i]);
    }
    return k;
}

// A Gauss peak of area 200, width 8 and centre 35, the three values the fit has to find again. Its
// height is 200 / (2.507 * 8), about 9.97, which fits under the axis limit of 12 used with it.
float Peak(float x)
{
    const double u = (x - 35.0) / 8.0;
    return static_cast<float>(200.0 / (std::sqrt(2.0 * M_PI) * 8.0) * std::exp(-0.5 * u * u));
}

float Line(float x) { return 2.0f * x + 1.0f; }

// Keys that move the cursor from point 1 to `from` and `to` and pick them.
std::string Pick(int from, int to)
{
    // Pick(1, 4) gives Enter, three times Right, Enter. With `to` left of `from` no move is
    // written at all, so a leftward pick has to be scripted by hand.
    std::string s;
    for (int i = 1; i < from; ++i)
        s += "key Right\n";
    s += "key Enter\n";
    for (int i = from; i < to; ++i)
        s += "key Right\n";
    return s + "key Enter\n";
}

class FitCommandTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("KURVO_TRACE", kTrace, 1);
        // A call of the exit handler leaves the command as an exception, which gtest reports as a
        // failure of that one test while the rest still run.
        SetExitHandler([](int) { throw ScriptUsedUp(); });
    }

    void SetUp() override
    {
        ResetProgramState();
        ResetCursorList();
        ResetFormula();
        SetHeadlessMouse(false);
        LoadInputScript("");
        // The screen is started by the first test and kept for the following ones. A failed
        // assertion here keeps the test body from running.
        if (!GraphicsActive()) {
            setenv("FIT_COMMAND_TESTGRAPH", "GD:HEADLESS", 1);
            ASSERT_TRUE(StartGraphics());
        }
        FullScreen();
        plot.cursorOn = false;
        // Taken last, so that anything the setup itself writes to the trace stays out of NewTrace.
        traceStart_ = TraceText().size();
    }

    void TearDown() override { CursorOff(); }

    // The trace lines written since the test began (UTF-8).
    std::string NewTrace() const { return TraceText().substr(traceStart_); }

    // The four limits are stored before UpdateAxes is called, so it sees one consistent set and
    // not a mix of old and new limits.
    static void AxesOver(float xMin, float xMax, float yMin, float yMax)
    {
        plot.x.min = xMin;
        plot.x.max = xMax;
        plot.y.min = yMin;
        plot.y.max = yMax;
        UpdateAxes();
    }

private:
    size_t traceStart_ = 0;
};

// The newline ties the text to the end of a trace line, so "dialog Funktion" would not match
// "dialog Funktion zeichnen". The start of the line is not tied.
bool Has(const std::string& trace, const std::string& line) { return trace.find(line + "\n") != std::string::npos; }

TEST_F(FitCommandTest, DialogReopensUntilTheDegreeFits)
{
    // Three rounds of the same dialog: degrees 0 and 30 are refused and bring it back after Esc,
    // while 4 is accepted and lets Esc end the command.
    LoadInputScript("key g\ntext 0\nkey Enter\nkey Esc\n"
                    "key g\ntext 30\nkey Enter\nkey Esc\n"
                    "key g\ntext 4\nkey Enter\nkey Esc\n");
    FitCommand();
    const std::string trace = NewTrace();
    // Comparing the whole trace, not searching it, also shows that no fourth dialog and no message
    // appeared.
    EXPECT_EQ(trace, "dialog Gerade Fitten\nchosen 0\ndialog Gerade Fitten\nchosen 0\n"
                     "dialog Gerade Fitten\nchosen 0\n");
    EXPECT_EQ(config.polynomialDegree, 4);
    EXPECT_EQ(fitModels[8].name, "Polynom-4");
    // A polynomial of degree 4 has five coefficients, a0 to a4.
    EXPECT_EQ(fitModels[8].count, 5);
    SetPolynomialDegree(2);
    EXPECT_EQ(fitModels[8].name, "Polynom-2");
}

TEST_F(FitCommandTest, ParametersBeforeAnyFit)
{
    // The Enter after the menu key closes the message.
    LoadInputScript("key z\nkey Enter\n");
    FitCommand();
    EXPECT_TRUE(Has(NewTrace(), "message Es liegen keine Werte vor"));
}

TEST_F(FitCommandTest, GaussFitMakesItsCurveOverThePickedRange)
{
    MakeCurve(101, Peak, 0.0f, 1.0f);
    AxesOver(0, 100, 0, 12);
    // The second point left of the first picks the same range.
    std::string keys;
    // 59 steps right bring the cursor from point 1 to point 60, x = 59. The 50 steps left below
    // end at point 10, x = 9.
    for (int i = 1; i < 60; ++i)
        keys += "key Right\n";
    keys += "key Enter\n";
    for (int i = 60; i > 10; --i)
        keys += "key Left\n";
    // The fit takes waiting keys as type-ahead; the tick fences the key
    // that closes the parameter window.
    LoadInputScript(keys + "key Enter\nticks 0\nkey Space\n");
    // The argument is not an index into fitModels: 2 leads to model 0 here, and 1 leads to model 6
    // in the tests below.
    RunFit(2);
    const std::string trace = NewTrace();
    EXPECT_TRUE(Has(trace, "notice Gauss-Fit wird berechnet. Abbruch mit <ESC>")) << trace;
    // The beep has to come before the six-line parameter window. A missing beep gives npos, the
    // largest position, and fails as well.
    EXPECT_LT(trace.find("beep"), trace.find("list 6")) << trace;
    ASSERT_EQ(curveTable.curveCount, 2);
    const Curve& fit = curveTable[2];
    // The fit curve has its own 100 points spread over the picked range from 9 to 59, independent
    // of the 51 data points in it.
    ASSERT_EQ(fit.count, 100);
    EXPECT_EQ(fit.x[1], 9.0f);
    EXPECT_EQ(fit.x[100], 59.0f);
    EXPECT_EQ(curveTable.names[fit.nameNumber], "Gauss");
    EXPECT_TRUE(fitState.resultsValid);
    EXPECT_EQ(fitState.lastModel, 0);
    // Parameters count from 1, in the order area, width, centre.
    EXPECT_NEAR(double(fitState.parameters[1]), 200.0, 0.01);
    EXPECT_NEAR(double(fitState.parameters[2]), 8.0, 1e-4);
    EXPECT_NEAR(double(fitState.parameters[3]), 35.0, 1e-4);
    EXPECT_NEAR(fit.y[50], Peak(fit.x[50]), 1e-4f);

    const std::vector<std::string> lines = FitParameterLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "   Parameter:");
    EXPECT_EQ(lines[1].substr(0, 6), "Int = ");
    EXPECT_EQ(lines[2].substr(0, 6), "Sig = ");
    EXPECT_EQ(lines[3].substr(0, 6), "x0  = ");
    // The value, padded to one column, then its standard error.
    const FitUncertainty& u = fitState.uncertainty;
    ASSERT_TRUE(u.known[3]);
    std::string x0 = "x0  = " + FormatReal(static_cast<float>(fitState.parameters[3]), 11);
    // The label takes 6 columns and the number up to 11, so filling to 17 puts the plus-minus sign
    // in the same column on each line.
    x0.resize(17, ' ');
    EXPECT_EQ(lines[3], x0 + Cp437(" ± ") + FormatReal(static_cast<float>(u.error[3]), 8));
    EXPECT_EQ(lines[4], "chi = " + FormatReal(fitState.chi, 8));
    // Points 10 to 60 are 51 points, less three fitted parameters. Since chi is the root of the
    // mean square, chi² * 51 is the sum of squares, and dividing it by 48 gives the reduced
    // chi-square.
    EXPECT_EQ(u.freedom, 51 - 3);
    EXPECT_EQ(lines[5], Cp437("Chi²/FG = ") + FormatReal(static_cast<float>(u.reducedChiSquare), 8));
    // The reduced chi-square and the RMS deviation of the same residuals.
    EXPECT_NEAR(double(u.reducedChiSquare), double(fitState.chi) * fitState.chi * 51.0 / 48.0,
                1e-6 * double(u.reducedChiSquare) + 1e-30);

    ClearFitResults();
    LoadInputScript("key Enter\n");
    ShowFitParameters();
    EXPECT_TRUE(Has(NewTrace(), "message Es liegen keine Werte vor"));
}

TEST_F(FitCommandTest, FailedFitAndTheFitCurveSetting)
{
    MakeCurve(101, Peak, 0.0f, 1.0f);
    AxesOver(0, 100, 0, 12);
    // Set beforehand, so that the false below shows the failed fit clearing it.
    fitState.resultsValid = true;
    // The range holds just four points, too few for the Gauss fit.
    LoadInputScript(Pick(1, 4) + "ticks 0\nkey Enter\n");
    RunFit(2);
    EXPECT_TRUE(Has(NewTrace(), "message Gauss-Fit nicht moeglich"));
    EXPECT_FALSE(fitState.resultsValid);
    EXPECT_EQ(curveTable.curveCount, 1);

    // One point per fit curve: no curve, no message, the results stay as
    // they were before.
    config.fitCurvePoints = 1;
    LoadInputScript(Pick(1, 101));
    RunFit(1);
    EXPECT_EQ(curveTable.curveCount, 1);
    EXPECT_FALSE(fitState.resultsValid);
    // The model is recorded although no curve was made: index 6 is the straight line.
    EXPECT_EQ(fitState.lastModel, 6);
}

TEST_F(FitCommandTest, StraightLineAndPolynomialLabels)
{
    MakeCurve(20, Line, 0.0f, 0.5f);
    AxesOver(0, 10, 0, 25);
    LoadInputScript(Pick(1, 20) + "ticks 0\nkey Enter\n");
    RunFit(1);
    ASSERT_TRUE(fitState.resultsValid);
    EXPECT_EQ(curveTable.names[curveTable[2].nameNumber], "Linear");
    std::vector<std::string> lines = FitParameterLines();
    // The straight line keeps its own errors: no second one on its lines.
    ASSERT_EQ(lines.size(), 8u);
    // Comparing the full line shows that nothing, such as a plus-minus part, follows the value.
    EXPECT_EQ(lines[1], "St  = " + FormatReal(2.0f, 11));
    EXPECT_EQ(lines[7].substr(0, 10), Cp437("Chi²/FG = "));
    EXPECT_EQ(fitState.uncertainty.freedom, 20 - 2);
    // S is no hex digit, so the escape ends after 7F and the label is six characters long like the
    // others.
    EXPECT_EQ(lines[3].substr(0, 6), "\x7FSt = ");
    EXPECT_EQ(lines[5].substr(0, 6), "Reg = ");

    SetPolynomialDegree(12);
    // The model is switched by hand to read the labels without another fit; resultsValid is still
    // set from the straight line.
    fitState.lastModel = 8;
    lines = FitParameterLines();
    // A heading, 13 coefficients a0 to a12, chi and the reduced chi-square make 16 lines.
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[1].substr(0, 6), "a0  = ");
    EXPECT_EQ(lines[10].substr(0, 6), "a9  = ");
    // A second digit takes the place of one padding blank, so the label stays six columns wide.
    EXPECT_EQ(lines[13].substr(0, 6), "a12 = ");
    SetPolynomialDegree(29);
    EXPECT_EQ(FitParameterLines()[30].substr(0, 6), "a29 = ");
}

TEST_F(FitCommandTest, WithoutDegreesOfFreedomNoErrorsAreShown)
{
    // Five parameters through five points: the points fix them exactly.
    fitState.resultsValid = true;
    fitState.lastModel = 2;
    fitState.parameters[1] = 10;
    // A fresh value has no known errors and no degrees of freedom, the state behind the dashes
    // expected below.
    fitState.uncertainty = FitUncertainty{};
    std::vector<std::string> lines = FitParameterLines();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[1], "Int = " + FormatReal(10.0f, 11));
    EXPECT_EQ(lines[7], Cp437("Chi²/FG = --- (kein Freiheitsgrad)"));
    // A parameter without an error (held fixed) among ones with errors.
    fitState.uncertainty.freedom = 3;
    // 0.25 and 0.125 are exact in binary, so the conversion to float cannot change the expected
    // text.
    fitState.uncertainty.reducedChiSquare = 0.25L;
    fitState.uncertainty.known[2] = true;
    fitState.uncertainty.error[2] = 0.125L;
    lines = FitParameterLines();
    EXPECT_EQ(lines[1], "Int = " + FormatReal(10.0f, 11));
    EXPECT_EQ(lines[2], "Sig =  0.0       " + Cp437(" ± ") + FormatReal(0.125f, 8));
    EXPECT_EQ(lines[7], Cp437("Chi²/FG = ") + FormatReal(0.25f, 8));
}

TEST_F(FitCommandTest, FormulaFitWritesTheDialogParameters)
{
    MakeCurve(30, Line, 0.0f, 0.5f);
    AxesOver(0, 15, 0, 31);
    config.formula = "A*X+B";
    config.fitParameter = {true, true, false, false, false};
    const long double start[5] = {1, 0, 0, 0, 0};
    // This formula is only a carrier: evaluating it leaves A = 1 and the rest 0 as the last used
    // values, and from these a formula fit starts.
    ASSERT_TRUE(CompileFormula("X"));
    EvaluateFormula(0.0f, start); // as a drawing would leave them
    const int lastModel = fitState.lastModel;
    LoadInputScript(Pick(1, 30));
    RunFormulaFit();
    EXPECT_TRUE(Has(NewTrace(), "notice Fit wird berechnet. Abbruch mit <ESC>"));
    EXPECT_NEAR(config.parameters[0], 2.0f, 1e-4f);
    EXPECT_NEAR(config.parameters[1], 1.0f, 1e-4f);
    EXPECT_EQ(curveTable.curveCount, 1) << "nothing is drawn";
    EXPECT_EQ(fitState.lastModel, lastModel);
    EXPECT_FALSE(fitState.resultsValid);

    // Curve 1 holds the data being fitted. Naming it as the target curve ends in the message for
    // an invalid number.
    functionState.curveNumber = 1;
    LoadInputScript(Pick(1, 30) + "ticks 0\nkey Enter\n");
    RunFormulaFit();
    EXPECT_TRUE(Has(NewTrace(), "message Ungültige Kurven-Nummer!"));

    config.formula = "A*";
    // One key is enough, for the message: a formula that does not compile ends the command before
    // any points are picked.
    LoadInputScript("key Enter\n");
    RunFormulaFit();
    EXPECT_TRUE(Has(NewTrace(), "message Syntaxfehler !"));

    // A parameter that the value does not depend on cannot be fitted.
    functionState.curveNumber = 0;
    config.formula = "A*X";
    // B is marked for fitting but does not occur in A*X, so its derivative is zero everywhere. A
    // is held and must still be 5 afterwards.
    config.fitParameter = {false, true, false, false, false};
    config.parameters = {5, 6, 7, 8, 9};
    LoadInputScript(Pick(1, 30) + "ticks 0\nkey Enter\n");
    RunFormulaFit();
    EXPECT_TRUE(Has(NewTrace(), "message Fit nicht moeglich"));
    EXPECT_EQ(config.parameters[0], 5.0f);
}

TEST_F(FitCommandTest, FunctionDrawingIntoNewAndExistingCurves)
{
    AxesOver(-1, 1, 0, 1);
    config.formula = "X^2";
    PlotFunction();
    ASSERT_EQ(curveTable.curveCount, 1);
    EXPECT_EQ(functionState.curveNumber, 1);
    const Curve& c = curveTable[1];
    ASSERT_EQ(c.count, 100);
    EXPECT_EQ(c.x[1], -1.0f);
    EXPECT_EQ(c.x[100], 1.0f);
    // 100 points have 99 gaps, so the step over -1 to 1 is 2 / 99.
    EXPECT_FLOAT_EQ(c.x[2], -1.0f + 2.0f / 99.0f);
    EXPECT_FLOAT_EQ(c.y[2], c.x[2] * c.x[2]);
    EXPECT_EQ(curveTable.names[c.nameNumber], "Funktion");
    // Drawing again replaces that curve.
    config.formula = "X^3";
    PlotFunction();
    EXPECT_EQ(curveTable.curveCount, 1);
    // At x = -1 the new formula gives -1 where X^2 gave 1, so the old values are really gone.
    EXPECT_FLOAT_EQ(curveTable[1].y[1], -1.0f);

    // A curve number above the curves in use means a new curve.
    functionState.curveNumber = 5;
    PlotFunction();
    EXPECT_EQ(curveTable.curveCount, 2);
    EXPECT_EQ(functionState.curveNumber, 2);

    // An existing curve keeps its point count.
    const int k = MakeCurve(250, Line, 0.0f, 1.0f);
    functionState.curveNumber = static_cast<int16_t>(k);
    config.formula = "2*X";
    PlotFunction();
    ASSERT_EQ(curveTable[k].count, 250);
    // The x values are rewritten too: the last one was 249 and now sits on the right axis limit.
    EXPECT_EQ(curveTable[k].x[250], 1.0f);
    EXPECT_FLOAT_EQ(curveTable[k].y[1], -2.0f);
}

TEST_F(FitCommandTest, FunctionErrorsLeaveNothingBehind)
{
    AxesOver(-1, 1, 0, 1);
    config.fitCurvePoints = 101; // x = 0 is point 51
    config.formula = "1/X";
    LoadInputScript("key Enter\n");
    PlotFunction();
    EXPECT_TRUE(Has(NewTrace(), "message Division durch Null"));
    // The division by zero comes at the middle point, after 50 good ones, and still no half-filled
    // curve remains.
    EXPECT_EQ(curveTable.curveCount, 0);
    EXPECT_EQ(functionState.curveNumber, 0);

    const int k = MakeCurve(250, Line, 0.0f, 1.0f);
    // With the left limit at 0, LN already fails at the first point, and this error has the same
    // message as a division by zero.
    AxesOver(0, 1, 0, 1);
    functionState.curveNumber = static_cast<int16_t>(k);
    config.formula = "LN(X)";
    LoadInputScript("key Enter\n");
    PlotFunction();
    EXPECT_TRUE(Has(NewTrace(), "message Division durch Null"));
    EXPECT_EQ(curveTable.curveCount, 1);
    EXPECT_EQ(curveTable[k].x[250], 249.0f) << "the old values stay";
    EXPECT_EQ(curveTable[k].y[250], Line(249.0f));

    AxesOver(-1, 1, 0, 1); // removing the curve above rescaled the axes
    config.formula = "SQRT(X)";
    LoadInputScript("key Enter\n");
    PlotFunction();
    EXPECT_TRUE(Has(NewTrace(), "message Fehler bei Gleitkomma-Operation"));

    config.formula = "";
    LoadInputScript("key Enter\n");
    PlotFunction();
    // The drawing spells its message differently from the formula fit's "Syntaxfehler !", so the
    // two expectations cannot be shared.
    EXPECT_TRUE(Has(NewTrace(), "message Syntax-Fehler!"));
    EXPECT_EQ(curveTable[k].y[250], Line(249.0f));
}

TEST_F(FitCommandTest, FunctionDialogItems)
{
    config.formula = "X";
    // Upper and lower case are separate items: a takes the text 2.5 as the value of the first
    // parameter, A marks that parameter for fitting.
    LoadInputScript("key K\ntext 0\nkey Enter\nkey a\ntext 2.5\nkey Enter\nkey A\nkey Esc\n");
    FunctionCommand();
    EXPECT_TRUE(Has(NewTrace(), "dialog Funktion zeichnen"));
    EXPECT_EQ(config.parameters[0], 2.5f);
    EXPECT_TRUE(config.fitParameter[0]);
}

} // namespace

// The main loop and the three commands it owns: the main menu, "Alles
// löschen" and the Quit dialog.
#include "core/mainloop.h"

#include "core/colours.h"
#include "core/configfile.h"
#include "core/infoscreen.h"
#include "core/runcommand.h"
#include "core/startup.h"
#include "data/curves.h"
#include "data/graphicfile.h"
#include "data/reader.h"
#include "devices/output.h"
#include "fit/fitcommand.h"
#include "model/config.h"
#include "model/errors.h"
#include "model/functionstate.h"
#include "ops/arithmetic.h"
#include "ops/search.h"
#include "ops/transform.h"
#include "platform/cp437.h"
#include "plot/cursor.h"
#include "plot/screen.h"
#include "plot/settings.h"
#include "ui/dialog.h"
#include "ui/help.h"
#include "ui/input.h"

namespace {

// Turns each input into one command: MainLoop reads a key, MainLoopKey folds its case, and
// DispatchKey calls the handler, whose return leads back to the next read. The main menu goes
// through the same switch, as its rows carry keys as tags, while the Quit dialog's rows carry
// procedures. The loop has no exit of its own, so a handler has to end the program.
void QuitNow() { EndProgram(0); }

} // namespace

const std::array<Row<>, 4>& QuitRows()
{
    // Static, so the returned reference stays valid for the whole run.
    static constexpr std::array<Row<>, 4> rows{{
        {"Quit", 1, 40, {}, Then::RunReopen, QuitNow},
        {"Dos-Shell", 1, 41, {}, Then::RunClose, RunShell},
        {"Einstellung speichern", 1, 42, {}, Then::RunReopen, SaveSettingsCommand},
        {"Farben ändern...", 1, 43, {}, Then::RunReopen, ColourDialog},
    }};
    return rows;
}

namespace {

void HelpTopicOne()
{
    std::string message;
    if (!ShowHelp(20, 7, 1, message))
        MessageBox(message);
}

} // namespace

KeyCode MainLoopKey(KeyCode key)
{
    // Codes from 255 up, such as kCursorMenuKey, pass unchanged. 'a' becomes 'A', while 'x' stays
    // 'x' and reaches AxisCommand as typed.
    if (key < 255 && key != 'l' && key != 'm' && key != 'x' && key != 'y')
        return UpCaseKey(key);
    return key;
}

void DispatchKey(KeyCode key)
{
    switch (key) {
    case Key::Enter:
    case Key::MouseLeft: MainMenuCommand(); break;
    case Key::F1: HelpTopicOne(); break;
    case Key::F2: OutputMenu(); break;
    case Key::F3: LoadCommand(); break;
    case Key::F5: CursorCommand(true); break;
    case Key::F8: GraphicFileCommand(); break;
    case Key::F9: ClearAllCommand(); break;
    case Key::F10: QuitCommand(); break;
    case Key::Ins:
        // Without the cursor, Ins does nothing.
        if (plot.cursorOn)
            ZoomCommand();
        break;
    case 'x':
    case 'X':
    case 'y':
    case 'Y':
    case 'm':
    case 'M':
    case 'G':
    case 'l':
    case 'L': AxisCommand(key); break;
    case 'B': LabelCommand(); break;
    case 'D': DisplayStyleCommand(); break;
    case 'A': ShowSelectedCurves(); break;
    case 'V': DiscardLastFile(); break;
    case 'F': FitCommand(); break;
    case 'K': TransformCommand(); break;
    case 'N': NewCurveCommand(); break;
    case 'W': SetValuesCommand(); break;
    case 'I': SearchCommand(); break;
    case 'Z': FunctionCommand(); break;
    case 'U': RunCommand(); break;
    case '!': RecomputeCommand(); break;
    case '?': InfoScreen(); break;
    case kCursorMenuKey: CursorCommand(false); break;
    default: break;
    }
}

void MainLoop()
{
    for (;;)
        DispatchKey(MainLoopKey(CursorReadInput()));
}

void MainMenuCommand()
{
    startup.mainMenuSelection =
        static_cast<uint8_t>(RunMenu(kMainMenuRows, Place{60, 7}, Start::Fixed, startup.mainMenuSelection));
    // Rows count from 1: selection 2 takes index 1, whose tag F3 runs LoadCommand. 0 runs nothing.
    // Tags skip MainLoopKey, so each must already be a code the switch knows.
    if (startup.mainMenuSelection >= 1 && startup.mainMenuSelection <= kMainMenuRows.size())
        DispatchKey(kMainMenuRows[startup.mainMenuSelection - 1u].tag);
}

void ClearAllCommand()
{
    if (!AskYesNo("Sind sie sicher ?"))
        return;
    // The order matters: the table is emptied before the ranges are scaled, the axes follow from
    // the new ranges, and the redraw comes last to show the result.
    ClearAll();
    AutoscaleX();
    AutoscaleY();
    UpdateAxes();
    if (plot.cursorOn)
        CursorOff();
    Redraw();
}

void QuitCommand() { RunMenu(QuitRows(), Place{95, 7}, Start::Fixed, 1); }

void RecomputeCommand()
{
    // No autoscaling here, unlike in ClearAllCommand.
    UpdateAxes();
    Redraw();
}

void SaveSettingsCommand()
{
    // Success stays silent; only a nonzero error number brings up a message.
    const int error = SaveConfig();
    if (error != 0)
        MessageBox(ErrorText(error));
}

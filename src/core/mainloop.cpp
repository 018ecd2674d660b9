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
#include "ui/help.h"
#include "ui/input.h"

namespace {

DialogItem MenuItem(const char* utf8Label, uint8_t hotkey, uint16_t help)
{
    DialogItem item;
    item.label = Cp437(utf8Label);
    item.hotkey = hotkey;
    item.help = help;
    item.kind = ItemKind::Action;
    return item;
}

DialogItem ProcItem(const char* utf8Label, uint8_t hotkey, uint16_t help, ItemKind kind,
                    void (*proc)())
{
    DialogItem item = MenuItem(utf8Label, hotkey, help);
    item.kind = kind;
    item.proc = proc;
    return item;
}

void QuitNow() { EndProgram(0); }

void HelpTopicOne()
{
    std::string message;
    if (!ShowHelp(20, 7, 1, message))
        MessageBox(message);
}

} // namespace

// Labels are 33 characters with the key hint right-aligned; items 1-5 have
// no hotkey, the others the first character of their label.
DialogItem mainMenuItems[kMainMenuCount] = {
    MenuItem("Ausgabe...                  (F-2)", 0, 2),
    MenuItem("Einlesen...                 (F-3)", 0, 3),
    MenuItem("Cursor An/Aus               (F-5)", 0, 4),
    MenuItem("Alles löschen               (F-9)", 0, 5),
    MenuItem("Quit...                    (F-10)", 0, 6),
    MenuItem("X/Y-Min/Max...                (X)", 1, 7),
    MenuItem("Beschriftung...               (B)", 1, 8),
    MenuItem("Darstellung...                (D)", 1, 9),
    MenuItem("Auswahl von Kurven...         (A)", 1, 10),
    MenuItem("Verwerfe letzte Datei         (V)", 1, 11),
    MenuItem("Fitten...                     (F)", 1, 12),
    MenuItem("Kurven modifizieren...        (K)", 1, 13),
    MenuItem("Neue Kurven erzeugen...       (N)", 1, 14),
    MenuItem("Werte setzen...               (W)", 1, 15),
    MenuItem("Integral, Nullst., Extrema... (I)", 1, 16),
    MenuItem("Zeichnen einer Funktion...    (Z)", 1, 17),
    MenuItem("Unterprogrammaufruf...        (U)", 1, 18),
    MenuItem("! Neu Zeichnen                (!)", 1, 19),
    MenuItem("? Info...                     (?)", 1, 20),
};

DialogItem quitItems[kQuitItemCount] = {
    ProcItem("Quit", 1, 40, ItemKind::ProcReopen, QuitNow),
    ProcItem("Dos-Shell", 1, 41, ItemKind::ProcClose, RunShell),
    ProcItem("Einstellung speichern", 1, 42, ItemKind::ProcReopen, SaveSettingsCommand),
    ProcItem("Farben ändern...", 1, 43, ItemKind::ProcReopen, ColourDialog),
};

KeyCode MainLoopKey(KeyCode key)
{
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
        if (plot.cursorOn)
            ZoomCommand();
        break;
    case 'x': case 'X': case 'y': case 'Y': case 'm': case 'M': case 'G': case 'l': case 'L':
        AxisCommand(key);
        break;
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
    RunDialog(60, 7, mainMenuItems, kMainMenuCount, startup.mainMenuSelection);
    if (startup.mainMenuSelection >= 1 && startup.mainMenuSelection <= kMainMenuCount)
        RunMainMenuItem(startup.mainMenuSelection);
}

void RunMainMenuItem(int item)
{
    // Items 6..19 act as their direct keys; item 3 switches the cursor
    // without the full redraw that F5 makes.
    static constexpr KeyCode kItemKeys[kMainMenuCount + 1] = {
        0, Key::F2, Key::F3, 0, Key::F9, Key::F10, 'x', 'B', 'D', 'A', 'V',
        'F', 'K', 'N', 'W', 'I', 'Z', 'U', '!', '?'};
    if (item == 3)
        CursorCommand(false);
    else if (item >= 1 && item <= kMainMenuCount)
        DispatchKey(kItemKeys[item]);
}

void ClearAllCommand()
{
    if (!AskYesNo("Sind sie sicher ?"))
        return;
    ClearAll();
    AutoscaleX();
    AutoscaleY();
    UpdateAxes();
    if (plot.cursorOn)
        CursorOff();
    Redraw();
}

void QuitCommand()
{
    uint8_t selection = 1;
    RunDialog(95, 7, quitItems, kQuitItemCount, selection);
}

void RecomputeCommand()
{
    UpdateAxes();
    Redraw();
}

void SaveSettingsCommand()
{
    const int error = SaveConfig();
    if (error != 0)
        MessageBox(ErrorText(error));
}

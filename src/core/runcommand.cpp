// Running another program from inside the plot: graphics stopped for the
// child and started again with a full redraw, the message of a failure, the
// "Programm ausführen" dialog and the shell.
#include "core/runcommand.h"

#include <cstdlib>

#include "core/startup.h"
#include "model/config.h"
#include "platform/bios.h"
#include "platform/cp437.h"
#include "platform/process.h"
#include "plot/screen.h"
#include "ui/dialog.h"
#include "ui/menu.h"

int RunProgram(const std::string& commandLine)
{
    Trace("run " + commandLine);
    StopGraphics();
    std::string program, arguments;
    SplitCommandLine(commandLine, program, arguments);
    std::vector<std::string> words;
    int result = kRunFailed;
    // The terminal and the file system see UTF-8.
    if (SplitWords(ToUtf8(arguments), words))
        result = StartAndWait(ToUtf8(program), words);
    if (!StartGraphics())
        EndProgram(0); // StartGraphics has said why on the terminal
    Redraw();
    const std::string text = RunResultText(result);
    if (!text.empty())
        MessageBox(text);
    return result;
}

void RunCommand()
{
    const int chosen = RunMenu(kRunRows, Place{}, Start::Fixed, 1);
    if (chosen == 0 || !kRunRows[chosen - 1].tag)
        return;
    RunProgram(config.programName.Str() + " " + config.commandLine.Str());
}

void RunShell()
{
    const char* shell = std::getenv("COMSPEC");
    if (!shell || !*shell)
        shell = std::getenv("SHELL");
    if (!shell || !*shell)
        shell = "/bin/sh";
    RunProgram(Cp437(shell));
}

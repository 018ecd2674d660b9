// Running programs: the split of the command line, the words without
// expansion, fork and exec with the result codes, and the command with
// graphics stopped and started again.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "core/runcommand.h"
#include "ops_fixture.h"
#include "platform/cp437.h"
#include "ui/dialog.h"

namespace {

// The program name ends at the first blank, tab, NUL, '<', '>' or '|'. Blanks and tabs behind it
// are dropped, while a redirection sign or NUL stays at the head of the arguments: "ls>out" gives
// "ls" and ">out". A line that starts with a blank has an empty name.
TEST(RunSplit, ProgramNameEndsAtBlankTabNulOrRedirection)
{
    struct Case {
        std::string line, program, arguments;
    } cases[] = {
        {"/bin/sh -c ls", "/bin/sh", "-c ls"},
        {"/usr/bin/env\t \tA=1 true", "/usr/bin/env", "A=1 true"},
        {"ls>out", "ls", ">out"},
        {"cat<in", "cat", "<in"},
        {"a|b", "a", "|b"},
        {std::string("prog\0rest", 9), "prog", std::string("\0rest", 5)},
        {"./my-tool/run-it x", "./my-tool/run-it", "x"},
        {"", "", ""},
        {"  lead", "", "lead"},
    };
    for (const Case& c : cases) {
        std::string program, arguments;
        SplitCommandLine(c.line, program, arguments);
        EXPECT_EQ(program, c.program) << c.line;
        EXPECT_EQ(arguments, c.arguments) << c.line;
    }
}

// Single quotes keep everything as it is; within double quotes a backslash escapes a quote but
// stays in front of an n. Quoted and bare parts that touch form one word, and '' gives an empty
// word rather than none.
TEST(RunSplit, WordsFollowShellQuotingWithoutExpansion)
{
    using W = std::vector<std::string>;
    struct Case {
        std::string text;
        W words;
    } cases[] = {
        {"-c ls", {"-c", "ls"}},
        {"  a   b  ", {"a", "b"}},
        {"-c 'echo $HOME; ls *'", {"-c", "echo $HOME; ls *"}},
        {"\"a \\\"b\\\" \\n\" c", {"a \"b\" \\n", "c"}},
        {"x\\ y z", {"x y", "z"}},
        {"pre'mid dle'post", {"premid dlepost"}},
        {"''", {""}},
        {"~ $PATH `id` *.txt", {"~", "$PATH", "`id`", "*.txt"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        W words;
        EXPECT_TRUE(SplitWords(c.text, words)) << c.text;
        EXPECT_EQ(words, c.words) << c.text;
    }
    W words;
    // A quote left open is reported as a failure rather than closed at the end of the text.
    EXPECT_FALSE(SplitWords("'open", words));
    EXPECT_FALSE(SplitWords("\"open", words));
}

// The standard output of the children, caught in a file.
std::string ChildOutput(const std::string& program, const std::vector<std::string>& words, int& result)
{
    // Text still buffered would otherwise end up in the file at the flush below, mixed with the
    // children's output.
    std::fflush(stdout);
    // Children inherit descriptor 1, so the redirection has to happen there and not on a stream
    // object. The copy is what brings the real output back.
    const int saved = dup(1);
    const int file = open("run_output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(file, 1);
    close(file);
    result = StartAndWait(program, words);
    // Has to come before descriptor 1 is restored, so that anything buffered in the meantime does
    // not appear on the real output.
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    std::ifstream in("run_output.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(RunProcess, ShellListsTheDirectoryAndReturns)
{
    // The temporary stream closes at the end of the statement, so the file exists before the shell
    // lists the directory.
    std::ofstream("run_marker_file.txt") << "x";
    int result = -1;
    const std::string out = ChildOutput("/bin/sh", {"-c", "ls"}, result);
    EXPECT_EQ(result, kRunOk);
    EXPECT_NE(out.find("run_marker_file.txt"), std::string::npos) << out;
    // A failing program still ran.
    EXPECT_EQ(StartAndWait("/bin/sh", {"-c", "exit 3"}), kRunOk);
    // The words reach the program as they are, nothing expanded.
    const std::string echoed = ChildOutput("/bin/echo", {"$HOME", "*"}, result);
    EXPECT_EQ(echoed, "$HOME *\n");
    // The search path is used for a bare name.
    EXPECT_EQ(StartAndWait("true", {}), kRunOk);
}

TEST(RunProcess, FailuresHaveTheirResultCodes)
{
    std::ofstream("run_not_executable.sh") << "#!/bin/sh\n";
    // Without any execute bit the file is found but cannot be run, which separates this code from
    // the one for a missing program.
    chmod("run_not_executable.sh", 0644);
    EXPECT_EQ(StartAndWait("/no/such/program", {}), kRunNotFound);
    EXPECT_EQ(StartAndWait("", {}), kRunNotFound);
    EXPECT_EQ(StartAndWait("./run_not_executable.sh", {}), kRunNoAccess);
    EXPECT_EQ(RunResultText(kRunNotFound), "Programm nicht gefunden");
    EXPECT_EQ(RunResultText(kRunNoAccess), "Zugriff nicht erlaubt");
    EXPECT_EQ(RunResultText(kRunOk), "");
    EXPECT_EQ(RunResultText(kRunFailed), Cp437("Fehler bei der Programmausführung"));
}

class RunCommandTest : public OpsCommandTest {};

TEST_F(RunCommandTest, GraphicsComeBackAndFailuresAreShown)
{
    config.programName = "/bin/sh";
    config.commandLine = "-c true";
    LoadInputScript("key P\n");
    RunCommand();
    EXPECT_TRUE(GraphicsActive());
    EXPECT_EQ(NewTrace(), "dialog Programm ausführen\nchosen 1\nrun /bin/sh -c true\n");

    // Esc keeps the edited fields and runs nothing.
    const size_t before = NewTrace().size();
    config.programName = "/no/such/program";
    config.commandLine = "";
    LoadInputScript("key K\ntext -x\nkey Enter\nkey Esc\n");
    RunCommand();
    EXPECT_EQ(config.commandLine.Str(), "-x");
    EXPECT_EQ(NewTrace().find("run ", before), std::string::npos);

    // P starts the program with the "-x" kept from the cancelled dialog, and Enter closes the
    // message about the failure.
    LoadInputScript("key P\nkey Enter\n");
    RunCommand();
    EXPECT_TRUE(GraphicsActive());
    EXPECT_NE(NewTrace().find("run /no/such/program -x\nmessage Programm nicht gefunden", before), std::string::npos)
        << NewTrace();
}

TEST_F(RunCommandTest, ShellComesFromTheEnvironment)
{
    const char* oldShell = std::getenv("SHELL");
    // A copy is needed because the setenv calls below may invalidate the pointer from getenv.
    const std::string shell = oldShell ? oldShell : "";
    // COMSPEC is tried while SHELL may still name the user's shell, and it must win. Once it is
    // removed, SHELL decides. Both calls therefore leave the same "run /bin/true" line.
    setenv("COMSPEC", "/bin/true", 1);
    RunShell();
    unsetenv("COMSPEC");
    setenv("SHELL", "/bin/true", 1);
    RunShell();
    if (oldShell)
        setenv("SHELL", shell.c_str(), 1);
    else
        unsetenv("SHELL");
    EXPECT_NE(NewTrace().find("run /bin/true\nrun /bin/true\n"), std::string::npos) << NewTrace();
    EXPECT_TRUE(GraphicsActive());
}

} // namespace

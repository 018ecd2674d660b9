// Running another program as a child: the command line split into the
// program and its words, fork and exec with the terminal's signals passed to
// the child, and the message of each result.
#include "platform/process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/cp437.h"

// Takes a command line apart, runs the program and words the outcome. SplitCommandLine cuts off
// the program name, so "dir>out" gives "dir" and ">out"; SplitWords turns argument text into the
// word list that StartAndWait takes. StartAndWait blocks until the child has ended, and its result
// tells only whether the program could be started: the exit status is collected but not passed on.
// RunResultText turns that result into the message.
void SplitCommandLine(const std::string& line, std::string& program, std::string& arguments)
{
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == '\0' || c == '\t' || c == ' ' || c == '<' || c == '>' || c == '|')
            break;
        ++i;
    }
    program = line.substr(0, i);
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    arguments = line.substr(i);
}

// Walks the text once, gluing adjacent quoted and unquoted pieces into one word: a'b c'"d" is the
// single word ab cd. When it returns false, words may already hold the words finished before the
// unclosed quote.
bool SplitWords(const std::string& text, std::vector<std::string>& words)
{
    words.clear();
    std::string word;
    // Kept apart from word being non-empty, so that a pair of quotes with nothing between them
    // still yields an empty word.
    bool inWord = false;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
            ++i;
        } else if (c == '\'') {
            const size_t end = text.find('\'', i + 1);
            if (end == std::string::npos)
                return false;
            word += text.substr(i + 1, end - i - 1);
            inWord = true;
            i = end + 1;
        } else if (c == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                if (text[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                // Inside double quotes a backslash escapes only these.
                if (text[i] == '\\' && i + 1 < n && std::strchr("\"\\$`", text[i + 1]) != nullptr) {
                    word += text[i + 1];
                    i += 2;
                } else {
                    // A backslash before any other character stays in the word, so "\n" in double
                    // quotes remains two characters.
                    word += text[i++];
                }
            }
            if (!closed)
                return false;
            inWord = true;
        } else if (c == '\\') {
            if (i + 1 < n)
                word += text[i + 1];
            // After a backslash at the very end this steps past n, which ends the loop.
            i += 2;
            inWord = true;
        } else {
            word += c;
            inWord = true;
            ++i;
        }
    }
    if (inWord)
        words.push_back(word);
    return true;
}

namespace {

// Folds the errno of a failed exec or fork into the few result codes that have a message.
int ResultOfErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kRunNotFound;
    case EACCES:
    case EPERM:
    case EISDIR: return kRunNoAccess;
    case ENOMEM:
    case E2BIG: return kRunTooBig;
    default: return kRunFailed;
    }
}

} // namespace

int StartAndWait(const std::string& program, const std::vector<std::string>& words)
{
    if (program.empty())
        return kRunNotFound;
    std::vector<char*> argv;
    std::string name = program;
    argv.push_back(name.data());
    // argv holds pointers into name and these copies, so neither may change or go away before the
    // exec.
    std::vector<std::string> args = words;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // The child reports a failed exec through this pipe; a successful exec
    // closes it unseen.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return kRunFailed;
    // Like a shell waiting for its child: Ctrl+C and Ctrl+\ reach the child
    // only, not the plot behind it.
    struct sigaction ignore {
    }, oldInt{}, oldQuit{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGQUIT, &ignore, &oldQuit);
    // Text still buffered here gets out before anything the child writes.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // Ignored signals stay ignored across an exec, so the child has to set the default action
        // again.
        signal(SIGINT, SIG_DFL);
        signal(SIGQUIT, SIG_DFL);
        close(report[0]);
        // Returns only on failure; a name without a slash is looked up in PATH.
        execvp(argv[0], argv.data());
        const int error = errno;
        ssize_t written = write(report[1], &error, sizeof error);
        (void)written;
        // Leaves without the exit handlers and stream flushing that belong to the parent.
        _exit(127);
    }
    int result = kRunOk;
    // The parent's own write end must be closed before the read, or the read would never see the
    // end of the pipe after a successful exec.
    close(report[1]);
    if (pid < 0) {
        result = ResultOfErrno(errno == EAGAIN ? ENOMEM : errno);
    } else {
        int error = 0;
        ssize_t got = 0;
        do
            got = read(report[0], &error, sizeof error);
        while (got < 0 && errno == EINTR);
        // A whole errno value means the exec failed; zero bytes mean the pipe was closed by a
        // successful exec.
        if (got == static_cast<ssize_t>(sizeof error))
            result = ResultOfErrno(error);
        int status = 0;
        // Also needed after a failed exec, since the child would otherwise remain as a zombie.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }
    close(report[0]);
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    return result;
}

std::string RunResultText(int result)
{
    switch (result) {
    case kRunOk: return "";
    case 1: return "Fehler beim Auslagern";
    case kRunNotFound: return "Programm nicht gefunden";
    case kRunNoAccess: return "Zugriff nicht erlaubt";
    case kRunTooBig: return Cp437("Programm zu groß");
    default: return Cp437("Fehler bei der Programmausführung");
    }
}

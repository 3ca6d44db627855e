/*
 * Starts the built command-line program as a child process with nothing to read on standard input,
 * sends its standard output and error into files in a temporary folder, and reads those files
 * back. On Windows each word is quoted for the program's argument parser and the program is
 * started directly, with three inheritable file handles as its standard streams. On POSIX each
 * word is single-quoted for the shell, and the whole line, with any shellSetup text in front, runs
 * through std::system. RunCli owns the capture folder, so the files exist only during the call.
 * WithoutNotes filters the captured error text afterwards, one line at a time.
 */
#include "support/cli_runner.h"

#include <algorithm>

#include "support/test_support.h"

#ifdef _WIN32
#include <stdexcept>

#include "platform/paths.h"
#include "platform/windows_api.h"
#else
#include <cstdlib>
#include <sys/wait.h>
#endif

namespace quelm::testing {

namespace {

#ifdef _WIN32

// The word as the program's command line parser reads it back: in quotes,
// with the backslashes before a quote doubled and the quote escaped.
std::string QuotedWord(const std::string& word) {
    // Backslashes are counted rather than copied at once, because how many to write depends on
    // whether a quote follows. For the word a\"b the one backslash is held, and the quote then
    // writes 2*1+1 = 3 backslashes before itself, giving "a\\\"b".
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (char c : word) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // A run of backslashes not followed by a quote is kept as it is; before a quote it is
        // doubled, and one more backslash escapes the quote.
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, '\\');
    return quoted + "\"";
}

// A file handle that the started program inherits.
class InheritedHandle {
public:
    InheritedHandle(const std::string& path, DWORD access, DWORD disposition) {
        // bInheritHandle TRUE makes the handle inheritable, which the child needs, together with
        // bInheritHandles TRUE in CreateProcessA, to receive it as a standard stream.
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        handle_ = CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
        // Throwing here means the destructor only ever closes a handle that was opened.
        if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path);
    }
    ~InheritedHandle() { CloseHandle(handle_); }
    // Copying is deleted so that each handle is closed exactly once.
    InheritedHandle(const InheritedHandle&) = delete;
    InheritedHandle& operator=(const InheritedHandle&) = delete;
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

// The program with nothing to read, and what it writes in files; the words
// are text of the ANSI code page, as the program's own paths.
int RunProgram(const std::vector<std::string>& arguments, const std::string& shellSetup, const std::string& out,
               const std::string& err) {
    // Windows starts the program with no shell in between, so shell commands have nowhere to run;
    // a non-empty setup throws instead of being dropped.
    if (!shellSetup.empty()) throw std::logic_error("no shell to set up on Windows");
    const std::string program = CliProgram();
    std::string commandLine = QuotedWord(program);
    for (const std::string& argument : arguments) commandLine += " " + QuotedWord(argument);
    // NUL as standard input gives the program end of input at once.
    InheritedHandle input("NUL", GENERIC_READ, OPEN_EXISTING);
    // CREATE_ALWAYS empties any capture file left from before.
    InheritedHandle output(out, GENERIC_WRITE, CREATE_ALWAYS);
    InheritedHandle errors(err, GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // STARTF_USESTDHANDLES makes the child take the three handles below as its standard streams.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.Get();
    startup.hStdOutput = output.Get();
    startup.hStdError = errors.Get();
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &process))
        throw std::runtime_error("cannot start " + program);
    // The wait has no timeout, so a program that never ends stops the test here.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    // Both handles from CreateProcessA are closed here; the three file handles close when the
    // InheritedHandle objects go out of scope, after the child has ended.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(exitCode);
}

#else

// Inside single quotes the shell treats every character literally except the quote itself, which
// is closed, escaped and reopened: it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

int RunProgram(const std::vector<std::string>& arguments, const std::string& shellSetup, const std::string& out,
               const std::string& err) {
    // shellSetup is pasted as raw shell text, unquoted, so it must end with its own separator, as
    // in "ulimit -f 64; ".
    std::string command = shellSetup + ShellQuoted(CliProgram());
    for (const std::string& argument : arguments) command += " " + ShellQuoted(argument);
    command += " >" + ShellQuoted(out) + " 2>" + ShellQuoted(err) + " </dev/null";
    // std::system returns a wait status from the shell, not the program's exit code, hence the
    // decoding below.
    const int status = std::system(command.c_str());
    // A run ended by a signal, such as SIGXFSZ past a ulimit -f, has no exit code and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#endif

}  // namespace

#ifdef _WIN32
std::string CliProgram() { return platform::ExecutableFolder() + "quelm-cli.exe"; }
#else
// The path comes from the QUELM_CLI_PATH macro, so it is fixed when this file is compiled.
std::string CliProgram() { return QUELM_CLI_PATH; }
#endif

CliResult RunCli(const std::vector<std::string>& arguments, const std::string& shellSetup) {
    TempFolder capture;
    CliResult result;
    result.exitCode = RunProgram(arguments, shellSetup, capture / "out", capture / "err");
    result.out = ReadWholeFile(capture / "out");
    result.err = ReadWholeFile(capture / "err");
    return result;
}

std::string WithoutNotes(const std::string& err) {
    std::string kept;
    for (std::size_t start = 0; start < err.size();) {
        // end is one past the line's newline, or the text's end when no newline follows: find
        // gives npos, min clamps it to size-1, and +1 gives size. For "a\nnote: b" the lines are
        // [0,2) and [2,9). The loop condition keeps the text non-empty, so size-1 cannot wrap.
        const std::size_t end = std::min(err.find('\n', start), err.size() - 1) + 1;
        // Only lines that begin exactly with "note: " are dropped; a shorter remainder compares
        // unequal and is kept, as is a last line without a newline.
        if (err.compare(start, 6, "note: ") != 0) kept += err.substr(start, end - start);
        start = end;
    }
    return kept;
}

}  // namespace quelm::testing

/*
 * Implements the header's test helpers: temporary folders that get unique names and are removed
 * with their objects, whole-file reads and writes, permission changes, the system's wording for
 * missing paths, process helpers, and little-endian encoders for building archive bytes. The
 * _WIN32 and POSIX sections give each platform its own version of the same functions;
 * FileSizeLimit and RunInChildProcess exist only on POSIX. Failures outside destructors throw
 * std::runtime_error naming the path or process, while destructors swallow their errors so cleanup
 * never throws.
 */
#include "support/test_support.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

#ifdef _WIN32
#include "platform/windows_internal.h"
#include "platform/windows_text.h"
#else
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace quelm::testing {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    // The static counter is shared by every TempFolder in this process; together with the random
    // number it keeps names apart both within one run and between test processes running side by
    // side.
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    for (;;) {
        fs::path candidate = fs::temp_directory_path() /
                             ("quelm-test-" + std::to_string(random()) + "-" + std::to_string(counter++));
        // create_directory returns false when the name already exists, so a clash only leads to
        // the next name; other failures throw filesystem_error.
        if (fs::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
}

TempFolder::~TempFolder() {
    // A destructor must not throw, so a folder that cannot be removed is left behind.
    try {
        RemoveAll(path_);
    } catch (const fs::filesystem_error&) {
        // Left for the system to clear.
    }
}

// Appending an empty path adds the trailing separator: /tmp/quelm-test-7-0 becomes
// /tmp/quelm-test-7-0/.
std::string TempFolder::WithSeparator() const { return (path_ / "").string(); }

// Plain string concatenation, so the name may carry separators of its own, such as "graphics\\".
std::string TempFolder::operator/(std::string_view name) const { return WithSeparator() + std::string(name); }

CurrentFolderKeeper::CurrentFolderKeeper() : kept_(fs::current_path()) {}

// Straight through the standard library and without throwing: the file
// layer's folder changes are what some of these tests check.
CurrentFolderKeeper::~CurrentFolderKeeper() {
    std::error_code ignored;
    // The error_code overload never throws, which a destructor running during stack unwinding
    // needs.
    fs::current_path(kept_, ignored);
}

std::string ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream bytes;
    // Copying the whole stream buffer reads the file in one step, bytes unchanged because of
    // binary mode.
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteWholeFile(const fs::path& path, std::string_view bytes) {
    // trunc leaves none of the old bytes behind when the new content is shorter.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, so both a failed open and a write cut short, e.g. by FileSizeLimit,
    // throw.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void RemoveAll(const fs::path& path) {
#ifdef _WIN32
    // Windows removes no read-only file: each is made writable first.
    std::error_code ignored;
    // Any error ends the walk quietly, so an absent path is passed over here and left to
    // remove_all.
    for (fs::recursive_directory_iterator item(path, ignored), end; !ignored && item != end; item.increment(ignored))
        fs::permissions(item->path(), fs::perms::owner_write, fs::perm_options::add, ignored);
    // The iterator visits only what the folder holds, so the folder itself is made writable
    // separately.
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ignored);
#endif
    // remove_all does nothing on an absent path and throws on other failures, which TempFolder's
    // destructor catches.
    fs::remove_all(path);
}

void MakeReadOnly(const fs::path& path) {
    // Only the write bits are removed; read and execute bits stay as they were.
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

std::set<std::string> FilesIn(const fs::path& folder) {
    std::set<std::string> names;
    // Not recursive; the set returns the names sorted, whatever order the directory gives them in.
    for (const auto& item : fs::directory_iterator(folder)) names.insert(item.path().filename().string());
    return names;
}

#ifdef _WIN32

// Windows has separate error codes for a missing file and a missing folder, and each gets the
// system's own text.
std::string MissingFileReason() { return platform::internal::SystemReason(ERROR_FILE_NOT_FOUND); }
std::string MissingFolderReason() { return platform::internal::SystemReason(ERROR_PATH_NOT_FOUND); }

std::optional<std::string> ProgramPath(const fs::path& path) { return platform::internal::AnsiPath(path.wstring()); }

// This program once more, asked to list no test, which it does at once.
std::uint64_t EndedProcess() {
    // 32768 wide characters is room for the longest extended-length path; resize then trims to the
    // count GetModuleFileNameW reports.
    std::wstring program(32768, L'\0');
    program.resize(GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())));
    // --gtest_list_tests lists instead of running, and the filter -* excludes every test, so the
    // child exits at once and starts no tests of its own.
    std::wstring commandLine = L"\"" + program + L"\" --gtest_list_tests --gtest_filter=-*";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &process))
        throw std::runtime_error("cannot start a child process");
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // The id is read after the wait and after the handles are closed, when the process has ended.
    return process.dwProcessId;
}

#else

// POSIX reports both cases with the same errno, ENOENT.
std::string MissingFileReason() { return std::strerror(ENOENT); }
std::string MissingFolderReason() { return std::strerror(ENOENT); }

std::optional<std::string> ProgramPath(const fs::path& path) { return path.string(); }

std::uint64_t EndedProcess() {
    // The child leaves through _exit at once, skipping the atexit handlers and stream flushes it
    // inherited; waitpid then reaps it, so the returned id belongs to an ended process.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return static_cast<std::uint64_t>(child);
}

FileSizeLimit::FileSizeLimit(std::uint64_t limit) {
    rlimit current{};
    getrlimit(RLIMIT_FSIZE, &current);
    savedLimit_ = current.rlim_cur;
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the test
    // process.
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    current.rlim_cur = limit;
    // Only the soft limit changes; the hard limit stays, so the destructor can raise the soft one
    // back.
    setrlimit(RLIMIT_FSIZE, &current);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit current{};
    getrlimit(RLIMIT_FSIZE, &current);
    current.rlim_cur = savedLimit_;
    setrlimit(RLIMIT_FSIZE, &current);
    std::signal(SIGXFSZ, savedHandler_);
}

int RunInChildProcess(const std::function<int()>& work) {
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("cannot start a child process");
    // The child exits with work's result; only its low 8 bits reach the parent, so 256 reads as 0.
    if (child == 0) ::_exit(work());
    int status = 0;
    if (::waitpid(child, &status, 0) != child) throw std::runtime_error("cannot wait for the child process");
    // The shell's convention: a child killed by signal 11 gives 139.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

#endif

std::string Uint16Bytes(std::uint16_t value) {
    // Low byte first: 0x1234 becomes the bytes 0x34 then 0x12.
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

std::string Int32Bytes(std::int32_t value) {
    // The unsigned copy keeps the two's complement bits and makes the shifts well defined, so -1
    // encodes as four 0xFF bytes.
    auto bits = static_cast<std::uint32_t>(value);
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>((bits >> (8 * i)) & 0xFFu);
    return bytes;
}

}  // namespace quelm::testing

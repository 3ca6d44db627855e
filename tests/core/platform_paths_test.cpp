/*
 * Tests the path helpers: telling files, folders and read-only files apart, setting and reading
 * the current folder, making relative paths absolute, even in folders named beyond ASCII, deciding
 * which names can be file names, creating nested folders and finding the running program's folder.
 * FailureText runs a path action and returns the FileError text or an empty string, so success and
 * failure are compared alike. Tests that change the current folder use the CurrentFolderKept
 * fixture, whose member lives for the whole test.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/test_support.h"
#include "platform/file.h"

namespace quelm::platform {
namespace {

namespace fs = std::filesystem;
using testing::CurrentFolderKeeper;
using testing::MakeReadOnly;
using testing::ProgramPath;
using testing::TempFolder;
using testing::WriteWholeFile;

// Only FileError is caught, and only its what() text is kept, without the reason.
std::string FailureText(void (*action)(const std::string&), const std::string& path) {
    try {
        action(path);
        return "";
    } catch (const FileError& failure) {
        return failure.what();
    }
}

TEST(PlatformPaths, ExistenceAndReadOnlyTellFilesFromFolders) {
    TempFolder folder;
    WriteWholeFile(folder / "file", "x");
    WriteWholeFile(folder / "locked", "x");
    MakeReadOnly(folder / "locked");
    const struct {
        std::string path;
        bool file, folder, readOnly;
    } cases[] = {
        {folder / "file", true, false, false},
        {folder / "locked", true, false, true},
        {folder.Path().string(), false, true, false},
        {folder / "missing", false, false, false},
    };
    // A folder is neither a file nor read-only, and a missing path is none of the three.
    for (const auto& item : cases) {
        SCOPED_TRACE(item.path);
        EXPECT_EQ(FileExists(item.path), item.file);
        EXPECT_EQ(FolderExists(item.path), item.folder);
        EXPECT_EQ(IsReadOnly(item.path), item.readOnly);
    }
}

// Puts the current folder back after a test that changes it.
class CurrentFolderKept : public ::testing::Test {
    CurrentFolderKeeper keptFolder_;
};

TEST_F(CurrentFolderKept, SetCurrentFolderChangesWhereRelativePathsLead) {
    TempFolder folder;
    WriteWholeFile(folder / "here", "x");
    // WithSeparator gives the folder's path ending in a separator, a form SetCurrentFolder takes.
    SetCurrentFolder(folder.WithSeparator());
    EXPECT_TRUE(FileExists("here"));
    // fs::equivalent compares the folder itself, so two spellings of the same folder still match.
    EXPECT_TRUE(fs::equivalent(CurrentFolder(), folder.Path()));

    const std::string missing = folder / "missing";
    // Neither a missing folder nor a file can be made current; the text names the path, and the
    // current folder stays where it was.
    EXPECT_EQ(FailureText(SetCurrentFolder, missing), "Cannot change to folder " + missing);
    EXPECT_EQ(FailureText(SetCurrentFolder, folder / "here"), "Cannot change to folder " + folder / "here");
    EXPECT_TRUE(fs::equivalent(CurrentFolder(), folder.Path()));
}

TEST_F(CurrentFolderKept, AbsolutePathJoinsARelativePathToTheCurrentFolder) {
    TempFolder folder;
    SetCurrentFolder(folder.WithSeparator());
    // CurrentFolder ends in no separator, so one is added to build the expected prefix.
    const std::string current = CurrentFolder() + kPathSeparator;
    EXPECT_EQ(AbsolutePath("out"), current + "out");
    // A trailing separator in the input is kept.
    EXPECT_EQ(AbsolutePath("out" + std::string(1, kPathSeparator)), current + "out" + kPathSeparator);
    // An absolute path comes back unchanged.
    EXPECT_EQ(AbsolutePath(folder / "x"), folder / "x");
#ifdef _WIN32
    // Made whole and plain: a root-relative path, "." and ".." parts, slashes.
    EXPECT_EQ(AbsolutePath("\\x"), current.substr(0, 2) + "\\x");
    // The "." part is dropped and ".." removes "b", so "a/./b/../c" becomes "a\c" with
    // backslashes.
    EXPECT_EQ(AbsolutePath("a/./b/../c"), current + "a\\c");
#endif
}

// The path of a folder named in letters beyond ASCII names that folder, in
// the program's path text: on Windows, where that is the code page's, for
// the names the code page holds (test.sh runs the tests under code pages
// 1252 and 1251).
TEST_F(CurrentFolderKept, AbsolutePathInAFolderOfANonAsciiNameLeadsThere) {
    // Counts the names the code page can hold; with none of them the test is skipped rather than
    // passed.
    int tried = 0;
    for (const char8_t* name : {u8"caf\u00E9", u8"\u0416\u0443\u043A"}) {
        TempFolder base;
        const fs::path folder = base.Path() / name;
        // Gives nothing for a name the program's path text cannot hold, and that name is skipped.
        const std::optional<std::string> text = ProgramPath(folder);
        if (!text) continue;
        ++tried;
        fs::create_directory(folder);
        SetCurrentFolder(*text);
        const std::string absolute = AbsolutePath("out");
        EXPECT_EQ(absolute, *text + kPathSeparator + "out");
        // The absolute path is used as given to make the folder, which must appear under the real
        // non-ASCII name.
        CreateFolders(absolute);
        EXPECT_TRUE(fs::is_directory(folder / "out"));
    }
    if (tried == 0) GTEST_SKIP() << "the code page holds none of the names";
}

TEST(PlatformPaths, CanBeFileNameRefusesWhatTheSystemCannotName) {
#ifdef _WIN32
    constexpr bool kWindows = true;
#else
    constexpr bool kWindows = false;
#endif
    const struct {
        const char* name;
        bool onWindows;
    } cases[] = {
        {"hull", true},     {"hull_spr2.tga", true}, {".hidden", true},   {"CONSOLE", true},   {"COM10", true},
        {"LPT0", true},     {"NULL.tga", true},      {"CON", false},      {"con", false},      {"Nul.tga", false},
        {"aux.tar.gz", false}, {"PRN", false},       {"COM1", false},     {"lpt9.txt", false}, {"CONIN$", false},
        {"conout$", false}, {"NUL .txt", false},     {"x.", false},       {"x ", false},       {"a<b", false},
        {"a>b", false},     {"a:b", false},          {"a\"b", false},     {"a|b", false},      {"a?b", false},
        {"a*b", false},     {"a\tb", false},
    };
    // On POSIX every case is accepted; on Windows only those marked true are.
    for (const auto& [name, onWindows] : cases) EXPECT_EQ(CanBeFileName(name), onWindows || !kWindows) << name;
    // A name of kLongestFileName characters is accepted and one more is refused, on every system.
    EXPECT_TRUE(CanBeFileName(std::string(kLongestFileName, 'a')));
    EXPECT_FALSE(CanBeFileName(std::string(kLongestFileName + 1, 'a')));
#ifdef _WIN32
    // Only when the code page holds the superscript one is that device-like name checked, and then
    // refused.
    if (const std::optional<std::string> raised = ProgramPath(u8"COM\u00B9")) {
        EXPECT_FALSE(CanBeFileName(*raised));
    }
#endif
}

TEST(PlatformPaths, CreateFoldersMakesEveryMissingParent) {
    TempFolder folder;
    const std::string nested = folder / "a/b/c/";
    // Every missing parent is made in one call, and a second call on folders that exist also
    // succeeds.
    EXPECT_EQ(FailureText(CreateFolders, nested), "");
    EXPECT_TRUE(FolderExists(nested));
    EXPECT_EQ(FailureText(CreateFolders, nested), "");  // already there

    WriteWholeFile(folder / "file", "x");
    const std::string throughFile = folder / "file/sub";
    // A file on the path blocks the folders below it, and a path that is itself a file cannot
    // become a folder.
    EXPECT_EQ(FailureText(CreateFolders, throughFile), "Cannot create folder " + throughFile);
    EXPECT_EQ(FailureText(CreateFolders, folder / "file"), "Cannot create folder " + folder / "file");
}

TEST(PlatformPaths, ExecutableFolderHoldsTheRunningProgram) {
    const std::string folder = ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    // The folder ends in a separator, so the program's file name is appended directly.
    EXPECT_TRUE(IsPathSeparator(folder.back()));
#ifdef _WIN32
    EXPECT_TRUE(FileExists(folder + "quelm_core_tests.exe"));
#else
    EXPECT_TRUE(FileExists(folder + "quelm_core_tests"));
#endif
}

}  // namespace
}  // namespace quelm::platform

#include "platform/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_support.h"
#include "platform/file.h"

namespace quelm::platform {
namespace {

namespace fs = std::filesystem;
using testing::CurrentFolderKeeper;
using testing::MakeReadOnly;
using testing::TempFolder;
using testing::WriteWholeFile;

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
    SetCurrentFolder(folder.WithSeparator());
    EXPECT_TRUE(FileExists("here"));
    EXPECT_TRUE(fs::equivalent(CurrentFolder(), folder.Path()));

    const std::string missing = folder / "missing";
    EXPECT_EQ(FailureText(SetCurrentFolder, missing), "Cannot change to folder " + missing);
    EXPECT_EQ(FailureText(SetCurrentFolder, folder / "here"), "Cannot change to folder " + folder / "here");
    EXPECT_TRUE(fs::equivalent(CurrentFolder(), folder.Path()));
}

TEST(PlatformPaths, CreateFoldersMakesEveryMissingParent) {
    TempFolder folder;
    const std::string nested = folder / "a/b/c/";
    EXPECT_EQ(FailureText(CreateFolders, nested), "");
    EXPECT_TRUE(FolderExists(nested));
    EXPECT_EQ(FailureText(CreateFolders, nested), "");  // already there

    WriteWholeFile(folder / "file", "x");
    const std::string throughFile = folder / "file/sub";
    EXPECT_EQ(FailureText(CreateFolders, throughFile), "Cannot create folder " + throughFile);
    EXPECT_EQ(FailureText(CreateFolders, folder / "file"), "Cannot create folder " + folder / "file");
}

TEST(PlatformPaths, ExecutableFolderHoldsTheRunningProgram) {
    const std::string folder = ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(IsPathSeparator(folder.back()));
    EXPECT_TRUE(FileExists(folder + "quelm_core_tests"));
}

}  // namespace
}  // namespace quelm::platform

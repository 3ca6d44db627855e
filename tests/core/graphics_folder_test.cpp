#include <gtest/gtest.h>

#include "actions/graphics_folder.h"
#include "support/scripted_ui.h"
#include "support/test_support.h"

namespace quelm::testing {
namespace {

TEST(ReportMissingPaths, ListsEveryMissingPathInOneMessage) {
    TempFolder folder;
    WriteWholeFile(folder / "file", "x");
    std::filesystem::create_directory(folder.Path() / "dir");
    const std::string file = folder / "file", dir = folder / "dir", none = folder / "none";

    ScriptedUi ui;
    EXPECT_TRUE(ReportMissingPaths(ui, {dir}, PathKind::Folders));
    EXPECT_TRUE(ReportMissingPaths(ui, {file}, PathKind::Files));
    EXPECT_TRUE(ui.messages.empty());

    EXPECT_FALSE(ReportMissingPaths(ui, {file, dir, none}, PathKind::Folders));
    EXPECT_FALSE(ReportMissingPaths(ui, {dir, none}, PathKind::Files));
    EXPECT_EQ(ui.messages, (std::vector<std::string>{
                               "Cannot Locate The Following Directories :\n\r\n\r" + file + "\n\r" + none + "\n\r",
                               "Cannot Locate The Following Files :\n\r\n\r" + dir + "\n\r" + none + "\n\r",
                           }));
}

TEST(GraphicsFolder, IsBesideTheExecutable) {
    std::string folder = GraphicsFolder();
    EXPECT_TRUE(folder.ends_with("/graphics/")) << folder;
}

}  // namespace
}  // namespace quelm::testing

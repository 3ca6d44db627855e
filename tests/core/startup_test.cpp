/*
 * Checks two things: that InitialiseFiles reports missing paths through the UI and returns false,
 * and where GraphicsFolder points.
 */
#include <gtest/gtest.h>

#include "core/scripted_ui.h"
#include "core/startup.h"
#include "core/test_support.h"

namespace quelm::testing {
namespace {

TEST(InitialiseFiles, ListsEveryMissingPathInOneMessage) {
    TempFolder folder;
    WriteWholeFile(folder / "file", "x");
    std::filesystem::create_directory(folder.Path() / "dir");
    const std::string file = folder / "file", dir = folder / "dir", none = folder / "none";

    ScriptedUi ui;
    // Mode 1 wants directories and mode 0 wants files. A call that finds everything, or that uses
    // another mode, shows nothing.
    EXPECT_TRUE(InitialiseFiles(ui, {dir}, 1));
    EXPECT_TRUE(InitialiseFiles(ui, {file}, 0));
    EXPECT_TRUE(InitialiseFiles(ui, {none}, 7)) << "other modes check nothing";
    EXPECT_TRUE(ui.messages.empty());

    EXPECT_FALSE(InitialiseFiles(ui, {file, dir, none}, 1));
    EXPECT_FALSE(InitialiseFiles(ui, {dir, none}, 0));
    // Each failing call shows one message: its heading, then every missing path in the order
    // given, each followed by a line end. A plain file counts as missing where a directory is
    // wanted, and the reverse.
    EXPECT_EQ(ui.messages, (std::vector<std::string>{
                               "Cannot Locate The Following Directories :\n\r\n\r" + file + "\n\r" + none + "\n\r",
                               "Cannot Locate The Following Files :\n\r\n\r" + dir + "\n\r" + none + "\n\r",
                           }));
}

TEST(InitialiseFiles, GraphicsFolderIsBesideTheExecutable) {
    std::string folder = GraphicsFolder();
    EXPECT_TRUE(folder.ends_with("/graphics/")) << folder;
}

}  // namespace
}  // namespace quelm::testing

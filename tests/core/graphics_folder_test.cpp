/*
 * Checks how the graphics folder is found, checked and created. ReportMissingPaths gathers every
 * path that is not of the wanted kind into one message on the UI. CheckGraphicsFolder asks a
 * question before creating a missing folder and reports a creation failure.
 * ChooseGraphicsFolderPlace decides between a folder beside the executable and one under the
 * user's data. UserGraphicsFolder creates the user's folder on a first start only, otherwise just
 * returning its path.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "actions/graphics_folder.h"
#include "platform/paths.h"
#include "support/scripted_ui.h"
#include "support/test_support.h"

namespace quelm::testing {
namespace {

TEST(ReportMissingPaths, ListsEveryMissingPathInOneMessage) {
    TempFolder folder;
    WriteWholeFile(folder / "file", "x");
    std::filesystem::create_directory(folder.Path() / "dir");
    // TempFolder's operator/ yields the joined path as a string.
    const std::string file = folder / "file", dir = folder / "dir", none = folder / "none";

    ScriptedUi ui;
    // Paths of the wanted kind return true and leave no message.
    EXPECT_TRUE(ReportMissingPaths(ui, {dir}, PathKind::Folders));
    EXPECT_TRUE(ReportMissingPaths(ui, {file}, PathKind::Files));
    EXPECT_TRUE(ui.messages.empty());

    // A file counts as missing when folders are wanted, and a folder when files are wanted. Each
    // call returns false and adds one message listing all its missing paths, each followed by
    // "\n\r".
    EXPECT_FALSE(ReportMissingPaths(ui, {file, dir, none}, PathKind::Folders));
    EXPECT_FALSE(ReportMissingPaths(ui, {dir, none}, PathKind::Files));
    EXPECT_EQ(ui.messages, (std::vector<std::string>{
                               "Cannot Locate The Following Directories :\n\r\n\r" + file + "\n\r" + none + "\n\r",
                               "Cannot Locate The Following Files :\n\r\n\r" + dir + "\n\r" + none + "\n\r",
                           }));
}

TEST(CheckGraphicsFolder, OffersToCreateAMissingOneAndSaysWhatToDo) {
    TempFolder folder;
    const std::string graphics = folder / "graphics/";
    // The heading ends in "\n\r\n" because the question goes on after it. Only the start and the
    // "beside the program" advice are checked.
    const std::string heading = "Cannot Locate The Following Directories :\n\r\n\r" + graphics + "\n\r\n";
    for (const bool create : {false, true}) {
        ScriptedUi ui;
        std::vector<std::string> asked;
        // The ask function's answer decides both the result and whether the folder gets created.
        const bool goesOn = CheckGraphicsFolder(ui, graphics, [&](const std::string& question) {
            asked.push_back(question);
            return create;
        });
        EXPECT_EQ(goesOn, create);
        EXPECT_EQ(platform::FolderExists(graphics), create);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_TRUE(asked[0].starts_with(heading)) << asked[0];
        EXPECT_NE(asked[0].find("beside the program"), std::string::npos) << asked[0];
        // A declined offer is not an error: no message is shown either way.
        EXPECT_TRUE(ui.messages.empty());
    }
    ScriptedUi ui;
    // The last loop pass created the folder, so no question may be asked; the throwing ask
    // function would fail the test if called.
    EXPECT_TRUE(CheckGraphicsFolder(ui, graphics, [](const std::string&) -> bool { throw std::logic_error("asked"); }));

    // A regular file sits where the parent folder should be, so creation fails even after a yes.
    const std::string blocked = folder / "file/graphics/";
    WriteWholeFile(folder / "file", "x");
    EXPECT_FALSE(CheckGraphicsFolder(ui, blocked, [](const std::string&) { return true; }));
    ASSERT_EQ(ui.messages.size(), 1u) << "a folder that cannot be made is reported";
    EXPECT_TRUE(ui.messages[0].starts_with("Cannot create folder ")) << ui.messages[0];
}

TEST(GraphicsFolder, OfATestProgramIsBesideTheExecutable) {
    // A test binary is not installed, so its graphics folder is the executable's folder plus
    // "graphics" and a separator.
    EXPECT_EQ(GraphicsFolder(), platform::ExecutableFolder() + "graphics" + platform::kPathSeparator);
}

TEST(GraphicsFolder, ItsPlaceIsTheUsersOnlyForAnInstalledProgram) {
    using enum GraphicsFolderPlace;
    const struct {
        const char* executableFolder;
        bool graphicsBeside;
        GraphicsFolderPlace place;
    } cases[] = {
        {"/usr/bin/", false, UserData},
        {"/usr/local/bin/", false, UserData},
        {"/home/ann/bin/", false, UserData},
        {"/bin/", false, UserData},
        {"/usr/bin//", false, UserData},
        {"/opt/quelm/bin/", true, BesideProgram},  // a copy that brings its own graphics folder
        {"/home/ann/quelm/build/", false, BesideProgram},
        {"/home/ann/quelm/build/", true, BesideProgram},
        {"/home/ann/bin/quelm/", false, BesideProgram},
        {"/home/ann/binaries/", false, BesideProgram},
        {"/home/ann/Bin/", false, BesideProgram},
        {"/", false, BesideProgram},
    };
    // Going by these cases, an executable folder whose last part is exactly "bin" gives UserData,
    // unless a graphics folder lies beside it. A doubled separator still counts as "bin". "Bin",
    // "binaries", a deeper folder or the root give BesideProgram.
    for (const auto& item : cases) {
        SCOPED_TRACE(std::string(item.executableFolder) + (item.graphicsBeside ? " with graphics" : ""));
        EXPECT_EQ(ChooseGraphicsFolderPlace(item.executableFolder, item.graphicsBeside), item.place);
    }
}

TEST(GraphicsFolder, OfTheUserIsMadeOnTheFirstStartOnly) {
    TempFolder data;
    // The expected path is the data folder, then "quelm", then "graphics", ending in a separator.
    const std::string graphics = data / ("quelm" + std::string(1, platform::kPathSeparator) + "graphics") +
                                 platform::kPathSeparator;
    EXPECT_EQ(UserGraphicsFolder(data.WithSeparator()), graphics);
    EXPECT_TRUE(std::filesystem::is_directory(graphics)) << "a fresh account's first start";

    // With "quelm" still present, the call no longer counts as a first start and does not remake
    // the removed folder.
    std::filesystem::remove(graphics);
    EXPECT_EQ(UserGraphicsFolder(data.WithSeparator()), graphics);
    EXPECT_FALSE(std::filesystem::exists(graphics)) << "removed by the user: left for the check to report";

    std::filesystem::remove(data / "quelm");
    // A file named "quelm" blocks creation; the path is still returned without throwing.
    WriteWholeFile(data / "quelm", "x");
    EXPECT_EQ(UserGraphicsFolder(data.WithSeparator()), graphics) << "cannot be made: left for the check to report";
}

}  // namespace
}  // namespace quelm::testing

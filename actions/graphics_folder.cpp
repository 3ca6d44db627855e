/*
 * Finds the graphics folder and checks at start-up that it and other paths exist. GraphicsFolder
 * looks at the executable's folder and lets ChooseGraphicsFolderPlace pick between the folder
 * beside the program and the one in the user's data folder, which UserGraphicsFolder makes on a
 * first start. ReportMissingPaths and CheckGraphicsFolder both build their message with
 * MissingPathsText. Both turn an exception from that check into the same "Error initialise files."
 * message. CheckGraphicsFolder can also make the folder when its question is answered yes.
 */
#include "actions/graphics_folder.h"

#include <exception>
#include <optional>

#include "platform/file.h"
#include "platform/paths.h"
#include "platform/user_folders.h"

namespace quelm {

namespace {

constexpr const char* kGraphicsFolderName = "graphics";
constexpr const char* kErrorInitialise = "Error initialise files.";
constexpr const char* kGraphicsFolderAdvice =
    "\nQuelm keeps its work in this folder. Make a folder named graphics beside the program, or start the "
    "copy of Quelm that has one beside it.\n\nCreate the folder now?";

bool IsMissing(const std::string& path, PathKind kind) {
    return kind == PathKind::Folders ? !platform::FolderExists(path) : !platform::FileExists(path);
}

// Trailing separators are dropped first, so "/usr/bin/" and "/usr/bin" both give "bin"; an empty
// folder, or one made only of separators, gives an empty name.
std::string_view LastFolderName(std::string_view folder) {
    while (!folder.empty() && platform::IsPathSeparator(folder.back())) folder.remove_suffix(1);
    std::size_t start = folder.size();
    while (start > 0 && !platform::IsPathSeparator(folder[start - 1])) --start;
    return folder.substr(start);
}

// The message that lists the missing paths; nothing when none is missing.
std::optional<std::string> MissingPathsText(const std::vector<std::string>& paths, PathKind kind) {
    std::string missing;
    for (const std::string& path : paths)
        if (IsMissing(path, kind)) missing += path + "\n\r";
    if (missing.empty()) return std::nullopt;
    const char* heading = kind == PathKind::Folders ? "Cannot Locate The Following Directories :"
                                                    : "Cannot Locate The Following Files :";
    return heading + std::string("\n\r\n\r") + missing;
}

}  // namespace

bool ReportMissingPaths(UserInterface& ui, const std::vector<std::string>& paths, PathKind kind) {
    try {
        const std::optional<std::string> missing = MissingPathsText(paths, kind);
        if (missing) ui.ShowMessage(*missing);
        return !missing;
    } catch (const std::exception&) {
        ui.ShowMessage(kErrorInitialise);
        return false;
    }
}

bool CheckGraphicsFolder(UserInterface& ui, const std::string& folder,
                         const std::function<bool(const std::string& question)>& askToCreate) {
    std::optional<std::string> missing;
    try {
        missing = MissingPathsText({folder}, PathKind::Folders);
    } catch (const std::exception&) {
        ui.ShowMessage(kErrorInitialise);
        return false;
    }
    if (!missing) return true;
    // A no answer returns false with nothing made, so the caller does not go on without the
    // folder.
    if (!askToCreate(*missing + kGraphicsFolderAdvice)) return false;
    try {
        platform::CreateFolders(folder);
        return true;
    } catch (const platform::FileError& failure) {
        ui.ShowFailure(platform::TextWithReason(failure), {});
        return false;
    }
}

GraphicsFolderPlace ChooseGraphicsFolderPlace(std::string_view executableFolder, bool graphicsFolderBeside) {
    // Only the last folder name counts: "/usr/bin/" with no graphics folder beside it gives
    // UserData, while "/usr/bin/" with one, or "/opt/quelm/", gives BesideProgram.
    if (LastFolderName(executableFolder) == "bin" && !graphicsFolderBeside) return GraphicsFolderPlace::UserData;
    return GraphicsFolderPlace::BesideProgram;
}

std::string UserGraphicsFolder(const std::string& userDataFolder) {
    // "quelm" is appended directly, so userDataFolder is expected to end with its separator.
    const std::string ownFolder = userDataFolder + "quelm";
    const std::string graphicsFolder = ownFolder + platform::kPathSeparator + kGraphicsFolderName;
    if (!platform::FolderExists(ownFolder)) {
        try {
            platform::CreateFolders(graphicsFolder);
        } catch (const platform::FileError&) {
            // The start-up check names the folder that is missing.
        }
    }
    return graphicsFolder + platform::kPathSeparator;
}

std::string GraphicsFolder() {
    const std::string executableFolder = platform::ExecutableFolder();
    // "graphics" is likewise appended directly to the executable's folder, which therefore carries
    // its trailing separator.
    const std::string besideProgram = executableFolder + kGraphicsFolderName;
    if (ChooseGraphicsFolderPlace(executableFolder, platform::FolderExists(besideProgram)) ==
        GraphicsFolderPlace::UserData)
        return UserGraphicsFolder(platform::UserDataFolder());
    return besideProgram + platform::kPathSeparator;
}

}  // namespace quelm

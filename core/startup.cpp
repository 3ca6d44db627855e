/*
 * Checks at start-up that listed files or folders exist, and works out where the graphics folder
 * lives. A failed check gathers every missing path into one message rather than stopping at the
 * first. GraphicsFolder asks ChooseGraphicsFolderPlace whether to use the folder beside the
 * executable or, for an installed program, one made under the user's data folder by
 * UserGraphicsFolder. Each folder path handed back ends with a separator.
 */
#include "core/startup.h"

#include <exception>

#include "platform/file.h"
#include "platform/paths.h"
#include "platform/user_folders.h"

namespace quelm {

namespace {

constexpr const char* kGraphicsFolderName = "graphics";

// The mode arrives as a raw byte, so it is compared with each enum value; any other value counts
// nothing as missing.
bool IsMissing(const std::string& path, unsigned char mode) {
    if (mode == static_cast<unsigned char>(InitialiseMode::Files)) return !platform::FileExists(path);
    if (mode == static_cast<unsigned char>(InitialiseMode::Folders)) return !platform::FolderExists(path);
    return false;
}

// Trailing separators are dropped first, so "/usr/bin/" gives "bin"; an empty folder, or one of
// separators only, gives an empty name.
std::string_view LastFolderName(std::string_view folder) {
    while (!folder.empty() && platform::IsPathSeparator(folder.back())) folder.remove_suffix(1);
    std::size_t start = folder.size();
    while (start > 0 && !platform::IsPathSeparator(folder[start - 1])) --start;
    return folder.substr(start);
}

}  // namespace

bool InitialiseFiles(UserInterface& ui, const std::vector<std::string>& paths, unsigned char mode) {
    try {
        std::string missing;
        for (const std::string& path : paths)
            if (IsMissing(path, mode)) missing += path + "\n\r";
        if (missing.empty()) return true;
        const char* heading = mode == static_cast<unsigned char>(InitialiseMode::Folders)
                                  ? "Cannot Locate The Following Directories :"
                                  : "Cannot Locate The Following Files :";
        ui.ShowMessage(heading + std::string("\n\r\n\r") + missing);
        return false;
    } catch (const std::exception&) {
        ui.ShowMessage("Error initialise files.");
        return false;
    }
}

GraphicsFolderPlace ChooseGraphicsFolderPlace(std::string_view executableFolder, bool graphicsFolderBeside) {
    // "/usr/bin/" with no graphics folder beside it gives UserData; "/opt/quelm/" gives
    // BesideProgram whether or not the folder exists.
    if (LastFolderName(executableFolder) == "bin" && !graphicsFolderBeside) return GraphicsFolderPlace::UserData;
    return GraphicsFolderPlace::BesideProgram;
}

std::string UserGraphicsFolder(const std::string& userDataFolder) {
    // The data folder is joined without a separator, so it is expected to end with one.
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
    // Joined without a separator, so the executable folder is taken to end with one.
    const std::string besideProgram = executableFolder + kGraphicsFolderName;
    if (ChooseGraphicsFolderPlace(executableFolder, platform::FolderExists(besideProgram)) ==
        GraphicsFolderPlace::UserData)
        return UserGraphicsFolder(platform::UserDataFolder());
    return besideProgram + platform::kPathSeparator;
}

std::string OpenDialogInitialFolder([[maybe_unused]] const std::string& graphicsFolder) {
#ifdef _WIN32
    // On Windows the argument is not read, hence the [[maybe_unused]] mark.
    return "C:\\Quelm\\Graphics";
#else
    return graphicsFolder;
#endif
}

}  // namespace quelm

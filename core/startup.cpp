#include "core/startup.h"

#include <exception>

#include "platform/paths.h"

namespace quelm {

namespace {

bool IsMissing(const std::string& path, unsigned char mode) {
    if (mode == static_cast<unsigned char>(InitialiseMode::Files)) return !platform::FileExists(path);
    if (mode == static_cast<unsigned char>(InitialiseMode::Folders)) return !platform::FolderExists(path);
    return false;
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

std::string GraphicsFolder() {
    return platform::ExecutableFolder() + "graphics" + platform::kPathSeparator;
}

std::string OpenDialogInitialFolder([[maybe_unused]] const std::string& graphicsFolder) {
#ifdef _WIN32
    return "C:\\Quelm\\Graphics";
#else
    return graphicsFolder;
#endif
}

}  // namespace quelm

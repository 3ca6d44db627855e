#include "actions/graphics_folder.h"

#include <exception>

#include "platform/paths.h"

namespace quelm {

namespace {

bool IsMissing(const std::string& path, PathKind kind) {
    return kind == PathKind::Folders ? !platform::FolderExists(path) : !platform::FileExists(path);
}

}  // namespace

bool ReportMissingPaths(UserInterface& ui, const std::vector<std::string>& paths, PathKind kind) {
    try {
        std::string missing;
        for (const std::string& path : paths)
            if (IsMissing(path, kind)) missing += path + "\n\r";
        if (missing.empty()) return true;
        const char* heading = kind == PathKind::Folders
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

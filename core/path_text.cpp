#include "core/path_text.h"

#include <stdexcept>

#include "platform/paths.h"

namespace quelm {

namespace {

std::size_t FileNameStart(std::string_view path) {
    for (std::size_t i = path.size(); i > 0; --i)
        if (IsFolderEnd(path[i - 1])) return i;
    return 0;
}

}  // namespace

bool IsFolderEnd(char c) {
#ifdef _WIN32
    if (c == ':') return true;
#endif
    return platform::IsPathSeparator(c);
}

std::string FolderPart(std::string_view path) { return std::string(path.substr(0, FileNameStart(path))); }

std::string FileNamePart(std::string_view path) { return std::string(path.substr(FileNameStart(path))); }

std::string BaseName(std::string_view path) {
    std::string name = FileNamePart(path);
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool EscapesFolder(std::string_view name) {
    if (!name.empty() && platform::IsPathSeparator(name.front())) return true;
#ifdef _WIN32
    if (name.find(':') != std::string_view::npos) return true;
#endif
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = start;
        while (end < name.size() && !platform::IsPathSeparator(name[end])) ++end;
        if (name.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

std::string EntryPath(const std::string& folder, const std::string& name) {
    if (EscapesFolder(name)) throw std::runtime_error("The name " + name + " would place a file outside " + folder);
    return folder + name;
}

bool IsSpriteEntry(std::string_view name) { return name.find("spr") != std::string_view::npos; }

}  // namespace quelm

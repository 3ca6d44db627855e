// POSIX side of the user's folders, by the XDG base directory rules.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "platform/file.h"
#include "platform/file_internal.h"
#include "platform/user_folders.h"

namespace quelm::platform {

namespace {

// The rules ignore a relative path in these variables, as they do an empty one.
std::optional<std::string> AbsolutePathFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return std::nullopt;
    return value;
}

std::string WithSeparator(std::string folder) {
    if (folder.back() != '/') folder += '/';
    return folder;
}

std::string HomeFolder() {
    if (std::optional<std::string> home = AbsolutePathFromEnvironment("HOME")) return *home;
    // A process started without HOME still has an account with a home folder.
    const passwd* account = ::getpwuid(::getuid());
    if (account == nullptr || account->pw_dir == nullptr || account->pw_dir[0] != '/')
        throw FileError(internal::kUserDataFolderFailure);
    return account->pw_dir;
}

}  // namespace

std::string UserDataFolder() {
    if (std::optional<std::string> data = AbsolutePathFromEnvironment("XDG_DATA_HOME")) return WithSeparator(*data);
    return WithSeparator(HomeFolder()) + ".local/share/";
}

}  // namespace quelm::platform

/*
 * Tests that UserDataFolder follows the environment. ScopedVariable sets LOCALAPPDATA on Windows,
 * or XDG_DATA_HOME and HOME elsewhere, for one table row and restores it afterwards. Each row
 * gives the folder expected, always with a trailing separator, or, on Windows, a FileError when
 * there is none.
 */
#include "platform/user_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/file.h"

#ifdef _WIN32
#include "platform/windows_api.h"
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace quelm::platform {
namespace {

// Sets or unsets an environment variable for one test and puts it back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        // The value is copied because the pointer getenv returns may be invalidated by the Set
        // below.
        if (const char* old = std::getenv(name)) old_ = old;
        Set(name, value);
    }
    // A variable that was unset before is unset again by passing nullptr.
    ~ScopedVariable() { Set(name_, old_ ? old_->c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Where the file layer looks: the process's environment on Windows.
    static void Set(const char* name, const char* value) {
#ifdef _WIN32
        // A null value removes the variable from the process's environment.
        SetEnvironmentVariableA(name, value);
#else
        if (value != nullptr) ::setenv(name, value, 1);
        else ::unsetenv(name);
#endif
    }

    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

#ifdef _WIN32

TEST(UserDataFolder, IsTheLocalApplicationDataFolder) {
    const struct {
        const char* localAppData;
        const char* folder;  // nullptr when there is none
    } cases[] = {
        {"C:\\Users\\ann\\AppData\\Local", "C:\\Users\\ann\\AppData\\Local\\"},
        {"C:\\Users\\ann\\AppData\\Local\\", "C:\\Users\\ann\\AppData\\Local\\"},
        {nullptr, nullptr},
        {"", nullptr},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.localAppData ? item.localAppData : "(unset)");
        ScopedVariable localAppData("LOCALAPPDATA", item.localAppData);
        // An unset or empty LOCALAPPDATA gives no folder and throws, and a set one gains a
        // trailing backslash if it lacks one.
        if (item.folder != nullptr) {
            EXPECT_EQ(UserDataFolder(), item.folder);
        } else {
            EXPECT_THROW(UserDataFolder(), FileError);
        }
    }
}

#else

TEST(UserDataFolder, FollowsTheXdgRules) {
    // The fallback when HOME is unset or relative: the home folder the password database gives
    // this user.
    const std::string accountHome = ::getpwuid(::getuid())->pw_dir;
    const struct {
        const char* dataHome;
        const char* home;
        std::string folder;
    } cases[] = {
        {"/x/data", "/h", "/x/data/"},
        {"/x/data/", "/h", "/x/data/"},
        {nullptr, "/h", "/h/.local/share/"},
        {"", "/h/", "/h/.local/share/"},
        {"relative/data", "/h", "/h/.local/share/"},  // relative paths are to be ignored
        {nullptr, nullptr, accountHome + "/.local/share/"},
        {nullptr, "relative", accountHome + "/.local/share/"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(std::string(item.dataHome ? item.dataHome : "(unset)") + " " + (item.home ? item.home : "(unset)"));
        ScopedVariable dataHome("XDG_DATA_HOME", item.dataHome);
        ScopedVariable home("HOME", item.home);
        // An empty, unset or relative XDG_DATA_HOME falls back to HOME/.local/share. With HOME
        // "/h/" the result is /h/.local/share/, with no doubled slash.
        EXPECT_EQ(UserDataFolder(), item.folder);
    }
}

#endif

}  // namespace
}  // namespace quelm::platform

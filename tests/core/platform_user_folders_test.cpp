#include "platform/user_folders.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace quelm::platform {
namespace {

// Sets or unsets an environment variable for one test and puts it back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedVariable() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(UserDataFolder, FollowsTheXdgRules) {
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
        EXPECT_EQ(UserDataFolder(), item.folder);
    }
}

}  // namespace
}  // namespace quelm::platform

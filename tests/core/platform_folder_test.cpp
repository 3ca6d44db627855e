#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix_internal.h"
#endif

#include "support/test_support.h"
#include "platform/file.h"

namespace quelm::platform {
namespace {

namespace fs = std::filesystem;
using testing::FilesIn;
using testing::MissingFileReason;
using testing::ReadWholeFile;
using testing::TempFolder;
using testing::WriteWholeFile;
using Names = std::set<std::string>;

constexpr const char* kThroughLink = "The name passes through a link";
constexpr const char* kOutOfFolder = "The name leads out of the folder";
constexpr const char* kNotAFolder = "A part of the name is not a folder";
constexpr const char* kAFolder = "It is a folder";

// Windows lets only a privileged user make symbolic links, and Wine makes
// none: the tests make links on POSIX only.
constexpr const char* kNoLinksHere = "symbolic links are made on POSIX only";

// A folder holding the folder "real" with the file "real/inner", the
// file "file", and, on POSIX, links that lead out of it: "sub" and
// "real/deep" to the folder outside, "link" to the file "victim" there,
// "dangling" to a file there that does not exist.
struct LinkScene {
    LinkScene() {
        fs::create_directory(base_.Path() / "real");
        WriteWholeFile(base_ / "real/inner", "inner bytes");
        WriteWholeFile(base_ / "file", "file bytes");
        WriteWholeFile(outside_ / "victim", "outside bytes");
#ifndef _WIN32
        fs::create_directory_symlink(outside_.Path(), base_.Path() / "sub");
        fs::create_directory_symlink(outside_.Path(), base_.Path() / "real/deep");
        fs::create_symlink(outside_ / "victim", base_.Path() / "link");
        fs::create_symlink(outside_ / "nothing", base_.Path() / "dangling");
#endif
    }
    // Nothing outside has changed.
    ~LinkScene() {
        EXPECT_EQ(FilesIn(outside_.Path()), Names{"victim"});
        EXPECT_EQ(ReadWholeFile(outside_ / "victim"), "outside bytes");
    }

    TempFolder base_;
    TempFolder outside_;
};

using Writer = std::function<void(const Folder& folder, const std::string& name)>;

// The two ways to write a file below a folder: in place and as a replacement.
const struct {
    const char* name;
    Writer write;
} kWriters[] = {
    {"in place",
     [](const Folder& folder, const std::string& name) {
         File(folder, name, OpenMode::CreateExclusive).Write("new", 3);
     }},
    {"as a replacement",
     [](const Folder& folder, const std::string& name) {
         ReplacementFile replacement(folder, name, ReplacementFile::Durability::Unsynced);
         replacement.Stream().Write("new", 3);
         replacement.Commit();
     }},
};

// Writes NAME below BASE: "" when that succeeded, else the failure with its reason.
std::string WriteOutcome(const Writer& write, const std::string& base, const std::string& name) {
    try {
        write(Folder(base), name);
        return "";
    } catch (const FileError& failure) {
        return TextWithReason(failure);
    }
}

TEST(BelowAFolder, NothingOutsideIsWrittenThroughALink) {
    struct Case {
        std::string name;
        std::string reason;  // "" when the file is written in the folder
    };
    std::vector<Case> cases = {
        {"new", ""},
        {"real/inner", ""},
        {"real//./inner", ""},
        {"file/evil", kNotAFolder},
        {"missing/evil", MissingFileReason()},
        {"../evil", kOutOfFolder},
        {"real/../../evil", kOutOfFolder},
        {"/tmp/evil", kOutOfFolder},
        {"real", kAFolder},
        {"real/", kAFolder},
        {"", "The name is empty"},
    };
#ifdef _WIN32
    cases.insert(cases.end(), {
                                  {"real\\inner", ""},
                                  {"..\\evil", kOutOfFolder},
                                  {"C:evil", kOutOfFolder},  // the current folder of drive C
                                  {"new:stream", kOutOfFolder},
                              });
#else
    cases.insert(cases.end(), {
                                  {"link", ""},      // the link is replaced
                                  {"dangling", ""},  // the link is replaced, nothing made where it led
                                  {"sub/evil", kThroughLink},
                                  {"real/deep/evil", kThroughLink},
                                  {"link/evil", kThroughLink},
                              });
#endif
    for (const auto& writer : kWriters) {
        for (const auto& [name, reason] : cases) {
            SCOPED_TRACE(std::string(writer.name) + " " + name);
            LinkScene scene;
            const std::string base = scene.base_.WithSeparator();
            const std::string outcome = WriteOutcome(writer.write, base, name);
            if (reason.empty()) {
                EXPECT_EQ(outcome, "");
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(base + name)));
                EXPECT_EQ(ReadWholeFile(base + name), "new");
            } else {
                EXPECT_EQ(outcome, "Cannot create file " + base + name + ": " + reason);
            }
        }
    }
}

TEST(BelowAFolder, ReadingFollowsNoLink) {
#ifdef _WIN32
    GTEST_SKIP() << kNoLinksHere;
#endif
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"real/inner", ""},
        {"link", "It is a link"},
        {"dangling", "It is a link"},
        {"sub/victim", kThroughLink},
    };
    LinkScene scene;
    const Folder folder(scene.base_.WithSeparator());
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        try {
            File file(folder, name, OpenMode::ReadShared);
            EXPECT_EQ(file.Path(), scene.base_ / name);
            EXPECT_STREQ(reason, "");
        } catch (const FileError& failure) {
            EXPECT_EQ(TextWithReason(failure), "Cannot open file " + (scene.base_ / name) + ": " + reason);
        }
    }
}

#ifndef _WIN32
// The lookup of a folder below another, by the kernel where it can and one
// part after the other where it cannot: both refuse the same names.
TEST(BelowAFolder, BothLookupsOfAFolderRefuseLinksAndWaysOut) {
    const struct {
        const char* name;
        int (*open)(int base, const std::string& relative);
    } lookups[] = {
        {"by the kernel", internal::OpenFolderBeneath},
        {"by parts", internal::OpenFolderByComponents},
    };
    const struct {
        const char* relative;
        int error;  // 0 when "real" opens
    } cases[] = {
        {"real", 0}, {"real//.", 0},   {"./real/", 0},  {"sub", ELOOP},     {"real/deep", ELOOP}, {"link", ELOOP},
        {"..", EXDEV}, {"/tmp", EXDEV}, {"file", ENOTDIR}, {"missing", ENOENT},
    };
    LinkScene scene;
    const int base = ::open(scene.base_.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(base, 0);
    struct stat real {};
    ASSERT_EQ(::stat((scene.base_ / "real").c_str(), &real), 0);
    for (const auto& lookup : lookups) {
        for (const auto& [relative, error] : cases) {
            SCOPED_TRACE(std::string(lookup.name) + " " + relative);
            errno = 0;
            const int opened = lookup.open(base, relative);
            EXPECT_EQ(opened < 0 ? errno : 0, error);
            if (opened < 0) continue;
            struct stat status {};
            EXPECT_EQ(::fstat(opened, &status), 0);
            EXPECT_EQ(status.st_ino, real.st_ino);
            ::close(opened);
        }
    }
    ::close(base);
}
#endif

// The folder itself is taken as the user named it, a link or not.
TEST(BelowAFolder, TheFolderItselfMayBeALink) {
#ifdef _WIN32
    GTEST_SKIP() << kNoLinksHere;
#endif
    TempFolder outside;
    TempFolder base;
    fs::create_directory_symlink(outside.Path(), base.Path() / "chosen");
    const Folder folder(base / "chosen");
    EXPECT_EQ(folder.Path(), base / "chosen/");
    ReplacementFile replacement(folder, "made", ReplacementFile::Durability::Unsynced);
    replacement.Stream().Write("new", 3);
    replacement.Commit();
    EXPECT_EQ(ReadWholeFile(outside / "made"), "new");
}

TEST(BelowAFolder, AMissingFolderIsRefusedWithItsCause) {
    TempFolder base;
    const std::string missing = base / "missing";
    try {
        Folder folder(missing);
        ADD_FAILURE() << "opened";
    } catch (const FileError& failure) {
        EXPECT_EQ(TextWithReason(failure), "Cannot open folder " + missing + ": " + MissingFileReason());
    }
}

// The file systems at hand tell case apart on POSIX, never on Windows; the
// test leaves nothing behind.
TEST(BelowAFolder, AFolderSaysWhetherItTellsCaseApart) {
    TempFolder base;
#ifdef _WIN32
    EXPECT_TRUE(Folder(base.Path().string()).IgnoresCase());
#else
    EXPECT_FALSE(Folder(base.Path()).IgnoresCase());
#endif
    EXPECT_EQ(FilesIn(base.Path()), Names{});
}

}  // namespace
}  // namespace quelm::platform

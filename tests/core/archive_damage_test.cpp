/*
 * Tests FindDamage, which takes a listed Directory and sums up the archive check's findings. It
 * gives one summary line and a list of findings, each written as the entry's name, a colon and the
 * finding's text. Listed builds the Directory the way a listing leaves it, with the entries
 * replaced and the archive path set.
 */
#include "actions/archive_damage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "archive/archive_format.h"
#include "platform/file.h"
#include "support/archive_fixtures.h"
#include "support/image_fixtures.h"
#include "support/test_support.h"

namespace quelm::testing {
namespace {

// The directory of the archive as a listing leaves it, read whole.
Directory Listed(const std::string& path, DirectoryEntries entries) {
    Directory directory;
    directory.Replace(std::move(entries));
    directory.SetArchivePath(path);
    return directory;
}

Directory Listed(const std::string& path) {
    platform::File archive(path, platform::OpenMode::ReadShared);
    return Listed(path, archive::ReadDirectoryEntries(archive));
}

TEST(ArchiveDamage, SumsUpTheChecksFindingsAndListsEachAsCheckPrintsIt) {
    TempFolder folder;
    const std::string archive = folder / "Tanks.azp";
    const std::string block = ImageBlock({}, 1, 1, "\x01\x80");  // 486 bytes
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<std::string> summary;
        std::vector<std::string> findings;
    };
    // The cut-short archive keeps 1000 bytes: hull's 486-byte block from 532 ends at 1018, 18 past
    // the cut, where track_spr starts. The summary counts past-end entries apart from other
    // faults; in the third case those are the shared offset 796 and the repeated name.
    const Case cases[] = {
        {"sound", PackedArchive({{"hull", block}, {"track_spr", "abc"}}), std::nullopt, {}},
        {"cut short", PackedArchive({{"hull", block}, {"track_spr", std::string(64, 's')}}).substr(0, 1000),
         "Tanks.azp is damaged: 2 entries run past the end of the file and would be written as zeros",
         {"hull: its 486 bytes at offset 532 run 18 bytes past the end of the file (1000 bytes): the unpack would "
          "write those as zeros",
          "track_spr: its 64 bytes at offset 1018 lie past the end of the file (1000 bytes): the unpack would write "
          "them as zeros"}},
        {"one cut, a name twice",
         DirectoryBytes(3, {{"a_spr", 796, 2}, {"a_spr", 796, 2}, {"b_spr", 798, 9}}) + "xy",
         "Tanks.azp is damaged: 1 entry runs past the end of the file and would be written as zeros, and the check "
         "found 2 more faults",
         {}},
        {"a name twice", DirectoryBytes(2, {{"a_spr", 532, 1}, {"a_spr", 533, 1}}) + "xy",
         "Tanks.azp is damaged: the check found 1 fault", {"a_spr: the same name as entry 1"}},
    };
    for (const Case& c : cases) {
        WriteWholeFile(archive, c.bytes);
        const std::optional<actions::ArchiveDamage> damage = actions::FindDamage(Listed(archive));
        ASSERT_EQ(damage.has_value(), c.summary.has_value()) << c.what;
        if (!damage) continue;
        EXPECT_EQ(damage->summary, *c.summary) << c.what;
        // An empty expected list skips the comparison, leaving that case's findings unchecked.
        if (!c.findings.empty()) {
            EXPECT_EQ(damage->findings, c.findings) << c.what;
        }
    }
    EXPECT_FALSE(actions::FindDamage(Listed(folder / "Missing.azp", {}))) << "the unpack reports what cannot be read";
    // A default Directory never had an archive path set, and FindDamage gives nothing for it.
    EXPECT_FALSE(actions::FindDamage(Directory())) << "no archive was listed whole";
}

}  // namespace
}  // namespace quelm::testing

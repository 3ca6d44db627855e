// Entry names that an unpack must not write as they stand: names whose files
// another entry already wrote, and names the manifest cannot hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/archive_fixtures.h"
#include "support/cli_runner.h"
#include "support/image_fixtures.h"
#include "support/test_support.h"

namespace quelm::testing {
namespace {

namespace fs = std::filesystem;

const std::string kBlock = ImageBlock({1, 2, 3, 4}, 2, 1, "\x01\x80\x02\x80");

struct NameCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> entries;
    std::string refused;  // the entry that gets no files and no manifest line
    std::string cause;
};

TEST(CliUnpackNames, AnEntryNeverOverwritesAnotherEntrysFilesAndEveryNameReadsBack) {
    const std::vector<NameCase> cases = {
        {"an entry named like the picture before it", {{"p", kBlock}, {"p.tga", "other bytes"}}, "p.tga",
         "The file p.tga was already written for the entry p in this unpack"},
        {"a picture named like the entry before it", {{"p.tga", "other bytes"}, {"p", kBlock}}, "p",
         "The file p.tga was already written for the entry p.tga in this unpack"},
        {"a carriage return", {{"p", kBlock}, {"a\rb", kBlock}}, "a\rb",
         "The manifest cannot hold the name a\rb: line breaks, commas, blanks, quotes and control characters do "
         "not read back"},
        {"a line feed", {{"p", kBlock}, {"a\nb", kBlock}}, "a\nb",
         "The manifest cannot hold the name a\nb: line breaks, commas, blanks, quotes and control characters do "
         "not read back"},
        {"a comma", {{"p", kBlock}, {"a,b", kBlock}}, "a,b",
         "The manifest cannot hold the name a,b: line breaks, commas, blanks, quotes and control characters do "
         "not read back"},
        {"no name at all", {{"p", kBlock}, {"", kBlock}}, "", "The entry name is empty"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        WriteWholeFile(folder / "Tanks.azp", PackedArchive(c.entries));

        CliResult result = RunCli({"-q", "unpack", folder / "Tanks.azp", folder / "out"});

        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, "Error saving image block " + c.refused + ": " + c.cause + "\n");
        const auto& kept = c.entries[0].first == c.refused ? c.entries[1] : c.entries[0];
        EXPECT_EQ(ReadWholeFile(folder / ("out/" + kept.first)), kept.second);
        const std::string manifest = ReadWholeFile(folder / "out/Tanks.txt");
        EXPECT_TRUE(manifest.starts_with(kManifestHeaderLine + kept.first + ",")) << manifest;
        EXPECT_EQ(std::count(manifest.begin(), manifest.end(), '\n'), 2) << "no line for the refused entry";
        // The kept entry's file and picture, and the manifest.
        EXPECT_EQ(FilesIn(folder / "out").size(), 3u);
    }
}

}  // namespace
}  // namespace quelm::testing

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/archive_fixtures.h"
#include "support/cli_runner.h"
#include "support/image_fixtures.h"
#include "support/test_support.h"

namespace quelm::testing {
namespace {

TEST(CliCheck, PrintsOneFindingALineAndExitsOneOnlyWhenSomethingIsWrong) {
    TempFolder folder;
    const std::string block = ImageBlock({}, 1, 1, "pp");
    WriteWholeFile(folder / "Sound.azp", PackedArchive({{"hull", block}, {"track_spr", "s"}}));
    WriteWholeFile(folder / "Damaged.azp",
                   DirectoryBytes(2, {{"hull", 532, 486}, {"a\nb_spr", 2000, 1}}) + block.substr(0, 400));
    WriteWholeFile(folder / "hull", block);
    WriteWholeFile(folder / "hull.tga", TgaPicture(2, 1, "PPPP"));
    WriteWholeFile(folder / "Resized.TXT", kManifestHeaderLine + "hull,1,2,3,4,1\r\n");
    WriteWholeFile(folder / "Damaged.txt", kManifestHeaderLine + "hull,1,2,3,4,1\r\nturret,1,2,3,4,1\r\n");

    const CliResult sound = RunCli({"check", folder / "Sound.azp"});
    EXPECT_EQ(sound.exitCode, 0);
    EXPECT_EQ(sound.out + sound.err, "");

    const CliResult damaged = RunCli({"check", folder / "Damaged.azp"});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_EQ(damaged.out,
              "hull: its 486 bytes at offset 532 run 86 bytes past the end of the file (932 bytes): the unpack "
              "would write those as zeros\n"
              "a\\nb_spr: the manifest cannot hold the name (line breaks, commas, blanks, quotes and control "
              "characters do not read back): the unpack refuses the entry\n"
              "a\\nb_spr: its 1 bytes at offset 2000 lie past the end of the file (932 bytes): the unpack would "
              "write them as zeros\n");
    EXPECT_EQ(damaged.err, "");

    const CliResult resized = RunCli({"check", folder / "Resized.TXT"});
    EXPECT_EQ(resized.exitCode, 0) << "a note alone is nothing wrong";
    EXPECT_EQ(resized.out, "LINE 2 (hull): note: the picture's 2 x 1 pixels differ from the 1 x 1 of the block it "
                           "replaces\n");

    const CliResult manifest = RunCli({"check", folder / "Damaged.txt"});
    EXPECT_EQ(manifest.exitCode, 1);
    EXPECT_EQ(manifest.out, resized.out + "LINE 3 (turret): the picture turret.tga is missing\n");
}

TEST(CliCheck, AFileThatCannotBeReadAndUsageErrors) {
    TempFolder folder;
    const std::string missing = folder / "Missing.azp";
    const CliResult result = RunCli({"check", missing});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "Error checking " + missing + ": Cannot open file " + missing + "\n");

    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"check"}, {"check", "a.azp", "b.azp"}, {"check", ""}}) {
        const CliResult usage = RunCli(arguments);
        EXPECT_EQ(usage.exitCode, 2);
        EXPECT_NE(usage.err.find("  check FILE"), std::string::npos);
    }
}

}  // namespace
}  // namespace quelm::testing

#include <gtest/gtest.h>

#include "actions/failures.h"
#include "core/path_text.h"
#include "platform/paths.h"

namespace quelm {
namespace {

TEST(PathText, BaseNameDropsTheFolderAndTheLastExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"/data/Tanks.azp", "Tanks"},   {"/data/Tanks.old.azp", "Tanks.old"}, {"/data/Tanks", "Tanks"},
        {"/my.mods/Tanks", "Tanks"},    {"", ""},                             {"Tanks.azp", "Tanks"},
        {"/data/.azp", ""},             {"/data/", ""},
    };
    for (const auto& [path, base] : cases) EXPECT_EQ(BaseName(path), base) << path;
}

TEST(PathText, FolderPartKeepsItsTrailingSeparator) {
    EXPECT_EQ(platform::FolderPart("/data/m.txt"), "/data/");
    EXPECT_EQ(platform::FolderPart("m.txt"), "");
}

TEST(PathText, NamesThatWouldLeaveTheFolder) {
    for (const char* name : {"../x", "/abs", "a/../../x", "..", "a/.."}) EXPECT_TRUE(EscapesFolder(name)) << name;
    for (const char* name : {"hull", "..x", "x..", "a/b", "...", "a..b"}) EXPECT_FALSE(EscapesFolder(name)) << name;
    EXPECT_THROW(EntryPath("/f/", "../x"), std::runtime_error);
    EXPECT_EQ(EntryPath("/f/", "hull"), "/f/hull");
}

TEST(PathText, SpriteEntriesHaveLowerCaseSprAnywhere) {
    EXPECT_TRUE(IsSpriteEntry("hull_spr2"));
    EXPECT_TRUE(IsSpriteEntry("spr"));
    EXPECT_FALSE(IsSpriteEntry("hull_SPR2"));
    EXPECT_FALSE(IsSpriteEntry("sp r"));
}

TEST(ErrorReport, AddsAFullStopOnlyAfterCharactersAboveIt) {
    EXPECT_EQ(ErrorReportText("'x' is not a valid integer value"), "'x' is not a valid integer value.");
    EXPECT_EQ(ErrorReportText("Cannot open file /a/b7"), "Cannot open file /a/b7.");
    for (const char* unchanged : {"Done.", "Stop!", "(see above)", "line\n", ""})
        EXPECT_EQ(ErrorReportText(unchanged), unchanged);
}

}  // namespace
}  // namespace quelm

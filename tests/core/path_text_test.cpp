/*
 * Checks the text rules for paths and names: how a base name and a folder part are cut from a
 * path, which entry names would leave their folder and so make EntryPath throw, which names count
 * as sprite entries, and when an error report gains a full stop. EntryPath refusals are read back
 * as text through EntryPathOutcome, so one expectation covers success and failure alike.
 * Expectations that differ by system are split on _WIN32.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "actions/failures.h"
#include "core/path_text.h"
#include "platform/paths.h"

namespace quelm {
namespace {

TEST(PathText, BaseNameDropsTheFolderAndTheLastExtension) {
    // Each pair is a path and its base name: only the text after the last separator counts, so the
    // dot in "my.mods" is ignored, and a name that is only an extension, or a path ending in a
    // separator, gives an empty base.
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
    // A name escapes when it is absolute or has a part that is exactly "..", even "a/.." that ends
    // back at the folder; dots inside a longer part, as in "..x" or "...", do not count.
    for (const char* name : {"../x", "/abs", "a/../../x", "..", "a/.."}) EXPECT_TRUE(EscapesFolder(name)) << name;
    for (const char* name : {"hull", "..x", "x..", "a/b", "...", "a..b"}) EXPECT_FALSE(EscapesFolder(name)) << name;
    // A name that escapes throws std::runtime_error; any other is appended to the folder, which
    // keeps its trailing separator.
    EXPECT_THROW(EntryPath("/f/", "../x"), std::runtime_error);
    EXPECT_EQ(EntryPath("/f/", "hull"), "/f/hull");
}

// The path of NAME in the folder "/f/", or the failure's text.
std::string EntryPathOutcome(const std::string& name) {
    // Turning the throw into its text lets one EXPECT_EQ compare either outcome.
    try {
        return EntryPath("/f/", name);
    } catch (const std::runtime_error& failure) {
        return failure.what();
    }
}

// Each part of the name must be one that a file can have here (see
// platform::CanBeFileName); doubled separators are no part.
TEST(PathText, EntryPathRefusesANameThatCannotBeAFileNameHere) {
    for (const std::string name : {"CON", "sub/nul.tga", "x./y", "a?b"}) {
#ifdef _WIN32
        // The refusal names the whole entry, not the part that failed, as with "sub/nul.tga".
        EXPECT_EQ(EntryPathOutcome(name), "The name " + name + " cannot be a file name on this system");
#else
        EXPECT_EQ(EntryPathOutcome(name), "/f/" + name) << "every name can be a file name on POSIX";
#endif
    }
    // The empty part between doubled separators is not checked, and the name is joined as it
    // stands.
    EXPECT_EQ(EntryPathOutcome("sub//hull"), "/f/sub//hull");
}

TEST(PathText, SpriteEntriesHaveLowerCaseSprAnywhere) {
    EXPECT_TRUE(IsSpriteEntry("hull_spr2"));
    EXPECT_TRUE(IsSpriteEntry("spr"));
    // The match tells case apart and needs the three letters together.
    EXPECT_FALSE(IsSpriteEntry("hull_SPR2"));
    EXPECT_FALSE(IsSpriteEntry("sp r"));
}

TEST(ErrorReport, AddsAFullStopOnlyAfterCharactersAboveIt) {
    // The last character is compared with '.': a letter or digit lies above it and gains a stop,
    // while '.', '!', ')', a newline and empty text are left as they are.
    EXPECT_EQ(ErrorReportText("'x' is not a valid integer value"), "'x' is not a valid integer value.");
    EXPECT_EQ(ErrorReportText("Cannot open file /a/b7"), "Cannot open file /a/b7.");
    for (const char* unchanged : {"Done.", "Stop!", "(see above)", "line\n", ""})
        EXPECT_EQ(ErrorReportText(unchanged), unchanged);
}

}  // namespace
}  // namespace quelm

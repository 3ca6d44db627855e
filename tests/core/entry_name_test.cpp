// The rule by which the unpack refuses entry names and the archive check
// reports them: names whose files would be a folder, lie in one, or be the
// program's own.
#include "checks/entry_name.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace quelm::checks {
namespace {

struct Expected {
    bool namesFolder = false;
    bool hasFolderPart = false;
    bool pictureNameTooLong = false;
    bool namesTemporaryFile = false;
    ManifestClash manifest = ManifestClash::None;
};

TEST(EntryName, NamesWhoseFilesWouldBeAFolderLieInOneOrBeTheProgramsOwn) {
    const std::string longest(251, 'a');  // with ".tga", as long as a file name may be
    const struct {
        std::string name;
        Expected expected;
        bool hasDotPart = false;
    } cases[] = {
        {"hull", {}},
        {"x/", {.namesFolder = true}},
        {".", {.namesFolder = true}, true},
        {"sub/.", {.namesFolder = true}, true},
        {"sub/x", {.hasFolderPart = true}},
        {"./x", {}, true},
        {longest, {}},
        {longest + "b", {.pictureNameTooLong = true}},
        {"sub/" + longest + "b", {.hasFolderPart = true, .pictureNameTooLong = true}},
        {"x_spr" + longest, {}},  // a sprite has no picture
        {"~quelm-999999-0.tmp", {.namesTemporaryFile = true}},
        {"sub/~quelm-1-22.tmp", {.hasFolderPart = true, .namesTemporaryFile = true}},
        {"~quelm-x-0.tmp", {}},
        {"~quelm-1-0.tmp.tga", {}},
        {"Tanks.txt", {.manifest = ManifestClash::Same}},
        {"./Tanks.txt", {.manifest = ManifestClash::Same}, true},
        {"TANKS.TXT", {.manifest = ManifestClash::SameButCase}},
        {"sub/Tanks.txt", {.hasFolderPart = true}},
        {"Tanks.txt.tga", {}},
        {"Tanks", {}},
    };
    for (const auto& [name, judged, hasDotPart] : cases) {
        SCOPED_TRACE(name);
        const Expected expected = hasDotPart && !testing::kDotPartsAreFileNames ? Expected{} : judged;
        const EntryNameFaults faults = JudgeEntryName(name, "Tanks.txt");
        EXPECT_EQ(faults.namesFolder, expected.namesFolder);
        EXPECT_EQ(faults.hasFolderPart, expected.hasFolderPart);
        EXPECT_EQ(faults.pictureNameTooLong, expected.pictureNameTooLong);
        EXPECT_EQ(faults.namesTemporaryFile, expected.namesTemporaryFile);
        EXPECT_EQ(faults.manifest, expected.manifest);
    }
}

TEST(EntryName, TheManifestClashIsJudgedOnlyWhereAManifestIsWritten) {
    EXPECT_EQ(JudgeEntryName("Tanks.txt").manifest, ManifestClash::None);
}

TEST(EntryName, TheFilesAreJudgedOnlyForNamesThatCanBecomeFiles) {
    // The unpack refuses these for their first fault; no second is told.
    for (const std::string& name : {std::string("../Tanks.txt"), std::string("a,b/"), std::string("/~quelm-1-0.tmp"),
                                     std::string(256, 'a')}) {
        const EntryNameFaults faults = JudgeEntryName(name, "Tanks.txt");
        EXPECT_FALSE(faults.namesFolder || faults.pictureNameTooLong || faults.namesTemporaryFile ||
                     faults.manifest != ManifestClash::None)
            << name;
    }
    EXPECT_TRUE(JudgeEntryName(std::string(256, 'a')).notAFileName);
}

}  // namespace
}  // namespace quelm::checks

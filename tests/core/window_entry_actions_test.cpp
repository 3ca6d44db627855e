/*
 * Tests the two entry actions a window runs on a listed archive: replacing one entry from a chosen
 * picture, and exporting the pictures of chosen entries. Each test starts from hull, turret and a
 * sprite packed into a temporary archive and listed by ListChosenArchive. The ScriptedUi hands out
 * the scripted file answers and records each question. The tests check those questions' filters
 * and suggested names beside the archive's bytes, the table's rows and the outcome's texts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "actions/export_pictures.h"
#include "actions/list_archive.h"
#include "actions/replace_entry.h"
#include "support/archive_fixtures.h"
#include "support/image_fixtures.h"
#include "support/scripted_ui.h"
#include "support/test_support.h"

namespace quelm::testing {
namespace {

const std::string kHull = ImageBlock({1, 2, 3, 4}, 2, 1, std::string("\x01\x80\x02\x80", 4));
const std::string kTurret = ImageBlock({5, 6, 7, 8}, 1, 1, std::string("\x03\x80", 2));

// The archive of hull, turret and a sprite, listed as a window lists it.
class WindowEntryActions : public ::testing::Test {
protected:
    // The open answer is the archive itself, so listing it asks nothing more. ASSERT_TRUE stops
    // the test here if listing fails, rather than letting it run on an empty directory.
    void SetUp() override {
        WriteWholeFile(archive_, PackedArchive({{"hull", kHull}, {"turret", kTurret}, {"track_spr", "sprite"}}));
        ui_.openAnswers = {archive_};
        ASSERT_TRUE(actions::ListChosenArchive(workspace_, ui_).Succeeded());
    }
    const DirectoryEntry& Entry(std::size_t index) const { return workspace_.directory.Entries()[index]; }

    TempFolder folder_;
    // Members start in declaration order, so folder_ already exists when this path is built from
    // it.
    std::string archive_ = folder_ / "Tanks.azp";
    Workspace workspace_;
    ScriptedUi ui_;
};

TEST_F(WindowEntryActions, ReplaceAsksForThePictureAndTheTableTakesTheNewDirectory) {
    const std::string picture = folder_ / "wide.tga";
    WriteWholeFile(picture, TgaPicture(3, 1, std::string("\x01\x80\x02\x80\x03\x80", 6)));
    ui_.openAnswers = {picture};
    // Copied by value, so the entry stays as it was listed while the action replaces the
    // directory.
    const DirectoryEntry hull = Entry(0);
    const actions::Outcome outcome = actions::ReplaceFromChosenPicture(workspace_, ui_, hull);
    EXPECT_TRUE(outcome.Succeeded());
    // 488 grows to 490 because the new block carries six pixel bytes where the old one had four.
    EXPECT_EQ(outcome.made, "Replaced hull in Tanks.azp: 490 bytes, was 488 bytes");
    // The hull's question limits the choice to TGA files in either case of extension, with All
    // files as the second choice.
    EXPECT_EQ(ui_.openQuestions.back().filter, "TGA pictures|*.tga;*.TGA|All files|*");
    const std::string newHull = ImageBlock({1, 2, 3, 4}, 3, 1, std::string("\x01\x80\x02\x80\x03\x80", 6));
    EXPECT_EQ(ReadWholeFile(archive_), PackedArchive({{"hull", newHull}, {"turret", kTurret}, {"track_spr", "sprite"}}));
    // Each later entry moves by those two bytes: 796 + 490 = 1286 for turret, and 1286 + 486 =
    // 1772 for the sprite.
    EXPECT_EQ(Rows(workspace_.directory),
              (std::vector<Row>{{"hull", "796", "490"}, {"turret", "1286", "486"}, {"track_spr", "1772", "6"}}));
    EXPECT_EQ(workspace_.directory.ArchivePath(), archive_);

    // A sprite's question takes any file; a cancelled one changes nothing.
    const DirectoryEntry sprite = Entry(2);
    // Only one open answer was scripted, and the hull replacement took it; this question is
    // expected to end Cancelled.
    EXPECT_EQ(actions::ReplaceFromChosenPicture(workspace_, ui_, sprite).ending, actions::Ending::Cancelled);
    EXPECT_EQ(ui_.openQuestions.back().filter, "All files|*");
    EXPECT_EQ(Rows(workspace_.directory).size(), 3u);
}

TEST_F(WindowEntryActions, ExportWritesTheSelectedPicturesIntoTheChosenFolder) {
    std::filesystem::create_directory(folder_ / "previews");
    // The first answer only picks the folder, so the picture is saved there as turret.png, not
    // anything.png. The second answer is used as given by the single export.
    ui_.saveAnswers = {folder_ / "previews/anything.png", folder_ / "one.png"};
    const std::vector<DirectoryEntry> selected = {Entry(1), Entry(2)};
    const actions::Outcome outcome = actions::ExportChosenPictures(workspace_, ui_, selected);
    EXPECT_TRUE(outcome.Succeeded());
    // The sprite becomes a note rather than a failure, so the outcome still succeeds with one
    // picture exported.
    EXPECT_EQ(outcome.notes, std::vector<std::string>{"track_spr is a sprite: it has no picture to export."});
    EXPECT_EQ(outcome.made, "Exported 1 picture into " + folder_ / "previews");
    EXPECT_EQ(ui_.saveQuestions.back().fileName, "turret.png");
    EXPECT_EQ(FilesIn(folder_ / "previews"), std::set<std::string>{"turret.png"});

    EXPECT_TRUE(actions::ExportChosenPicture(workspace_, ui_, archive_, Entry(0)).Succeeded());
    EXPECT_EQ(ui_.saveQuestions.back().fileName, "hull.png");
    EXPECT_TRUE(ReadWholeFile(folder_ / "one.png").starts_with("\x89PNG"));
}

}  // namespace
}  // namespace quelm::testing

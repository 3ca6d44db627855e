/*
 * Tests the repack action through a ScriptedUi. The action reads a manifest, rebuilds the entry
 * files whose switch asks for it from their TGA pictures, lays the entries out in the grid's
 * directory and writes an archive. The ScriptedUi's queued Open and Save answers stand in for the
 * dialogs, and it records messages, progress calls and questions. The Repacking fixture makes a
 * work folder of entry files and pictures beside a file outside it, and Prepare restores all of
 * it, so one test can repack many times. Tests compare entry files, archive bytes, the directory's
 * Name column, messages and the outcome with what each manifest should produce.
 */
#include "actions/repack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/archive_fixtures.h"
#include "actions/failures.h"
#include "support/image_fixtures.h"
#include "support/scripted_ui.h"
#include "support/test_support.h"
#include "images/manifest.h"
#include "actions/unpack.h"
#include "platform/paths.h"

namespace quelm::testing {
namespace {

namespace fs = std::filesystem;

// The Name column as the grid shows it.
std::vector<std::string> Names(const Directory& directory) {
    std::vector<std::string> names;
    // row[0] is the Name column; one string per row, in grid order.
    for (const Row& row : Rows(directory)) names.push_back(row[0]);
    return names;
}
// The directory as Prepare leaves it, one row named marker, which stays whenever the repack lays
// nothing out.
const std::vector<std::string> kMarked{"marker"};

const std::string kHullPixels = "\x11\x11\x22\x22";
const std::string kTurretPixels = "\x33\x33";
const std::string kOldHull = "old hull";
const std::string kOldTurret = "old turret";
// The blocks a rebuild with fields 1, 2, 3, 4 makes from the hull and turret pictures, which are 2
// by 1 and 1 by 1.
const std::string kNewHull = ImageBlock({1, 2, 3, 4}, 2, 1, kHullPixels);
const std::string kNewTurret = ImageBlock({1, 2, 3, 4}, 1, 1, kTurretPixels);

// The manifest's folder holds hull and turret with their pictures, a sprite
// and an entry "my"; beside it lie "outside" and its picture.
class Repacking : public ::testing::Test {
protected:
    // Prepare is a method of its own so a test can reset everything between repacks.
    Repacking() { Prepare(); }

    void Prepare() {
        // Removes whatever an earlier repack in the same test rebuilt or wrote.
        RemoveAll(work_);
        fs::create_directories(work_);
        WriteWholeFile(work_ + "hull", kOldHull);
        WriteWholeFile(work_ + "hull.tga", TgaPicture(2, 1, kHullPixels));
        WriteWholeFile(work_ + "turret", kOldTurret);
        WriteWholeFile(work_ + "turret.tga", TgaPicture(1, 1, kTurretPixels));
        WriteWholeFile(work_ + "track_spr", "sprite");
        WriteWholeFile(work_ + "my", "my");
        WriteWholeFile(folder_ / "outside", "outside");
        WriteWholeFile(folder_ / "outside.tga", TgaPicture(1, 1, kTurretPixels));
        RemoveAll(archive_);
        // Resetting ui_ clears queued answers and recorded calls, and state_ starts again with
        // only the marker row.
        ui_ = ScriptedUi{};
        state_ = Workspace{};
        state_.directory.Replace({{"marker", 0, 0}});
    }
    // The repack button; the Open dialog answers the manifest, the Save dialog archive_.
    void ClickRepack() {
        ui_.openAnswers.push_back(manifest_);
        ui_.saveAnswers.push_back(archive_);
        outcome_ = RunAction(ui_, [&] { return actions::RepackFromManifest(state_, ui_); });
    }
    void Repack(const std::string& manifest) {
        WriteWholeFile(manifest_, manifest);
        ClickRepack();
    }
    std::string Work(const std::string& name) const { return ReadWholeFile(work_ + name); }

    TempFolder folder_;
    CurrentFolderKeeper keptFolder_;
    // Ends in a slash so names can be appended with +, and is built from folder_, which is
    // declared first.
    std::string work_ = folder_ / "work/";
    std::string manifest_ = work_ + "Tanks.txt";
    std::string archive_ = folder_ / "New.azp";
    Workspace state_;
    ScriptedUi ui_;
    actions::Outcome outcome_;
};

TEST_F(Repacking, RebuildsMarkedEntriesAndWritesTheArchive) {
    // A stale name in the Open dialog, so the checks below can see that the question starts with
    // an empty name and that the dialog ends up holding the manifest's path.
    state_.openDialog.fileName = "stale.azp";
    // hull is rebuilt with fields 5 to 8, track_spr is a sprite line that needs only its name, and
    // turret's switch 0 keeps its file as it is.
    Repack(kManifestHeaderLine + "hull,5,6,7,8,1\r\ntrack_spr\r\nturret,x,x,x,x,0\r\n");

    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_TRUE(ui_.errorReports.empty());
    const std::string hull = ImageBlock({5, 6, 7, 8}, 2, 1, kHullPixels);
    EXPECT_EQ(Work("hull"), hull);
    EXPECT_EQ(Work("turret"), kOldTurret);
    // Each entry starts where the one before ends: hull at 796 with 488 bytes puts track_spr at
    // 1284, and 1284 plus the 6 bytes of "sprite" puts turret at 1290. turret's 10 bytes are "old
    // turret", so the archive is 1300 bytes, reported as 1 KB.
    EXPECT_EQ(ReadWholeFile(archive_),
              DirectoryBytes(3, {{"hull", 796, 488}, {"track_spr", 1284, 6}, {"turret", 1290, 10}}) + hull +
                  "sprite" + kOldTurret);
    EXPECT_EQ(Names(state_.directory), (std::vector<std::string>{"hull", "track_spr", "turret"}));
    EXPECT_EQ(state_.archivePath, archive_);
    EXPECT_TRUE(outcome_.Succeeded());
    EXPECT_EQ(outcome_.made, "Wrote New.azp: 3 entries, 1 KB");
    EXPECT_TRUE(outcome_.notes.empty());
    EXPECT_TRUE(fs::equivalent(fs::current_path(), keptFolder_.Kept())) << "the current folder stays";

    // The maximum is the manifest's four lines, header included, plus two.
    EXPECT_EQ(ui_.progress.calls, (std::vector<std::string>{"create", "show Repacking Images", "max 6", "step", "step",
                                                            "step", "step", "step", "remove"}));
    ASSERT_EQ(ui_.openQuestions.size(), 1u);
    EXPECT_EQ(ui_.openQuestions[0].fileName, "");
    EXPECT_EQ(ui_.openQuestions[0].defaultExtension, "*.txt");
    EXPECT_EQ(ui_.openQuestions[0].filter, "*.txt|*.txt");
    EXPECT_EQ(state_.openDialog.fileName, manifest_);
    ASSERT_EQ(ui_.saveQuestions.size(), 1u);
    EXPECT_EQ(ui_.saveQuestions[0].defaultExtension, "*.azp");
}

TEST_F(Repacking, AFailureNamesItsLineAndPictureAndEveryLineThatWouldStopIt) {
    fs::remove(work_ + "turret.tga");  // and my.tga was never there
    Repack(kManifestHeaderLine + "hull,1,2,3,4,1\r\nturret,1,2,3,4,1\r\nmy,1,2,3,4,1\r\n");

    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_TRUE(ui_.messages[0].starts_with("Error Building Azp file. " + manifest_ +
                                            ": line 3 (turret): Cannot open file " + work_ + "turret.tga"))
        << ui_.messages[0];
    // causes[0] lists every line whose picture would stop the repack, not only the first.
    const std::string& stopping = ui_.causes[0];
    EXPECT_TRUE(stopping.starts_with("LINE 3 (turret): ")) << stopping;
    EXPECT_NE(stopping.find("\nLINE 4 (my): "), std::string::npos) << stopping;
    EXPECT_EQ(outcome_.ending, actions::Ending::Failed);
    EXPECT_FALSE(fs::exists(archive_));
}

TEST_F(Repacking, StoppedByTheUserItLaysOutAndWritesNothing) {
    // The progress dialog reports a cancel right after its first step, so hull's line is done and
    // turret's is not.
    ui_.progress.cancelAfterFirstStep = true;
    Repack(kManifestHeaderLine + "hull,1,2,3,4,1\r\nturret,1,2,3,4,1\r\n");

    EXPECT_EQ(outcome_.ending, actions::Ending::Stopped);
    EXPECT_EQ(outcome_.made, "Stopped after 1 of 2 lines: no archive was written");
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_TRUE(ui_.saveQuestions.empty());
    EXPECT_EQ(Names(state_.directory), std::vector<std::string>{"marker"});
    EXPECT_FALSE(fs::exists(archive_));
    EXPECT_EQ(Work("turret"), kOldTurret) << "no line after the stop is rebuilt";
    // max 5 is the manifest's three lines plus two; one step, then the dialog is removed.
    EXPECT_EQ(ui_.progress.calls,
              (std::vector<std::string>{"create", "show Repacking Images", "max 5", "step", "remove"}));
}

TEST_F(Repacking, ThePicturesNotesReachTheOutcomeInManifestOrder) {
    // 24-bit pictures over entry files that hold no block: every bit set.
    for (const char* name : {"turret", "hull"}) {
        WriteWholeFile(work_ + name + ".tga",
                       std::string("\0\0\x02", 3) + std::string(9, '\0') + Uint16Bytes(1) + Uint16Bytes(1) +
                           std::string("\x18\0\0\0\0", 5));
    }
    Repack(kManifestHeaderLine + "turret,1,2,3,4,1\r\nhull,1,2,3,4,1\r\n");

    const std::string setBits = " has no attribute bits of its own (no alpha channel, or the same alpha everywhere) "
                                "and replaces no block of its size: every pixel's attribute bit is set, the whole "
                                "picture is tank.";
    EXPECT_EQ(outcome_.notes, (std::vector<std::string>{"turret.tga" + setBits, "hull.tga" + setBits}));
    EXPECT_TRUE(outcome_.Succeeded()) << "notes are no failures";
    // The hull block takes the new picture's 1 by 1 size, not the 2 by 1 of the picture Prepare
    // wrote.
    EXPECT_EQ(Work("hull"), ImageBlock({1, 2, 3, 4}, 1, 1, std::string("\0\x80", 2)));
}

// The archive is written from the bytes that the repack rebuilt where it can:
// those of a name on two lines come from its file as the later line left it,
// and an entry file changed behind the repack's back after its line does not
// reach the archive.
TEST_F(Repacking, TheArchiveHoldsEachEntryAsTheRepackLeftItsFile) {
    // Both hull slots hold the later line's block, fields 5 to 8, though the first line asked for
    // 1 to 4.
    const std::string laterHull = ImageBlock({5, 6, 7, 8}, 2, 1, kHullPixels);
    Repack(kManifestHeaderLine + "hull,1,2,3,4,1\r\nturret,1,2,3,4,1\r\nhull,5,6,7,8,1\r\n");
    EXPECT_TRUE(outcome_.Succeeded());
    // turret starts at 796 + 488 = 1284, and the second hull at 1284 + 486 = 1770.
    EXPECT_EQ(ReadWholeFile(archive_),
              DirectoryBytes(3, {{"hull", 796, 488}, {"turret", 1284, 486}, {"hull", 1770, 488}}) + laterHull +
                  kNewTurret + laterHull);

    Prepare();
    // Runs while the Save dialog is open, after every line has been rebuilt and before the archive
    // is written.
    ui_.duringSaveQuestion = [&] { WriteWholeFile(work_ + "turret", "changed meanwhile"); };
    Repack(kManifestHeaderLine + "hull,1,2,3,4,1\r\nturret,1,2,3,4,1\r\n");
    EXPECT_TRUE(outcome_.Succeeded()) << (ui_.messages.empty() ? "" : ui_.messages[0]);
    // turret still holds kNewTurret, the block the repack made, not the text written meanwhile.
    EXPECT_EQ(ReadWholeFile(archive_),
              DirectoryBytes(2, {{"hull", 532, 488}, {"turret", 1020, 486}}) + kNewHull + kNewTurret);
}

// An entry file in a folder below the manifest's is rebuilt there, beside
// those in the manifest's folder itself.
TEST_F(Repacking, AnEntryNamedWithAFolderPartIsRebuiltInThatFolder) {
    fs::create_directories(work_ + "sub");
    // The picture lies in sub, and the entry sub/hull is rebuilt there while hull is rebuilt
    // beside the manifest.
    WriteWholeFile(work_ + "sub/hull.tga", TgaPicture(2, 1, kHullPixels));
    Repack(kManifestHeaderLine + "sub/hull,1,2,3,4,1\r\nhull,1,2,3,4,1\r\n");
    EXPECT_TRUE(outcome_.Succeeded()) << (ui_.messages.empty() ? "" : ui_.messages[0]);
    EXPECT_EQ(Work("sub/hull"), kNewHull);
    EXPECT_EQ(Work("hull"), kNewHull);
    EXPECT_EQ(ReadWholeFile(archive_),
              DirectoryBytes(2, {{"sub/hull", 532, 488}, {"hull", 1020, 488}}) + kNewHull + kNewHull);
}

TEST_F(Repacking, ARelativeManifestPathLeadsFromTheCurrentFolder) {
    WriteWholeFile(manifest_, kManifestHeaderLine + "hull,5,6,7,8,1\r\nturret,1,2,3,4,0\r\n");
    // Moves into folder_ so that the relative answers below lead to work/Tanks.txt and to New.azp
    // in it.
    fs::current_path(folder_.Path());
    ui_.openAnswers.push_back("work/Tanks.txt");
    ui_.saveAnswers.push_back("New.azp");
    // Called directly rather than through RunAction; the outcome is checked the same way.
    outcome_ = actions::RepackFromManifest(state_, ui_);

    EXPECT_TRUE(outcome_.Succeeded());
    EXPECT_TRUE(ui_.messages.empty());
    const std::string hull = ImageBlock({5, 6, 7, 8}, 2, 1, kHullPixels);
    EXPECT_EQ(ReadWholeFile(archive_),
              DirectoryBytes(2, {{"hull", 532, 488}, {"turret", 1020, 10}}) + hull + kOldTurret);
    EXPECT_TRUE(fs::equivalent(fs::current_path(), folder_.Path())) << "the current folder stays";
}

TEST_F(Repacking, CancellingTheDialogDoesNothing) {
    // nullopt is the Open dialog cancelled.
    ui_.openAnswers.push_back(std::nullopt);
    EXPECT_EQ(actions::RepackFromManifest(state_, ui_).ending, actions::Ending::Cancelled);
    EXPECT_EQ(ui_.openQuestions.size(), 1u);
    EXPECT_TRUE(ui_.progress.calls.empty());
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_TRUE(ui_.saveQuestions.empty());
    EXPECT_EQ(Names(state_.directory), kMarked);
}

// From 128 bytes on the size test passes; a manifest of its header alone
// still lists no entries, which the repack refuses rather than write an
// archive of none.
TEST_F(Repacking, AManifestOfFewerThan128BytesHoldsNoImageData) {
    struct Case {
        std::size_t length;
        std::string bytes;
        bool passes;
        int lines;
    };
    const std::string header(images::kManifestHeader);
    // 127 bytes are 125 characters of the header and CRLF, one short of the 128 the size test
    // needs; 128 bytes pass it but still list no entry.
    const Case cases[] = {
        {0, "", false, 0},
        {127, header.substr(0, 125) + "\r\n", false, 1},
        {128, header.substr(0, 126) + "\r\n", true, 1},
        {146, kManifestHeaderLine, true, 1},
    };
    for (const Case& c : cases) {
        Prepare();
        ASSERT_EQ(c.bytes.size(), c.length);
        Repack(c.bytes);
        // The progress maximum is the line count plus two: 3 for the header alone and 2 for an
        // empty manifest.
        const std::string max = "max " + std::to_string(c.lines + 2);
        // Under 128 bytes the short message stands alone; from 128 bytes the failure names the
        // manifest and why it fails.
        EXPECT_EQ(ui_.messages,
                  std::vector<std::string>{c.passes ? "Error Building Azp file. " + manifest_ +
                                                          ": The manifest lists no entries: it holds no line after "
                                                          "its header"
                                                    : "No image data found in text file."})
            << c.length;
        EXPECT_EQ(Names(state_.directory), kMarked) << c.length;
        EXPECT_TRUE(ui_.saveQuestions.empty()) << c.length;
        EXPECT_EQ(ui_.progress.calls, (std::vector<std::string>{"create", "show Repacking Images", max, "remove"}))
            << c.length;
        EXPECT_EQ(Work("hull"), kOldHull) << c.length;
    }
}

TEST_F(Repacking, EachLineIsReadByTheManifestRules) {
    const std::string failed = "Error Building Azp file. " + manifest_;
    // notWritten is the second message in the rows where the layout was made and the Save dialog
    // answered but no archive appeared.
    const std::string notWritten = "Error building Azp " + manifest_;
    using NameList = std::optional<std::vector<std::string>>;
    struct Case {
        const char* what;
        std::string manifest;
        std::function<void()> spoil;  // after the manifest is written
        std::vector<std::string> messages;
        NameList names;  // the new directory's names; none when no layout follows
        std::string hull;
        // turret's file stays as Prepare wrote it unless a row says otherwise.
        std::string turret = kOldTurret;
    };
    // Each row gives what it shows, the manifest, an optional spoiling step, the messages
    // expected, the directory's names or nullopt, and the hull and turret files afterwards.
    const Case cases[] = {
        {"a sprite line needs only its name", kManifestHeaderLine + "track_spr\r\n", {}, {}, NameList{{"track_spr"}},
         kOldHull},
        {"SPR in capitals is an image entry's", kManifestHeaderLine + "hull,1,2,3,4,1\r\nHULL_SPR\r\n", {}, {failed},
         std::nullopt, kNewHull},
        {"switch 0 keeps the entry file whatever fields 1 to 4 hold", kManifestHeaderLine + "hull,x,,$,-,0\r\n", {},
         {}, NameList{{"hull"}}, kOldHull},
        {"a bad number stops before the picture is read", kManifestHeaderLine + "hull,1,2,3x,4,1\r\n", {}, {failed},
         std::nullopt, kOldHull},
        {"a rebuilt line of five fields", kManifestHeaderLine + "hull,1,2,3,4\r\n", {}, {failed}, std::nullopt,
         kOldHull},
        {"a name with a blank is cut at the blank", kManifestHeaderLine + "my hull,1,2,3,0\r\n", {}, {},
         NameList{{"my"}}, kOldHull},
        {"numbers in every form the rules accept", kManifestHeaderLine + "hull,$10,+7,-1,$FFFFFFFF,1\r\n", {}, {},
         NameList{{"hull"}}, ImageBlock({16, 7, -1, -1}, 2, 1, kHullPixels)},
        {"an entry listed twice stands twice", kManifestHeaderLine + "hull,1,2,3,4,1\r\nhull,1,2,3,4,2\r\n", {}, {},
         NameList{{"hull", "hull"}}, kNewHull},
        {"a trailing empty line fails after the lines before it", kManifestHeaderLine + "hull,1,2,3,4,1\r\n\r\n", {},
         {failed}, std::nullopt, kNewHull},
        {"a line of blanks fails", kManifestHeaderLine + "hull,1,2,3,4,1\r\n \t \r\ntrack_spr\r\n", {}, {failed},
         std::nullopt, kNewHull},
        {"a missing picture; the lines before stay rebuilt",
         kManifestHeaderLine + "hull,1,2,3,4,1\r\nturret,1,2,3,4,1\r\n", [&] { fs::remove(work_ + "turret.tga"); },
         {failed}, std::nullopt, kNewHull},
        {"a read-only picture", kManifestHeaderLine + "hull,1,2,3,4,1\r\nturret,1,2,3,4,1\r\n",
         [&] { MakeReadOnly(work_ + "turret.tga"); }, {failed}, std::nullopt, kNewHull},
        {"a picture that is not a TGA", kManifestHeaderLine + "hull,1,2,3,4,1\r\nturret,1,2,3,4,1\r\n",
         [&] { WriteWholeFile(work_ + "turret.tga", "\x89PNG\r\n\x1a\n" + std::string(100, 'x')); }, {failed},
         std::nullopt, kNewHull},
        {"both pictures", kManifestHeaderLine + "hull,1,2,3,4,1\r\nturret,1,2,3,4,1\r\n", {}, {},
         NameList{{"hull", "turret"}}, kNewHull, kNewTurret},
        {"a kept line whose entry file is missing", kManifestHeaderLine + "hull,1,2,3,4,1\r\ngone_spr\r\n", {},
         {"Error Calculating nnt size with gone_spr", notWritten}, NameList{{"hull", ""}}, kNewHull},
        {"the first line is dropped whatever it holds",
         "hull,1,2,3,4,1" + std::string(120, ' ') + "\r\ntrack_spr\r\n", {}, {}, NameList{{"track_spr"}}, kOldHull},
        {"lines ended by LF alone are one line, the header: no entries",
         std::string(images::kManifestHeader) + "\nhull,1,2,3,4,1\ntrack_spr\n", {}, {failed}, std::nullopt,
         kOldHull},
        {"only the header: no entries", kManifestHeaderLine, {}, {failed}, std::nullopt, kOldHull},
        {"a header and a line longer than the window that the manifest is read in",
         std::string(images::kManifestHeader) + std::string(200'000, ' ') + "\r\nhull,1,2,3,4,1," +
             std::string(300'000, ' ') + "ignored\r\ntrack_spr\r\n",
         {}, {}, NameList{{"hull", "track_spr"}}, kNewHull},
        {"an entry that the unpack could not write",
         kManifestHeaderLine + "hull,1,2,3,4,1\r\nturret,0,0,0,0,failed\r\n", {}, {failed}, std::nullopt,
         kNewHull},
        {"a manifest that does not exist", kManifestHeaderLine, [&] { fs::remove(manifest_); }, {failed},
         std::nullopt, kOldHull},
        {"a rebuilt name that leaves the folder",
         kManifestHeaderLine + "hull,1,2,3,4,1\r\n../outside,1,2,3,4,1\r\n", {}, {failed}, std::nullopt, kNewHull},
        {"a kept name that leaves the folder", kManifestHeaderLine + "track_spr\r\n../outside,1,2,3,4,0\r\n", {},
         {"Error Calculating nnt size with ../outside", notWritten}, NameList{{"track_spr", ""}}, kOldHull},
    };
    for (const Case& c : cases) {
        Prepare();
        WriteWholeFile(manifest_, c.manifest);
        // The spoiling step runs after the manifest is written, so a row can remove the manifest
        // itself.
        if (c.spoil) c.spoil();
        ClickRepack();

        // The repack's failure says behind the path what failed; the table
        // names the failure alone.
        std::vector<std::string> messages = ui_.messages;
        for (std::string& message : messages)
            if (message.starts_with(failed + ": ")) message = failed;
        EXPECT_EQ(messages, c.messages) << c.what;
        EXPECT_EQ(outcome_.Succeeded(), c.messages.empty()) << c.what;
        EXPECT_TRUE(ui_.errorReports.empty()) << c.what;
        const auto& calls = ui_.progress.calls;
        // Every progress dialog created is removed again, whichever way the repack ends.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "create"), std::count(calls.begin(), calls.end(), "remove"))
            << c.what;
        // Where a layout follows, the directory shows the new names and the archive was asked for;
        // otherwise the marker row stays and no Save question was asked.
        if (c.names) {
            EXPECT_EQ(Names(state_.directory), *c.names) << c.what;
            EXPECT_EQ(ui_.saveQuestions.size(), 1u) << c.what;
        } else {
            EXPECT_EQ(Names(state_.directory), kMarked) << c.what;
            EXPECT_TRUE(ui_.saveQuestions.empty()) << c.what;
        }
        // The archive exists only when no message was shown, even in rows that laid out a
        // directory and asked where to save.
        EXPECT_EQ(fs::exists(archive_), c.messages.empty()) << c.what;
        EXPECT_EQ(Work("hull"), c.hull) << c.what;
        EXPECT_EQ(Work("turret"), c.turret) << c.what;
        // No row, including those naming ../outside, may change the file beside the work folder.
        EXPECT_EQ(ReadWholeFile(folder_ / "outside"), "outside") << c.what;
    }
}

TEST_F(Repacking, UnpackEditRepackChangesOnlyTheEditedEntry) {
    // A 2 by 2 and a 1 by 2 block, each with its own fields; the turret's are negative.
    const std::string hull = ImageBlock({10, 20, 30, 40}, 2, 2, std::string("\x01\0\x02\0\x03\0\x04\0", 8));
    const std::string turret = ImageBlock({-1, -2, -3, -4}, 1, 2, std::string("\x05\0\x06\0", 4));
    const std::string sprite = "the bytes of a track sprite";
    // hull starts at 796 with 492 bytes, so turret starts at 1288, and track_spr at 1288 + 488 =
    // 1776.
    const std::string archive =
        DirectoryBytes(3, {{"hull", 796, 492}, {"turret", 1288, 488}, {"track_spr", 1776, 27}}) + hull + turret +
        sprite;
    const std::string original = folder_ / "Tanks.azp";
    const std::string out = folder_ / "unpacked/";
    fs::create_directories(out);
    WriteWholeFile(original, archive);
    // Answers are used in order: the unpack opens the archive and saves its manifest as
    // out/Tanks.txt, then the repack opens that manifest and saves to archive_.
    ui_.openAnswers = {original, out + "Tanks.txt"};
    ui_.saveAnswers = {out + "Tanks.txt", archive_};
    RunHandler(ui_, [&] { actions::OpenAndUnpack(state_, ui_); });

    // Only turret's picture is edited, with new pixels of the same 1 by 2 size.
    WriteWholeFile(out + "turret.tga", TgaPicture(1, 2, "\x55\x55\x66\x66"));
    RunHandler(ui_, [&] { actions::RepackFromManifest(state_, ui_); });

    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_TRUE(ui_.errorReports.empty());
    const std::string edited = ImageBlock({-1, -2, -3, -4}, 1, 2, "\x55\x55\x66\x66");
    // The edited block is 488 bytes like the old one, so only bytes 1288 to 1775 change and every
    // offset stays.
    EXPECT_EQ(ReadWholeFile(archive_), std::string(archive).replace(1288, 488, edited));
}

}  // namespace
}  // namespace quelm::testing

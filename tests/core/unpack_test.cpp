/*
 * Exercises actions::OpenAndUnpack from end to end. Each case writes an archive into a temporary
 * folder: a four-byte entry count, 264-byte directory records, then data. It queues answers for
 * the open, save and replace dialogs in ScriptedUi, runs the action, and compares the files in
 * out/, the manifest text, the messages, error reports, progress calls and the returned Outcome.
 * The Workspace in state_ carries over between clicks within one case, so a click that lists an
 * archive lets a later cancelled open dialog reuse it, and dialogs start where the last file of
 * their kind was chosen. DateFilesBack and Rewritten bracket a second unpack to show which files
 * it wrote.
 */
#include "actions/unpack.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "support/archive_fixtures.h"
#include "actions/failures.h"
#include "actions/user_interface.h"
#include "core/shown_name.h"
#include "support/image_fixtures.h"
#include "support/scripted_ui.h"
#include "support/test_support.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace quelm::testing {
namespace {

namespace fs = std::filesystem;

// Reports whether the path can be opened in exclusive read mode, which shows that the action left
// no handle on the archive or manifest. Only a FileError counts as false; any other exception
// propagates out of the check.
bool CanOpenExclusively(const std::string& path) {
    try {
        platform::File(path, platform::OpenMode::ReadExclusive);
        return true;
    } catch (const platform::FileError&) {
        return false;
    }
}

// Each case gets a fresh temporary folder with an out/ subfolder and a graphics folder under it.
// keptFolder_ lets a case check that the current folder was restored.
class Unpack : public ::testing::Test {
protected:
    Unpack() {
        // The action does not create a missing folder (see
        // AFolderThatDoesNotExistIsNamedInTheMessage), so out/ is made here for every case that
        // saves into it.
        fs::create_directories(out_);
        // The first open and save questions start here; later ones start where a file of their
        // kind was last chosen.
        state_.graphicsFolder = folder_ / "graphics/";
    }

    // The open button on the archive; the Save dialog answers with the given
    // path. The box of a damaged archive's findings, which comes first, is
    // set apart from the unpack's own messages.
    void ClickOpen(std::optional<std::string> saveAnswer) {
        // The open dialog is always answered with archive_, so a case that needs a cancelled open
        // dialog queues its answers itself rather than calling this.
        ui_.openAnswers.push_back(archive_);
        ui_.saveAnswers.push_back(std::move(saveAnswer));
        // outcome_ is replaced on every click, so a case that clicks twice checks only the latest
        // outcome.
        outcome_ = RunAction(ui_, [&] { return actions::OpenAndUnpack(state_, ui_); });
        // Cleared first, so a click on an undamaged archive does not keep the finding of an
        // earlier click.
        damage_.clear();
        // Only the front message is looked at, because the damage finding is shown before the save
        // question. Moving it into damage_ lets cases compare ui_.messages with the unpack's own
        // messages alone.
        if (!ui_.messages.empty() && ui_.messages.front().starts_with("Tanks.azp is damaged: ")) {
            damage_ = ui_.messages.front();
            ui_.messages.erase(ui_.messages.begin());
        }
    }
    void OpenAndUnpack(const std::string& bytes, std::optional<std::string> saveAnswer) {
        // Every case writes to the same Tanks.azp path, so the manifest the action names after it
        // is always Tanks.txt.
        WriteWholeFile(archive_, bytes);
        ClickOpen(std::move(saveAnswer));
    }
    // The default answer already names Tanks.txt; the first case answers with another name to show
    // that the typed name is not the one written.
    void OpenAndUnpack(const std::string& bytes) { OpenAndUnpack(bytes, out_ + "Tanks.txt"); }
    std::string Manifest() const { return ReadWholeFile(out_ + "Tanks.txt"); }
    std::string Out(const std::string& name) const { return ReadWholeFile(out_ + name); }
    // Dates every file in the folder a day back, so that Rewritten() tells
    // which files a later unpack wrote.
    void DateFilesBack() const {
        // FilesIn also lists subfolders (see the "a" folder in AFailedSave...), so their times are
        // set back too.
        for (const std::string& name : FilesIn(out_)) fs::last_write_time(out_ + name, kLongAgo);
    }
    // A name counts as rewritten when its time is no longer kLongAgo. A file created after
    // DateFilesBack also counts, since its time is new.
    std::set<std::string> Rewritten() const {
        std::set<std::string> rewritten;
        for (const std::string& name : FilesIn(out_))
            if (fs::last_write_time(out_ + name) != kLongAgo) rewritten.insert(name);
        return rewritten;
    }

    TempFolder folder_;
    CurrentFolderKeeper keptFolder_;
    std::string archive_ = folder_ / "Tanks.azp";
    std::string out_ = folder_ / "out/";
    // Persists across clicks in one case; cases that reset only ui_ between clicks rely on that.
    Workspace state_;
    ScriptedUi ui_;
    actions::Outcome outcome_;
    // The damage finding stripped by the last ClickOpen, or empty when the first message was
    // something else.
    std::string damage_;
    // In whole seconds, which is all that the standard library sets on Windows.
    const fs::file_time_type kLongAgo =
        std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now() - std::chrono::hours(24));
};

// Three directory records put the data at 4 + 3 × 264 = 796. hull lies at 796 for 488 bytes,
// track_spr at 796 + 488 = 1284 for 24 bytes, and HULL_SPR at 1284 + 24 = 1308.
TEST_F(Unpack, WritesEntryFilesPicturesAndTheManifestNamedAfterTheArchive) {
    const std::string hull = ImageBlock({12, -3, 40, 0}, 2, 1, "\x01\x80\x02\x80");
    // Six words; the manifest takes words three to six (9, -9, 11, 12), which start at offset + 8.
    const std::string sprite =
        Int32Bytes(7) + Int32Bytes(8) + Int32Bytes(9) + Int32Bytes(-9) + Int32Bytes(11) + Int32Bytes(12);
    // The extremes of int32 show that the manifest prints the full signed range without wrapping.
    const std::string capitals =
        ImageBlock({std::numeric_limits<std::int32_t>::min(), -1, 0, std::numeric_limits<std::int32_t>::max()}, 1,
                   1, "\x34\x12");
    OpenAndUnpack(DirectoryBytes(3, {{"hull", 796, 488}, {"track_spr", 1284, 24}, {"HULL_SPR", 1308, 486}}) + hull +
                      sprite + capitals,
                  out_ + "Chosen name.txt");

    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_TRUE(ui_.errorReports.empty());
    // track_spr gets no picture while HULL_SPR, in capitals, does.
    EXPECT_EQ(FilesIn(out_),
              (std::set<std::string>{"Tanks.txt", "hull", "hull.tga", "track_spr", "HULL_SPR", "HULL_SPR.tga"}));
    EXPECT_EQ(Out("hull"), hull);
    EXPECT_EQ(Out("hull.tga"), TgaPicture(2, 1, "\x01\x80\x02\x80"));
    EXPECT_EQ(Out("track_spr"), sprite);
    EXPECT_EQ(Out("HULL_SPR"), capitals);
    EXPECT_EQ(Out("HULL_SPR.tga"), TgaPicture(1, 1, "\x34\x12"));
    EXPECT_EQ(Manifest(), kManifestHeaderLine + "hull,12,-3,40,0,1\r\n"
                                                "track_spr,9,-9,11,12,1\r\n"
                                                "HULL_SPR,-2147483648,-1,0,2147483647,1\r\n");

    // The maximum is one more than the entry count: three entries give max 4, with one step per
    // entry.
    EXPECT_EQ(ui_.progress.calls, (std::vector<std::string>{"create", "show Unpacking Azp", "max 4", "step", "step",
                                                            "step", "remove"}));
    ASSERT_EQ(ui_.saveQuestions.size(), 1u);
    const DialogSettings& asked = ui_.saveQuestions[0];
    EXPECT_EQ(asked.initialFolder, folder_ / "graphics/") << "the first time";
    EXPECT_EQ(asked.title, "Unpack Tanks.azp into...");
    EXPECT_EQ(asked.note, "The manifest will be Tanks.txt, beside the entry files and their pictures.");
    EXPECT_EQ(state_.lastManifestFolder, out_);
    EXPECT_EQ(asked.fileName, "Tanks.txt");
    EXPECT_EQ(asked.defaultExtension, "*.txt");
    EXPECT_EQ(asked.filter, "*.txt|*.txt");
    EXPECT_FALSE(asked.confirmsReplacing) << "the unpack asks itself about the files that matter";

    EXPECT_TRUE(CanOpenExclusively(archive_)) << "the archive is closed";
    EXPECT_TRUE(CanOpenExclusively(out_ + "Tanks.txt")) << "the manifest is closed";
    EXPECT_TRUE(outcome_.Succeeded());
    EXPECT_EQ(outcome_.made, "Unpacked 3 entries into " + (folder_ / "out") +
                                 "; the manifest is Tanks.txt, not Chosen name.txt")
        << "the name typed is not the one written";
    EXPECT_TRUE(fs::equivalent(fs::current_path(), keptFolder_.Kept())) << "the current folder stays";
}

TEST_F(Unpack, EntriesAreWrittenAsTheDirectorySaysWhereverTheyLie) {
    // Data area from 1324 on: the words 1 to 8; the archive ends at 1356.
    std::string data;
    for (std::int32_t word = 1; word <= 8; ++word) data += Int32Bytes(word);
    // Five records put the data at 4 + 5 × 264 = 1324. zero_spr has size 0, the two dup_spr
    // records write one file, end_spr runs 4 bytes past the end, and far_spr lies wholly past it.
    OpenAndUnpack(DirectoryBytes(5, {{"zero_spr", 1324, 0},
                                     {"dup_spr", 1324, 4},
                                     {"dup_spr", 1328, 8},
                                     {"end_spr", 1344, 16},
                                     {"far_spr", 100000, 3}}) +
                  data);

    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_EQ(FilesIn(out_), (std::set<std::string>{"Tanks.txt", "zero_spr", "dup_spr", "end_spr", "far_spr"}));
    EXPECT_EQ(Out("zero_spr"), "");
    // The second dup_spr starts at 1328, so its 8 bytes are words 2 and 3.
    EXPECT_EQ(Out("dup_spr"), Int32Bytes(2) + Int32Bytes(3)) << "the later entry replaces the earlier";
    // end_spr starts at 1344 and takes words 6 to 8; the 4 bytes from 1356 lie past the end and
    // read as zero. Its manifest values start at 1352, so they are 8 followed by three zeros.
    EXPECT_EQ(Out("end_spr"), Int32Bytes(6) + Int32Bytes(7) + Int32Bytes(8) + Int32Bytes(0));
    EXPECT_EQ(Out("far_spr"), std::string(3, '\0'));
    // The values come from the archive at offset + 8; what it does not hold reads as zero.
    EXPECT_EQ(Manifest(), kManifestHeaderLine + "zero_spr,3,4,5,6,1\r\n"
                                                "dup_spr,3,4,5,6,1\r\n"
                                                "dup_spr,4,5,6,7,1\r\n"
                                                "end_spr,8,0,0,0,1\r\n"
                                                "far_spr,0,0,0,0,1\r\n");
}

TEST_F(Unpack, AFailedSaveIsReportedAndSkippedAndNothingLandsOutsideTheFolder) {
    // The empty subfolder lets "a/../../x2" name a real path that climbs out of out/.
    fs::create_directories(out_ + "a");
    WriteWholeFile(out_ + "ro", "old");
    MakeReadOnly(out_ + "ro");
    const std::string absolute = folder_ / "abs";
    const std::vector<std::string> failing = {"../x1", absolute, "a/../../x2", "negsize", "negoffset", "ro"};
    // Entry 0 first_spr, entries 1 to 6 failing, entry 7 last_spr; data from 2116 on.
    const std::string data = Int32Bytes(1) + Int32Bytes(2) + Int32Bytes(3) + Int32Bytes(4) + Int32Bytes(5);
    // Eight records put the data at 4 + 8 × 264 = 2116. Each failing entry asks for 20 bytes, all
    // five data words.
    std::vector<DirectoryEntry> entries{{"first_spr", 2116, 4}};
    for (const std::string& name : failing) entries.push_back({name, 2116, 20});
    // entries[0] is first_spr, so entries[4] is "negsize" and entries[5] is "negoffset".
    entries[4].size = -1;
    entries[5].offset = -1;
    entries.push_back({"last_spr", 2120, 4});
    OpenAndUnpack(DirectoryBytes(8, entries) + data);

    std::vector<std::string> expected;
    for (const std::string& name : failing) expected.push_back("Error saving image block " + ShownName(name));
    EXPECT_EQ(ui_.messages, expected);
    EXPECT_EQ(outcome_.ending, actions::Ending::Done);
    // Failures come in directory order, one per failing entry, each marked as the failure of one
    // entry rather than of the whole unpack.
    ASSERT_EQ(outcome_.failures.size(), failing.size());
    for (std::size_t i = 0; i < failing.size(); ++i) {
        EXPECT_EQ(outcome_.failures[i].subject, failing[i]);
        EXPECT_EQ(outcome_.failures[i].message, expected[i]);
        EXPECT_FALSE(outcome_.failures[i].cause.empty()) << failing[i];
        EXPECT_TRUE(outcome_.failures[i].ofOneEntry) << failing[i];
    }
    // Only first_spr and last_spr count as unpacked; the failures are reported without ending the
    // action.
    EXPECT_EQ(outcome_.made, "Unpacked 2 of 8 entries into " + (folder_ / "out"));
    EXPECT_TRUE(ui_.errorReports.empty());
    // first_spr at 2116 has its values from 2124: words 3, 4 and 5, then zero from 2136, the end.
    // last_spr at 2120 gives 4, 5, 0, 0.
    std::string lines = "first_spr,3,4,5,0,1\r\n";
    for (const std::string& name : failing) lines += name + ",0,0,0,0,failed\r\n";
    EXPECT_EQ(Manifest(), kManifestHeaderLine + lines + "last_spr,4,5,0,0,1\r\n") << "a failed entry's line is refused";
    // Nothing escaped out/: the temporary folder still holds only the archive and out.
    EXPECT_EQ(FilesIn(folder_.Path()), (std::set<std::string>{"Tanks.azp", "out"}));
    EXPECT_EQ(FilesIn(out_), (std::set<std::string>{"Tanks.txt", "a", "ro", "first_spr", "last_spr"}));
    EXPECT_TRUE(FilesIn(out_ + "a").empty());
    // The read-only file keeps its old content; its entry failed instead.
    EXPECT_EQ(Out("ro"), "old");
}

TEST_F(Unpack, AShortWriteFailsThatEntrysSave) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no file size limit to stand in for a full disk";
#else
    // Two records put the data at 532 (4 + 2 × 264). Both entries start there; big_spr takes all
    // 4000 bytes.
    WriteWholeFile(archive_, DirectoryBytes(2, {{"big_spr", 532, 4000}, {"small_spr", 532, 24}}) +
                                 std::string(4000, 'b'));
    {
        // Scoped so that the limit is lifted before the checks read the files back. big_spr's 4000
        // bytes exceed the 1000-byte limit, while small_spr's 24 bytes fit.
        FileSizeLimit fullDisk(1000);
        ClickOpen(out_ + "Tanks.txt");
    }
    EXPECT_EQ(ui_.messages, std::vector<std::string>{"Error saving image block big_spr"});
    // small_spr's values start at 540, where every byte is 'b', so all four values are the same
    // integer.
    EXPECT_EQ(Manifest(), kManifestHeaderLine + "big_spr,0,0,0,0,failed\r\n"
                                                "small_spr,1650614882,1650614882,1650614882,1650614882,1\r\n");
#endif
}

TEST_F(Unpack, AManifestThatCannotBeCreatedStopsWithOneMessageThatSaysWhy) {
    const std::string manifest = out_ + "Tanks.txt";
    struct Case {
        const char* what;
        std::function<std::optional<platform::File>()> prepare;
        std::string message;
    };
    const Case cases[] = {
        {"read-only",
         [&] {
             MakeReadOnly(manifest);
             return std::optional<platform::File>();
         },
         "Cannot write " + manifest + ": The file is read-only"},
        {"held by another program",
         [&] { return std::optional<platform::File>(std::in_place, manifest, platform::OpenMode::ReadShared); },
         "File " + manifest + " is locked by another application"},
    };
    // Each case starts from a manifest holding "old", so the check at the end shows it was not
    // touched.
    for (const auto& [what, prepare, message] : cases) {
        // Removed before the write because the previous case may have left the manifest read-only.
        RemoveAll(manifest);
        WriteWholeFile(manifest, "old");
        // holder stays alive until the end of the iteration, so the held case keeps the file open
        // through the whole unpack.
        std::optional<platform::File> holder = prepare();
        // A fresh ScriptedUi, so the messages and progress calls checked belong to this case only.
        ui_ = ScriptedUi{};
        OpenAndUnpack(DirectoryBytes(2, {{"hull", 532, 4}, {"turret", 532, 4}}) + "data");

        EXPECT_EQ(ui_.messages, std::vector<std::string>{message}) << what;
        EXPECT_EQ(outcome_.ending, actions::Ending::Failed) << what;
        EXPECT_TRUE(ui_.errorReports.empty()) << what;
        EXPECT_EQ(FilesIn(out_), std::set<std::string>{"Tanks.txt"}) << what;
        EXPECT_EQ(Out("Tanks.txt"), "old") << what;
        // No step follows "max 3": the manifest fails before any entry is written, which is also
        // why out/ holds nothing new.
        EXPECT_EQ(ui_.progress.calls, (std::vector<std::string>{"create", "show Unpacking Azp", "max 3", "remove"}))
            << what;
        EXPECT_TRUE(CanOpenExclusively(archive_)) << what << ": the archive can be opened again";
    }
}

// Its manifest tells the repack that the entry in hand keeps its new entry
// file and that the entries after it were not unpacked.
TEST_F(Unpack, APictureThatCannotBeCreatedEndsTheUnpackInTheGeneralErrorReport) {
    WriteWholeFile(out_ + "Tanks.txt", "an earlier manifest, edited");
    WriteWholeFile(out_ + "second.tga", "old");
    MakeReadOnly(out_ + "second.tga");
    const std::string block = ImageBlock({1, 2, 3, 4}, 1, 1, "\x01\x02");
    // Three records put the data at 796, and all three entries point at the same 486-byte block.
    OpenAndUnpack(DirectoryBytes(3, {{"first", 796, 486}, {"second", 796, 486}, {"third", 796, 486}}) + block);

    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_EQ(ui_.errorReports,
              std::vector<std::string>{"Cannot create file " + out_ + "second.tga: The file is read-only."});
    // first is complete; second has switch 0 because its entry file was written but its picture
    // was not; third is failed because the unpack ended before it.
    EXPECT_EQ(Manifest(), kManifestHeaderLine + "first,1,2,3,4,1\r\nsecond,1,2,3,4,0\r\nthird,0,0,0,0,failed\r\n");
    EXPECT_EQ(outcome_.notes, std::vector<std::string>{"second.tga was not written: its manifest line has the switch "
                                                       "0, so that the repack keeps the entry file as unpacked"});
    EXPECT_TRUE(CanOpenExclusively(out_ + "Tanks.txt")) << "the manifest is closed";
    EXPECT_TRUE(CanOpenExclusively(archive_)) << "the archive is closed";
    EXPECT_EQ(FilesIn(out_), (std::set<std::string>{"Tanks.txt", "first", "first.tga", "second", "second.tga"}));
    EXPECT_EQ(Out("second.tga"), "old");
    EXPECT_EQ(ui_.progress.calls,
              (std::vector<std::string>{"create", "show Unpacking Azp", "max 4", "step", "remove"}));
}

TEST_F(Unpack, AFolderThatDoesNotExistIsNamedInTheMessage) {
    // The folder gone/ is never created.
    OpenAndUnpack(DirectoryBytes(2, {{"hull", 532, 4}, {"turret", 532, 4}}) + "data", folder_ / "gone/Tanks.txt");

    EXPECT_EQ(ui_.messages, std::vector<std::string>{"Cannot write " + (folder_ / "gone/Tanks.txt") +
                                                     ": the folder " + (folder_ / "gone") + " does not exist"});
    EXPECT_EQ(outcome_.ending, actions::Ending::Failed);
}

TEST_F(Unpack, StoppedByTheUserItEndsAfterTheEntryInHandAndKeepsTheEarlierManifest) {
    WriteWholeFile(out_ + "Tanks.txt", "an earlier manifest");
    // The entry in hand, a_spr, is written before the stop takes effect; b_spr is never reached.
    ui_.progress.cancelAfterFirstStep = true;
    // Two records put the data at 532; a_spr takes "ab" and b_spr at 534 takes "cd".
    OpenAndUnpack(DirectoryBytes(2, {{"a_spr", 532, 2}, {"b_spr", 534, 2}}) + "abcd");

    // A stopped unpack does not write the manifest, so the earlier one survives.
    EXPECT_EQ(Manifest(), "an earlier manifest");
    EXPECT_EQ(outcome_.ending, actions::Ending::Stopped);
    EXPECT_EQ(outcome_.made, "Stopped after 1 of 2 entries: the manifest Tanks.txt was not written");
    EXPECT_EQ(FilesIn(out_), (std::set<std::string>{"Tanks.txt", "a_spr"}));
    EXPECT_EQ(ui_.progress.calls,
              (std::vector<std::string>{"create", "show Unpacking Azp", "max 3", "step", "remove"}));
}

TEST_F(Unpack, AnArchiveThatCannotBeOpenedEndsTheUnpackInTheGeneralErrorReport) {
    // The cancelled save leaves Tanks.azp listed without unpacking it, so the next call can reuse
    // it.
    OpenAndUnpack(DirectoryBytes(2, {{"a_spr", 532, 4}, {"b_spr", 532, 4}}) + "data", std::nullopt);
    platform::File holder(archive_, platform::OpenMode::ReadShared);
    ui_.openAnswers.push_back(std::nullopt);  // unpacks the listed archive again
    ui_.saveAnswers.push_back(out_ + "Tanks.txt");
    // Called directly, because ClickOpen would queue archive_ as the open answer instead of the
    // cancel that reuses the listing.
    const actions::Outcome outcome = actions::OpenAndUnpack(state_, ui_);

    EXPECT_EQ(ui_.errorReports,
              std::vector<std::string>{"Cannot open file " + archive_ + ": Another program has the file open."});
    EXPECT_EQ(outcome.ending, actions::Ending::Failed);
    EXPECT_TRUE(ui_.messages.empty());
    // The archive cannot be opened for reading, so the manifest is never created.
    EXPECT_TRUE(FilesIn(out_).empty());
    EXPECT_EQ(ui_.progress.calls, (std::vector<std::string>{"create", "show Unpacking Azp", "max 3", "remove"}));
}

TEST_F(Unpack, ACancelledSaveDialogWritesNothing) {
    OpenAndUnpack(DirectoryBytes(2, {{"hull", 532, 4}, {"turret", 532, 4}}) + "data", std::nullopt);
    EXPECT_EQ(ui_.saveQuestions.size(), 1U);
    EXPECT_EQ(outcome_.ending, actions::Ending::Cancelled);
    // The cancel comes before any progress display is created.
    EXPECT_TRUE(ui_.progress.calls.empty());
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_TRUE(FilesIn(out_).empty());
    // A cancelled save does not record a manifest folder.
    EXPECT_EQ(state_.lastManifestFolder, "");
}

TEST_F(Unpack, AOneEntryArchiveIsUnpackedLikeAnyOther) {
    // One record puts the data at 4 + 264 = 268. The four data bytes end at 272, so every value,
    // which would start at 276, reads as zero.
    OpenAndUnpack(DirectoryBytes(1, {{"hull_spr", 268, 4}}) + "data", out_ + "Tanks.txt");
    EXPECT_TRUE(outcome_.Succeeded());
    EXPECT_EQ(FilesIn(out_), (std::set<std::string>{"Tanks.txt", "hull_spr"}));
    EXPECT_EQ(Manifest(), kManifestHeaderLine + "hull_spr,0,0,0,0,1\r\n");
}

TEST_F(Unpack, EachQuestionStartsWhereAFileOfItsKindWasLastChosen) {
    OpenAndUnpack(DirectoryBytes(1, {{"hull_spr", 268, 4}}) + "data", out_ + "Tanks.txt");
    // The save cancel ends this second click, but the questions asked are still recorded.
    ClickOpen(std::nullopt);
    ASSERT_EQ(ui_.openQuestions.size(), 2U);
    EXPECT_EQ(ui_.openQuestions[0].initialFolder, folder_ / "graphics/") << "the first time";
    EXPECT_EQ(ui_.openQuestions[1].initialFolder, platform::FolderPart(archive_)) << "the archive's folder";
    ASSERT_EQ(ui_.saveQuestions.size(), 2U);
    EXPECT_EQ(ui_.saveQuestions[1].initialFolder, out_) << "the manifest's folder";
}

TEST_F(Unpack, ACancelledOpenDialogOffersTheListedArchiveAgain) {
    const std::string archive = DirectoryBytes(2, {{"a_spr", 532, 4}, {"b_spr", 532, 4}}) + "data";
    // The first click lists the archive and then cancels at the save question, so nothing is
    // unpacked yet.
    OpenAndUnpack(archive, std::nullopt);
    // A cancelled open dialog reuses the listed archive rather than ending the action.
    ui_.openAnswers.push_back(std::nullopt);
    ui_.saveAnswers.push_back(out_ + "Tanks.txt");
    RunHandler(ui_, [&] { actions::OpenAndUnpack(state_, ui_); });
    EXPECT_EQ(ui_.saveQuestions.size(), 2u);
    // Both entries lie at 532 for 4 bytes, so each file holds "data".
    EXPECT_EQ(Out("a_spr"), "data");
    EXPECT_EQ(Manifest(), kManifestHeaderLine + "a_spr,0,0,0,0,1\r\nb_spr,0,0,0,0,1\r\n");
}

TEST_F(Unpack, ADamagedArchiveIsShownBeforeTheUnpackIsAskedForAndCanStillBeUnpacked) {
    std::vector<std::string> shownBeforeTheQuestion;
    // Copies the messages at the moment the save question appears, which shows that the damage
    // finding comes before it.
    ui_.duringSaveQuestion = [&] { shownBeforeTheQuestion = ui_.messages; };
    // Cutting the packed archive to 1000 bytes makes two entries run past the end.
    OpenAndUnpack(PackedArchive({{"hull", ImageBlock({}, 1, 1, "\x01\x80")}, {"track_spr", std::string(64, 's')}})
                      .substr(0, 1000));

    EXPECT_EQ(shownBeforeTheQuestion, std::vector<std::string>{"Tanks.azp is damaged: 2 entries run past the end of "
                                                               "the file and would be written as zeros"});
    EXPECT_EQ(Out("track_spr"), std::string(64, '\0'));
    EXPECT_EQ(outcome_.ending, actions::Ending::Done);
}

// Over an unchanged earlier unpack only the manifest is written again, and
// the unpack says what it said the first time, failures and notes included.
// A file that several entries of one name write is written as before.
TEST_F(Unpack, OverItsOwnOutputItWritesOnlyTheManifestAndSaysWhatItSaidBefore) {
    const std::string hull = ImageBlock({1, 2, 3, 4}, 2, 1, "\x01\x80\x02\x80");
    std::string archive = PackedArchive({{"hull", hull},
                                         {"track_spr", "sprite bytes"},
                                         {"far_spr", "past the end"},
                                         {"dup_spr", "first"},
                                         {"dup_spr", "second"},
                                         {"dup", ImageBlock({}, 65535, 65535, "")},  // no picture can hold it
                                         {"dup", hull},
                                         {"neg", hull},
                                         {"turret", hull}});
    // Each directory record is 264 bytes after the four-byte count; per the calls below, the
    // offset sits at byte 256 of a record and the size at 260.
    const auto setField = [&](std::size_t entry, std::size_t at, std::int32_t value) {
        archive.replace(4 + 264 * entry + at, 4, Int32Bytes(value));
    };
    // 1 << 20 is 1048576, far past the end, so far_spr is written as zeros.
    setField(2, 256, 1 << 20);  // far_spr's offset: written as zeros
    setField(7, 260, -1);       // neg's size: refused
    WriteWholeFile(archive_, archive);
    // Everything the user is shown, plus the manifest, gathered as one tuple so that two runs can
    // be compared whole.
    const auto said = [&] {
        return std::tuple(ui_.messages, ui_.causes, ui_.errorReports, outcome_.failures, outcome_.notes,
                          outcome_.made, Manifest());
    };
    ClickOpen(out_ + "Tanks.txt");
    const auto first = said();
    // "Image error" comes from the oversized dup block and the other message from neg's size of
    // -1.
    ASSERT_EQ(ui_.messages, (std::vector<std::string>{"Image error", "Error saving image block neg"}));
    std::map<std::string, std::string> files;
    for (const std::string& name : FilesIn(out_)) files[name] = Out(name);
    // Dated back so that Rewritten shows what the second click writes.
    DateFilesBack();

    // A fresh ScriptedUi, so the second run's record starts empty.
    ui_ = ScriptedUi{};
    ClickOpen(out_ + "Tanks.txt");

    EXPECT_TRUE(ui_.replaceQuestions.empty());
    EXPECT_EQ(said(), first);
    // dup_spr, dup and dup.tga are each written by two entries, so the later entry writes its file
    // again; every other file is left as it was.
    EXPECT_EQ(Rewritten(), (std::set<std::string>{"Tanks.txt", "dup_spr", "dup", "dup.tga"}));
    // Every file still holds the bytes of the first run.
    for (const auto& [name, bytes] : files) EXPECT_EQ(Out(name), bytes) << name;
    EXPECT_EQ(FilesIn(out_).size(), files.size());
}

// An earlier unpack of hull, turret and track_spr whose hull picture, track
// entry file and manifest lines the modder has edited since.
class UnpackOverEdits : public Unpack {
protected:
    UnpackOverEdits() {
        // The first unpack runs in the fixture, then three files are edited as a modder would.
        OpenAndUnpack(PackedArchive({{"hull", ImageBlock({1, 2, 3, 4}, 1, 1, "\x01\x80")},
                                     {"turret", ImageBlock({5, 6, 7, 8}, 1, 1, "\x02\x80")},
                                     {"track_spr", "sprite bytes"}}));
        WriteWholeFile(out_ + "hull.tga", TgaPicture(1, 1, "\x1F\x80"));
        WriteWholeFile(out_ + "track_spr", "edited sprite");
        // hull and turret get new values with switch 1; track_spr gets switch 0.
        WriteWholeFile(out_ + "Tanks.txt", kManifestHeaderLine + "hull,10,20,30,40,1\r\n"
                                                                 "turret,50,60,70,80,1\r\n"
                                                                 "track_spr,9,9,9,9,0\r\n");
        // Taken after the edits, in the same order that Unpacked reads: manifest, hull, hull.tga,
        // turret, turret.tga, track_spr.
        unpacked_ = {Manifest(), Out("hull"), Out("hull.tga"), Out("turret"), Out("turret.tga"), Out("track_spr")};
        // Dated back so each case can tell what its own click writes.
        DateFilesBack();
        // Cleared so the cases see only their own click's dialogs and messages.
        ui_ = ScriptedUi{};
    }
    std::vector<std::string> Unpacked() const {
        return {Manifest(), Out("hull"), Out("hull.tga"), Out("turret"), Out("turret.tga"), Out("track_spr")};
    }

    std::vector<std::string> unpacked_;  // as the modder left them
};

TEST_F(UnpackOverEdits, AsksOnceWhetherToReplaceTheFilesThatDiffer) {
    ui_.replaceAnswers.push_back(ReplaceAnswer::Replace);
    ClickOpen(out_ + "Tanks.txt");

    ASSERT_EQ(ui_.replaceQuestions.size(), 1u);
    // The question names the folder without its trailing slash.
    const std::string folder = out_.substr(0, out_.size() - 1);
    // Only the edited hull.tga and track_spr differ from what the archive makes; the edited
    // manifest is not counted.
    EXPECT_EQ(ui_.replaceQuestions[0].text, "1 picture and 1 entry file in " + folder +
                                                " differ from Tanks.azp and would be replaced: hull.tga, track_spr");
    EXPECT_EQ(ui_.replaceQuestions[0].details, "hull.tga\ntrack_spr\n");
    EXPECT_EQ(ui_.replaceQuestions[0].replacedNote,
              "Replaced 1 picture and 1 entry file in " + folder +
                  " that differed from Tanks.azp: hull.tga, track_spr");
    EXPECT_EQ(ui_.replaceQuestions[0].keptNote,
              "Kept 1 picture and 1 entry file in " + folder + " that differ from Tanks.azp: hull.tga, track_spr");
    EXPECT_EQ(ui_.progress.calls.front(), "create") << "asked before anything is written";
    EXPECT_EQ(Out("hull.tga"), TgaPicture(1, 1, "\x01\x80"));
    EXPECT_EQ(Out("track_spr"), "sprite bytes");
    // hull, turret and their unedited files already match the archive, so they are not written
    // again.
    EXPECT_EQ(Rewritten(), (std::set<std::string>{"Tanks.txt", "hull.tga", "track_spr"}))
        << "the files as the archive makes them are left alone";
    // Replace takes hull's and turret's values from the archive again.
    EXPECT_EQ(Manifest().substr(0, Manifest().find("track_spr")),
              kManifestHeaderLine + "hull,1,2,3,4,1\r\nturret,5,6,7,8,1\r\n");
    EXPECT_TRUE(outcome_.Succeeded());

    ui_ = ScriptedUi{};
    ClickOpen(out_ + "Tanks.txt");
    // Once replaced, the files match the archive and raise no question.
    EXPECT_TRUE(ui_.replaceQuestions.empty()) << "files as the archive makes them are not asked about";
}

TEST_F(UnpackOverEdits, KeepLeavesTheFilesThatDifferAndTheirManifestLines) {
    ui_.replaceAnswers.push_back(ReplaceAnswer::Keep);
    ClickOpen(out_ + "Tanks.txt");

    EXPECT_EQ(ui_.replaceQuestions.size(), 1u);
    const std::vector<std::string> now = Unpacked();
    // hull keeps its edited picture, so its line comes from the earlier manifest; turret's
    // unedited files take the archive's values.
    EXPECT_EQ(now[0], kManifestHeaderLine + "hull,10,20,30,40,1\r\nturret,5,6,7,8,1\r\ntrack_spr,9,9,9,9,0\r\n")
        << "the lines of entries that keep a file come from the earlier manifest";
    EXPECT_EQ(now[2], unpacked_[2]) << "the edited picture stays";
    EXPECT_EQ(now[5], "edited sprite");
    // Keep writes only the manifest.
    EXPECT_EQ(Rewritten(), std::set<std::string>{"Tanks.txt"});
    EXPECT_EQ(outcome_.ending, actions::Ending::Done);
}

// A file as the archive makes it when the folder was compared, edited while
// the question is open, is not replaced: the unpack does not look again, and
// the newer edit is kept rather than lost.
TEST_F(UnpackOverEdits, AFileEditedWhileTheQuestionIsOpenKeepsTheEdit) {
    const std::string edited = TgaPicture(1, 1, "\x1F\x00");
    // Runs while the question is open; turret.tga matched the archive when the folder was
    // compared.
    ui_.duringReplaceQuestion = [&] { WriteWholeFile(out_ + "turret.tga", edited); };
    ClickOpen(out_ + "Tanks.txt");

    EXPECT_EQ(ui_.replaceQuestions.size(), 1u);
    EXPECT_EQ(Out("turret.tga"), edited);
    // The picture that differed at the comparison is still replaced.
    EXPECT_EQ(Out("hull.tga"), TgaPicture(1, 1, "\x01\x80"));
    EXPECT_TRUE(outcome_.Succeeded());
}

TEST_F(UnpackOverEdits, CancelWritesNothing) {
    ui_.replaceAnswers.push_back(ReplaceAnswer::Cancel);
    ClickOpen(out_ + "Tanks.txt");

    EXPECT_EQ(ui_.replaceQuestions.size(), 1u);
    // Cancel leaves every file and the manifest exactly as the modder left them.
    EXPECT_EQ(Unpacked(), unpacked_);
    EXPECT_EQ(FilesIn(out_), (std::set<std::string>{"Tanks.txt", "hull", "hull.tga", "turret", "turret.tga",
                                                    "track_spr"}));
    EXPECT_EQ(outcome_.ending, actions::Ending::Cancelled);
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(Unpack, TheQuestionCountsPicturesAndEntryFilesAndNamesTheFirstFive) {
    std::vector<std::pair<std::string, std::string>> entries;
    // Six picture entries, each a one-by-one block.
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
        entries.emplace_back(name, ImageBlock({}, 1, 1, "\x01\x80"));
    // Two entries named dup_spr: the second writes over the first's file within the same unpack.
    entries.emplace_back("dup_spr", "first");
    entries.emplace_back("dup_spr", "second");
    OpenAndUnpack(PackedArchive(entries));
    EXPECT_TRUE(ui_.replaceQuestions.empty()) << "the later of two entries of one name leaves its file";

    // Overwriting the six pictures makes them differ from what the archive makes.
    for (const char* name : {"a.tga", "b.tga", "c.tga", "d.tga", "e.tga", "f.tga"}) WriteWholeFile(out_ + name, "x");
    ui_ = ScriptedUi{};
    ClickOpen(out_ + "Tanks.txt");
    ASSERT_EQ(ui_.replaceQuestions.size(), 1u);
    // Six pictures are counted, but only the first five are named, followed by "...".
    EXPECT_EQ(ui_.replaceQuestions[0].text, "6 pictures in " + out_.substr(0, out_.size() - 1) +
                                                " differ from Tanks.azp and would be replaced: a.tga, b.tga, c.tga, "
                                                "d.tga, e.tga, ...");
}

TEST_F(Unpack, ALinkInAFilesPlaceIsReplacedWithoutAQuestionAndWhatItLeadsToStays) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links are made on POSIX only";
#else
    const std::string outside = folder_ / "outside";
    // Leading to bytes of its own, or to those the entry holds: a link is no
    // file as the archive makes it either way.
    for (const char* leadsTo : {"another file of the modder's", "abc"}) {
        SCOPED_TRACE(leadsTo);
        // out/ is rebuilt each pass so the link from the earlier pass is gone.
        RemoveAll(out_);
        fs::create_directories(out_);
        WriteWholeFile(outside, leadsTo);
        fs::create_symlink(outside, out_ + "a_spr");
        ui_ = ScriptedUi{};
        OpenAndUnpack(PackedArchive({{"a_spr", "abc"}, {"b_spr", "d"}}));

        EXPECT_TRUE(ui_.replaceQuestions.empty());
        // The file the link leads to keeps its content; only the link is replaced.
        EXPECT_EQ(ReadWholeFile(outside), leadsTo);
        // The link's place now holds a plain file with the entry's bytes.
        EXPECT_FALSE(fs::is_symlink(out_ + "a_spr"));
        EXPECT_EQ(Out("a_spr"), "abc");
    }
#endif
}

// Files that hold what the unpack would write but that it may not replace
// (read-only, or held by another program) are not asked about and fail as
// such files always do: an entry file fails its entry, a picture ends the unpack.
TEST_F(Unpack, FilesAsTheArchiveMakesThemThatCannotBeReplacedFailAsOthersDo) {
    const std::string archive =
        PackedArchive({{"hull", ImageBlock({1, 2, 3, 4}, 1, 1, "\x01\x80")}, {"track_spr", "sprite bytes"}});
    const struct {
        const char* what;
        std::string file;
        bool held;  // else read-only
    } cases[] = {
        {"a read-only entry file", "track_spr", false},
        {"an entry file held by another program", "track_spr", true},
        {"a read-only picture", "hull.tga", false},
        {"a picture held by another program", "hull.tga", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveAll(out_);
        fs::create_directories(out_);
        // A fresh unpack, so the file matches what the archive makes before it is locked.
        OpenAndUnpack(archive);
        const std::string before = Out(c.file);
        std::optional<platform::File> holder;
        // holder keeps the file open shared until the reset below.
        if (c.held) holder.emplace(out_ + c.file, platform::OpenMode::ReadShared);
        else MakeReadOnly(out_ + c.file);
        ui_ = ScriptedUi{};
        ClickOpen(out_ + "Tanks.txt");

        EXPECT_TRUE(ui_.replaceQuestions.empty());
        // An entry file that cannot be replaced fails only its entry; a picture ends the unpack
        // with an error report.
        if (c.file == "track_spr") {
            EXPECT_EQ(ui_.messages, std::vector<std::string>{"Error saving image block track_spr"});
            EXPECT_TRUE(ui_.errorReports.empty());
            EXPECT_EQ(Manifest(), kManifestHeaderLine + "hull,1,2,3,4,1\r\ntrack_spr,0,0,0,0,failed\r\n");
        } else {
            EXPECT_TRUE(ui_.messages.empty());
            ASSERT_EQ(ui_.errorReports.size(), 1u);
            EXPECT_TRUE(ui_.errorReports[0].starts_with("Cannot create file " + out_ + "hull.tga: "))
                << ui_.errorReports[0];
            // hull gets switch 0 because its entry file was written but its picture was not, and
            // track_spr is failed because the unpack ended before it.
            EXPECT_EQ(Manifest(), kManifestHeaderLine + "hull,1,2,3,4,0\r\ntrack_spr,0,0,0,0,failed\r\n");
        }
        // Released before reading, so the final read is not blocked by the case's own handle.
        holder.reset();
        EXPECT_EQ(Out(c.file), before);
    }
}

// A failed listing leaves an earlier directory in the table: the action ends
// with the listing's message, and no later cancel offers to unpack the file
// that failed by that directory.
TEST_F(Unpack, AFailedListingAsksNoFurtherQuestion) {
    // Two records put the data at 532: hull_spr takes "HHHH" and turret_spr at 536 takes "TTTT".
    const std::string listed = DirectoryBytes(2, {{"hull_spr", 532, 4}, {"turret_spr", 536, 4}}) + "HHHHTTTT";
    OpenAndUnpack(listed);
    const std::string earlier = Out("hull_spr");
    const std::string other = folder_ / "Other.azp";
    struct Case {
        const char* what;
        std::string path;
        std::function<std::optional<platform::File>()> prepare;  // what stays held meanwhile
    };
    // The third case declares five entries but holds 1004 bytes, fewer than the 4 + 5 × 264 = 1324
    // its directory needs.
    const Case cases[] = {
        {"a missing file", folder_ / "Missing.azp", [] { return std::nullopt; }},
        {"the listed archive, held by another program", archive_,
         [&] { return std::optional<platform::File>(std::in_place, archive_, platform::OpenMode::ReadExclusive); }},
        {"too short for its five entries", other,
         [&] {
             WriteWholeFile(other, Int32Bytes(5) + std::string(1000, 'x'));
             return std::nullopt;
         }},
    };
    for (const Case& c : cases) {
        ui_ = ScriptedUi{};
        // The returned file stays open for the whole iteration, so the held case blocks the open.
        const std::optional<platform::File> held = c.prepare();
        ui_.openAnswers.push_back(c.path);
        RunHandler(ui_, [&] { actions::OpenAndUnpack(state_, ui_); });
        EXPECT_EQ(ui_.messages, std::vector<std::string>{"Error opening Azp file " + c.path}) << c.what;
        // A failed listing ends the action before any save question.
        EXPECT_TRUE(ui_.saveQuestions.empty()) << c.what;
        EXPECT_TRUE(ui_.errorReports.empty()) << c.what;
    }
    // The table does not hold the directory of the file that failed last.
    WriteWholeFile(other, listed + "more bytes");
    ui_.openAnswers.push_back(std::nullopt);
    // The cancelled open dialog finds no listing to reuse, so no save question follows and nothing
    // in out/ is written again.
    RunHandler(ui_, [&] { actions::OpenAndUnpack(state_, ui_); });
    EXPECT_TRUE(ui_.saveQuestions.empty());
    EXPECT_EQ(Out("hull_spr"), earlier);
    EXPECT_EQ(FilesIn(out_), (std::set<std::string>{"Tanks.txt", "hull_spr", "turret_spr"}));

    // Called on its own, the unpack still refuses a table of another archive.
    ui_.saveAnswers.push_back(out_ + "Other.txt");
    // A direct call with a name other than the listed archive's is refused with an error report.
    RunHandler(ui_, [&] { actions::UnpackListedArchive(state_, ui_, "Other"); });
    EXPECT_EQ(ui_.errorReports, std::vector<std::string>{"The table does not hold the directory of " + other +
                                                         ": open it again to unpack it."});
}

}  // namespace
}  // namespace quelm::testing

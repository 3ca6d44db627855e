/*
 * Exercises laying out an archive's directory from entry files beside a manifest, then writing the
 * archive from that layout. Each test builds DirectoryEntries and passes them to LayOutDirectory,
 * which fills state_.directory with rows of name, offset and size and reports errors through the
 * scripted UI. The test then hands layout_ to WriteArchiveAs along with a queued save answer. The
 * layout must come first, because writing reads layout_; after a failed layout the writing fails
 * with one message and keeps any earlier archive at the path. Data starts after a 4-byte count and
 * 264 bytes per row, so one entry starts at 268 and two at 532.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "actions/lay_out_directory.h"
#include "actions/write_archive.h"
#include "support/archive_fixtures.h"
#include "support/scripted_ui.h"
#include "support/test_support.h"
#include "platform/file.h"

namespace quelm::testing {
namespace {

namespace fs = std::filesystem;

// This is the row the layout leaves for an entry it never reached, in place of FillDirectory's
// stale rows.
const Row kEmptyRow{"", "", ""};

// Entry files a (10 bytes), bb (20) and e (empty) in the manifest's folder.
class LayoutWriting : public ::testing::Test {
protected:
    // Runs before every test, so each starts with a 10-byte a, a 20-byte bb and an empty e; tests
    // that spoil bb write it back themselves.
    LayoutWriting() {
        fs::create_directories(work_);
        WriteWholeFile(work_ + "a", kA);
        WriteWholeFile(work_ + "bb", std::string(20, 'B'));
        WriteWholeFile(work_ + "e", "");
    }

    std::vector<std::string> LayOut(const std::vector<std::string>& names) {
        DirectoryEntries entries;
        // Each entry is built from its name alone, so the layout has to open the file to learn its
        // size.
        for (const std::string& name : names) entries.push_back(actions::EntryToLayOut(name));
        return LayOutEntries(std::move(entries));
    }
    std::vector<std::string> LayOutEntries(DirectoryEntries entries) {
        // Cleared first, so the result holds this layout's messages only.
        ui_.messages.clear();
        layout_ = actions::LayOutDirectory(state_.directory, ui_, std::move(entries), manifest_);
        // A layout counts as complete exactly when it reported nothing, and every call here checks
        // that.
        EXPECT_EQ(layout_.Complete(), ui_.messages.empty());
        return ui_.messages;
    }
    std::vector<std::string> Write(std::optional<std::string> answer) {
        ui_.messages.clear();
        // The answer is queued before the call, and std::nullopt plays a cancelled save dialog.
        ui_.saveAnswers.push_back(std::move(answer));
        // Uses layout_ from the last LayOut call, so Write must follow a layout; written_ keeps
        // the outcome for tests that read its ending and failures.
        written_ = actions::WriteArchiveAs(state_, ui_, layout_, manifest_);
        return ui_.messages;
    }
    // A listing's entries, which a layout must not leave behind.
    void FillDirectory(std::size_t entries) {
        state_.directory.Replace(DirectoryEntries(entries, {"7", 7, 7}));
    }

    const std::string kA = std::string(10, 'A');
    TempFolder folder_;
    // The trailing slash lets names be joined by plain concatenation.
    std::string work_ = folder_ / "work/";
    std::string manifest_ = work_ + "Tanks.txt";
    // It lies beside work, not in it, so FilesIn can show that writing adds New.azp and nothing
    // else.
    std::string archive_ = folder_ / "New.azp";
    Workspace state_;
    actions::Layout layout_;
    actions::Outcome written_;
    ScriptedUi ui_;
};

TEST_F(LayoutWriting, LaysOutAndWritesThePackedLayout) {
    // 255 bytes is the longest name that is written; a 256-byte name makes the writing fail in
    // AFailedWritingLeavesWhatStoodAtThePath.
    const std::string longName(255, 'n');
    WriteWholeFile(work_ + longName, "N");
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::vector<Row> rows;
        std::string archive;
    };
    // Each offset is the previous offset plus that entry's size. For two rows, bb sits at 532 + 10
    // = 542, and the empty e leaves a at 532 as well. With no names, the archive is only a zero
    // count, and a name given twice is laid out and written twice.
    const Case cases[] = {
        {"no names", {}, {}, Int32Bytes(0)},
        {"one entry of 10 bytes", {"a"}, {{"a", "268", "10"}}, DirectoryBytes(1, {{"a", 268, 10}}) + kA},
        {"the example", {"a", "bb"}, {{"a", "532", "10"}, {"bb", "542", "20"}}, ExampleArchive()},
        {"an empty entry file",
         {"e", "a"},
         {{"e", "532", "0"}, {"a", "532", "10"}},
         DirectoryBytes(2, {{"e", 532, 0}, {"a", 532, 10}}) + kA},
        {"a name twice",
         {"a", "a"},
         {{"a", "532", "10"}, {"a", "542", "10"}},
         DirectoryBytes(2, {{"a", 532, 10}, {"a", 542, 10}}) + kA + kA},
        {"a name of 255 bytes", {longName}, {{longName, "268", "1"}}, DirectoryBytes(1, {{longName, 268, 1}}) + "N"},
    };
    for (const Case& c : cases) {
        // Stale rows and an earlier archive are put back every round, so each case has to replace
        // both.
        FillDirectory(3);
        WriteWholeFile(archive_, "an earlier archive");
        EXPECT_TRUE(LayOut(c.names).empty()) << c.what;
        EXPECT_EQ(Rows(state_.directory), c.rows) << c.what;

        EXPECT_TRUE(Write(archive_).empty()) << c.what;
        EXPECT_EQ(ReadWholeFile(archive_), c.archive) << c.what;
        EXPECT_EQ(state_.archivePath, archive_) << c.what;
        // No temporary file may remain beside the archive.
        EXPECT_EQ(FilesIn(folder_.Path()), (std::set<std::string>{"work", "New.azp"})) << c.what;
    }
}

TEST_F(LayoutWriting, AFailedLayoutLeavesTheRowsItDidNotReachEmptyAndTheWritingStopsThere) {
    fs::create_directories(work_ + "sub");
    const std::string outside = folder_ / "outside";
    WriteWholeFile(outside, "outside");
    WriteWholeFile(work_ + "ro", "read-only");
    MakeReadOnly(work_ + "ro");
    WriteWholeFile(work_ + "held", "held");
    // holder stays open for the whole test, so the layout cannot get held in that case.
    platform::File holder(work_ + "held", platform::OpenMode::ReadShared);
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::string failing;
        std::vector<Row> rows;
    };
    // Five rows put the data at 4 + 5 × 264 = 1324. Rows before the failing one keep their offsets
    // and sizes, while that row and each later one stay empty. Names that climb out of the work
    // folder, or that are absolute, fail like missing files.
    const Case cases[] = {
        {"the third of five missing",
         {"a", "bb", "missing", "a", "bb"},
         "missing",
         {{"a", "1324", "10"}, {"bb", "1334", "20"}, kEmptyRow, kEmptyRow, kEmptyRow}},
        {"the first missing", {"missing", "a"}, "missing", {kEmptyRow, kEmptyRow}},
        {"a read-only entry file", {"a", "ro"}, "ro", {{"a", "532", "10"}, kEmptyRow}},
        {"an entry file held by another holder", {"held"}, "held", {kEmptyRow}},
        {"a name in the parent folder", {"a", "../outside"}, "../outside", {{"a", "532", "10"}, kEmptyRow}},
        {"an absolute name", {outside}, outside, {kEmptyRow}},
        {"a parent folder inside the name", {"sub/../../outside"}, "sub/../../outside", {kEmptyRow}},
    };
    for (const Case& c : cases) {
        // Six stale rows, more than any case names, show that the listing shrinks to the layout's
        // own entries.
        FillDirectory(6);
        EXPECT_EQ(LayOut(c.names), std::vector<std::string>{"Error Calculating nnt size with " + c.failing})
            << c.what;
        EXPECT_EQ(Rows(state_.directory), c.rows) << c.what;

        WriteWholeFile(archive_, "an earlier archive");
        // Writing after a failed layout gives one message naming the manifest, and the earlier
        // archive keeps its bytes.
        EXPECT_EQ(Write(archive_), std::vector<std::string>{"Error building Azp " + manifest_}) << c.what;
        EXPECT_EQ(ReadWholeFile(archive_), "an earlier archive") << c.what;
        EXPECT_EQ(FilesIn(folder_.Path()), (std::set<std::string>{"work", "New.azp", "outside"})) << c.what;
        EXPECT_EQ(ReadWholeFile(outside), "outside") << c.what;
    }
}

// Only laid out, never written: the entry file is a sparse file of 2 GiB.
TEST_F(LayoutWriting, TheRunningOffsetStopsTheLayoutBeforeItPasses32Bits) {
    // 796 + 2147482851 is the largest offset there is; one byte more is too many.
    WriteWholeFile(work_ + "big", "");
    // resize_file makes the file sparse. Three rows put the data at 4 + 3 × 264 = 796, so big ends
    // at exactly 2147483647. The empty e still fits at that offset, but a's 10 bytes would pass
    // the limit, so the layout stops at a.
    fs::resize_file(work_ + "big", 2147482851);
    EXPECT_EQ(LayOut({"big", "e", "a"}), std::vector<std::string>{"Error Calculating nnt size with a"});
    EXPECT_EQ(Rows(state_.directory),
              (std::vector<Row>{{"big", "796", "2147482851"}, {"e", "2147483647", "0"}, kEmptyRow}));
}

// A size that the caller knows is taken without opening the entry file; one
// that no archive can hold stops the layout like an entry file of that size.
TEST_F(LayoutWriting, TakesTheSizesThatTheCallerKnows) {
    // The 5 given for missing becomes its size without any file being opened, so no error comes.
    EXPECT_TRUE(LayOutEntries({actions::EntryToLayOut("a"), actions::EntryToLayOut("missing", 5)}).empty());
    EXPECT_EQ(Rows(state_.directory), (std::vector<Row>{{"a", "532", "10"}, {"missing", "542", "5"}}));

    // 3 << 30 is 3 GiB, past any offset, so huge fails like a file that large and its row stays
    // empty.
    EXPECT_EQ(LayOutEntries({actions::EntryToLayOut("a"), actions::EntryToLayOut("huge", std::int64_t{3} << 30)}),
              std::vector<std::string>{"Error Calculating nnt size with huge"});
    EXPECT_EQ(Rows(state_.directory), (std::vector<Row>{{"a", "532", "10"}, kEmptyRow}));
}

TEST_F(LayoutWriting, ACancelledSaveDialogWritesNothing) {
    LayOut({"a", "bb"});
    // Stale values in each setting show which ones the save question ignores; only
    // lastArchiveFolder reaches the dialog.
    state_.archivePath = folder_ / "Tanks.azp";
    state_.saveDialog = {"stale.txt", "*.txt", "*.txt|*.txt", folder_ / "graphics/", "Unpack", "note"};
    state_.lastArchiveFolder = folder_ / "archives/";
    EXPECT_TRUE(Write(std::nullopt).empty());
    // A cancel writes no archive, and archivePath keeps its earlier value.
    EXPECT_EQ(FilesIn(folder_.Path()), std::set<std::string>{"work"});
    EXPECT_EQ(state_.archivePath, folder_ / "Tanks.azp");
    EXPECT_EQ(Rows(state_.directory), (std::vector<Row>{{"a", "532", "10"}, {"bb", "542", "20"}}));
    ASSERT_EQ(ui_.saveQuestions.size(), 1u);
    const DialogSettings& asked = ui_.saveQuestions[0];
    EXPECT_EQ(asked.fileName, "");
    EXPECT_EQ(asked.defaultExtension, "*.azp");
    EXPECT_EQ(asked.filter, "*.azp|*.azp");
    EXPECT_EQ(asked.initialFolder, folder_ / "archives/") << "where an archive was last chosen";
    EXPECT_EQ(asked.title, "");
    EXPECT_EQ(asked.note, "");
    EXPECT_EQ(state_.lastArchiveFolder, folder_ / "archives/") << "a cancel moves nothing";
    EXPECT_TRUE(asked.confirmsReplacing) << "an existing archive is replaced only when the user says so";
}

TEST_F(LayoutWriting, AFailedWritingLeavesWhatStoodAtThePath) {
    // Declared outside the cases so that a holder opened by spoil stays open through Write; the
    // reset at the start of each round releases it.
    std::optional<platform::File> holder;
    struct Case {
        const char* what;
        std::function<void()> spoil;  // after the layout of a and bb
        bool needsEarlierArchive;
    };
    // Each spoil acts after a good layout of a and bb. The last two cases need an archive to
    // spoil, so they run only with an earlier archive.
    const Case cases[] = {
        {"an entry file gone since the layout", [&] { fs::remove(work_ + "bb"); }, false},
        {"a name of 256 bytes",
         [&] { state_.directory.Replace({{std::string(256, 'n'), 532, 10}, {"bb", 542, 20}}); }, false},
        {"a read-only archive", [&] { MakeReadOnly(archive_); }, true},
        {"an archive held by another holder",
         [&] { holder.emplace(archive_, platform::OpenMode::ReadShared); }, true},
    };
    for (const Case& c : cases) {
        for (bool earlierArchive : {true, false}) {
            if (c.needsEarlierArchive && !earlierArchive) continue;
            holder.reset();
            // Removes the previous round's archive, so the round without an earlier archive starts
            // with none.
            RemoveAll(archive_);
            if (earlierArchive) WriteWholeFile(archive_, "an earlier archive");
            // Restores bb, which the first case removes.
            WriteWholeFile(work_ + "bb", std::string(20, 'B'));
            ASSERT_TRUE(LayOut({"a", "bb"}).empty());
            c.spoil();

            EXPECT_EQ(Write(archive_), std::vector<std::string>{"Error building Azp " + manifest_}) << c.what;
            // archivePath takes the chosen path even though the writing failed.
            EXPECT_EQ(state_.archivePath, archive_) << c.what;
            if (earlierArchive) {
                EXPECT_EQ(ReadWholeFile(archive_), "an earlier archive") << c.what;
                EXPECT_EQ(FilesIn(folder_.Path()), (std::set<std::string>{"work", "New.azp"})) << c.what;
            } else {
                // Without an earlier archive, a failed writing leaves nothing at the path.
                EXPECT_EQ(FilesIn(folder_.Path()), std::set<std::string>{"work"}) << c.what;
            }
        }
    }
}

TEST_F(LayoutWriting, AnEntryFileThatChangesSizeWhileTheSaveQuestionIsOpenStopsTheWriting) {
    const std::pair<const char*, std::string> changes[] = {{"grown", std::string(21, 'B')}, {"cut short", "B"}};
    for (const auto& [what, newBytes] : changes) {
        WriteWholeFile(work_ + "bb", std::string(20, 'B'));
        WriteWholeFile(archive_, "an earlier archive");
        ASSERT_TRUE(LayOut({"a", "bb"}).empty());
        // Runs while the save dialog is open, after the layout, so the writing must compare bb
        // against its laid-out 20 bytes; both growing and shrinking stop it. The bytes are copied
        // into the lambda.
        ui_.duringSaveQuestion = [&, bytes = newBytes] { WriteWholeFile(work_ + "bb", bytes); };

        EXPECT_EQ(Write(archive_), std::vector<std::string>{"Error building Azp " + manifest_}) << what;
        EXPECT_EQ(ReadWholeFile(archive_), "an earlier archive") << what;
        EXPECT_EQ(written_.ending, actions::Ending::Failed) << what;
        ASSERT_EQ(written_.failures.size(), 1u) << what;
        // The outcome holds exactly one failure, whose cause names the entry and asks for a
        // repack.
        EXPECT_EQ(written_.failures[0].cause, "bb changed size after the layout: repack again") << what;
    }
}

}  // namespace
}  // namespace quelm::testing

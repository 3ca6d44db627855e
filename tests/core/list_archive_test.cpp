/*
 * Tests listing an archive chosen through the scripted open dialog. ListChosenArchive reads a
 * 4-byte count, then one row per entry of a 256-byte name field, offset and size, into
 * state_.directory, and sets state_.archivePath. The fixture queues the path as the open answer
 * and returns the messages. Each failure gives one message naming the file and keeps the earlier
 * rows, though archivePath still moves to the chosen file.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "actions/list_archive.h"
#include "archive/archive_format.h"
#include "support/archive_fixtures.h"
#include "support/scripted_ui.h"
#include "support/test_support.h"
#include "platform/file.h"

namespace quelm::testing {
namespace {

class Listing : public ::testing::Test {
protected:
    // Lists the archive made of the bytes; gives the listing's messages.
    std::vector<std::string> List(const std::string& bytes) {
        WriteWholeFile(path_, bytes);
        return ListPath(path_);
    }
    std::vector<std::string> ListPath(const std::string& path) {
        ui_.openAnswers.push_back(path);
        ui_.messages.clear();
        actions::ListChosenArchive(state_, ui_);
        return ui_.messages;
    }

    TempFolder folder_;
    std::string path_ = folder_ / "Tanks.azp";
    Workspace state_;
    ScriptedUi ui_;
};

TEST_F(Listing, ListsTheExampleArchiveAndClosesIt) {
    EXPECT_TRUE(List(ExampleArchive()).empty());
    EXPECT_EQ(Rows(state_.directory), (std::vector<Row>{{"a", "532", "10"}, {"bb", "542", "20"}}));
    EXPECT_EQ(state_.archivePath, path_);
    // ReadExclusive succeeds only if the listing did not keep the archive open.
    EXPECT_NO_THROW(platform::File(path_, platform::OpenMode::ReadExclusive)) << "the archive is closed";
    const DialogSettings& asked = ui_.openQuestions.back();
    EXPECT_EQ(asked.fileName, "");
    EXPECT_EQ(asked.defaultExtension, "*.azp");
    EXPECT_EQ(asked.filter, "*.azp|*.azp");
}

TEST_F(Listing, NamesAndNumbersAreTakenByteForByte) {
    const std::string longName(255, 'n');
    // Numbers are shown signed, exactly as read, so four 0xFF bytes list as -1.
    std::string bytes = Int32Bytes(3) + NameField(longName) + Int32Bytes(-1) + Int32Bytes(0);
    // The name stops at its first NUL; the junk and the 0x7f fill after it are ignored, but still
    // count toward the 256 bytes.
    bytes += std::string("abc\0junk", 8) + std::string(248, '\x7f') + Int32Bytes(7) + "\xff\xff\xff\xff";
    bytes += NameField("\xe4\xf6 x") + Int32Bytes(2147483647) + Int32Bytes(-2147483647 - 1);
    EXPECT_TRUE(List(bytes).empty());
    EXPECT_EQ(Rows(state_.directory), (std::vector<Row>{{longName, "-1", "0"},
                                                    {"abc", "7", "-1"},
                                                    {"\xe4\xf6 x", "2147483647", "-2147483648"}}));
}

TEST_F(Listing, CountOfZeroOrLessListsNoEntries) {
    // Each round lists the example first, so an empty result shows that the rows were replaced,
    // not kept.
    for (std::int32_t count : {0, -1, -2147483647 - 1}) {
        List(ExampleArchive());
        EXPECT_TRUE(List(Int32Bytes(count)).empty()) << count;
        EXPECT_TRUE(Rows(state_.directory).empty()) << count;
        EXPECT_EQ(state_.directory.ArchivePath(), path_) << count;
    }
}

TEST_F(Listing, CancelChangesNothingButTheDialogSettings) {
    List(ExampleArchive());
    // A queued nullopt cancels the dialog, and the listing and path stay as they were.
    ui_.openAnswers.push_back(std::nullopt);
    actions::ListChosenArchive(state_, ui_);
    EXPECT_EQ(Rows(state_.directory).size(), 2u);
    EXPECT_EQ(state_.archivePath, path_);
}

TEST_F(Listing, FailuresNameTheFileAndKeepThePreviousListing) {
    List(ExampleArchive());
    const std::string other = folder_ / "Other.azp";
    struct Case {
        const char* what;
        std::string bytes;  // empty: no file at all
    };
    // A directory shorter than its count, a count far past the file's size, and a count of one
    // byte all fail.
    const Case cases[] = {
        {"missing file", ""},
        {"truncated directory", DirectoryBytes(2, {{"a", 532, 10}}) },
        {"absurd count in a tiny file", Int32Bytes(0x7fffffff)},
        {"short count", std::string("\x01", 1)},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(other);
        // An empty bytes field leaves no file at all.
        if (!c.bytes.empty()) WriteWholeFile(other, c.bytes);
        EXPECT_EQ(ListPath(other), std::vector<std::string>{"Error opening Azp file " + other}) << c.what;
        EXPECT_EQ(Rows(state_.directory).size(), 2u) << c.what;
        EXPECT_EQ(state_.archivePath, other) << c.what;
    }
}

// A file whose directory really is that long, as a sparse file can be:
// the listing must not read 567 GB of it first.
TEST_F(Listing, ACountOfMoreRowsThanTheTableCanHoldFailsAtOnce) {
    constexpr std::int32_t kCount = 2147483647;
    WriteWholeFile(path_, Int32Bytes(kCount));
    std::error_code sparse;
    // DataAreaStart(kCount) is 4 + 2147483647 × 264, about 567 GB, so the file really is long
    // enough; the count must be refused before the rows are read.
    std::filesystem::resize_file(path_, static_cast<std::uintmax_t>(archive::DataAreaStart(kCount)), sparse);
    if (sparse) GTEST_SKIP() << "no sparse file of 567 GB here: " << sparse.message();
    EXPECT_EQ(ListPath(path_), std::vector<std::string>{"Error opening Azp file " + path_});
    // On this failure, the directory does not take the path.
    EXPECT_NE(state_.directory.ArchivePath(), path_);
}

TEST_F(Listing, AnArchiveHeldByAnotherHolderFails) {
    List(ExampleArchive());
    // While holder has the file open, the listing cannot open it.
    platform::File holder(path_, platform::OpenMode::ReadShared);
    EXPECT_EQ(ListPath(path_), std::vector<std::string>{"Error opening Azp file " + path_});
    EXPECT_EQ(Rows(state_.directory).size(), 2u) << "the directory as it was";
}

}  // namespace
}  // namespace quelm::testing

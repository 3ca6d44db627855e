/*
 * Tests the archive format's directory handling: writing entries through a caller's buffer,
 * reading the entry count and weighing it against the file's size, and refusing names too long for
 * their field. Each test works on a temporary Tanks.azp, closing, removing or rewinding it between
 * steps.
 */
#include "archive/archive_format.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/archive_fixtures.h"
#include "support/test_support.h"
#include "platform/file.h"

namespace quelm::testing {
namespace {

// The directory goes out a piece at a time: whatever the piece holds, the
// bytes are those of the whole directory encoded at once.
TEST(ArchiveFormat, TheDirectoryWrittenInPiecesIsTheWholeDirectory) {
    // Names of 0 to 255 bytes, offsets 0 to 999 and sizes 0 to -999, so the longest name that
    // leaves room for a NUL and negative sizes are both encoded.
    std::vector<DirectoryEntry> entries;
    for (int i = 0; i < 1000; ++i)
        entries.push_back({std::string(static_cast<std::size_t>(i % 256), static_cast<char>('a' + i % 26)), i, -i});
    const std::string expected = DirectoryBytes(1000, entries);

    TempFolder folder;
    // One entry exactly, three entries plus 100 bytes so an entry straddles two pieces, and the
    // platform's own size; the 0xEE fill makes any byte left unwritten show in the file.
    for (std::size_t pieceSize : {archive::kDirectoryEntrySize, 3 * archive::kDirectoryEntrySize + 100,
                                  platform::kPieceSize}) {
        std::vector<unsigned char> piece(pieceSize, 0xEE);
        {
            platform::File archive(folder / "Tanks.azp", platform::OpenMode::CreateExclusive);
            archive::WriteDirectory(archive, entries, piece);
        }
        EXPECT_EQ(ReadWholeFile(folder / "Tanks.azp"), expected) << pieceSize;
        // Removed before the next pass creates it again exclusively.
        std::filesystem::remove(folder / "Tanks.azp");
    }
}

// A file too short for the count reads the bytes it lacks as zero; only a
// positive count needs its directory in the file.
TEST(ArchiveFormat, TheEntryCountAgainstTheFileThatHoldsIt) {
    struct Case {
        std::string bytes;
        std::int32_t announced;
        bool truncated;
        bool fits;
        std::size_t entries;
    };
    // A lone byte 0x05 reads as 5, since missing bytes count as zero and the count is low byte
    // first; five entries need 4 + 5 × 264 = 1324 bytes, so the directory does not fit. A negative
    // count fits as zero entries.
    const std::vector<Case> cases = {
        {"", 0, true, true, 0},
        {std::string(3, '\0'), 0, true, true, 0},
        {"\x05", 5, true, false, 5},
        {Int32Bytes(0), 0, false, true, 0},
        {Int32Bytes(-1), -1, false, true, 0},
        {DirectoryBytes(2, {{"a", 532, 0}, {"b", 532, 0}}), 2, false, true, 2},
        {DirectoryBytes(2, {{"a", 532, 0}}), 2, false, false, 2},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes.substr(0, 8)) + " of " + std::to_string(c.bytes.size()));
        WriteWholeFile(folder / "Tanks.azp", c.bytes);
        platform::File archive(folder / "Tanks.azp", platform::OpenMode::ReadShared);
        const archive::EntryCount count = archive::ReadAnnouncedCount(archive);
        EXPECT_EQ(count.announced, c.announced);
        EXPECT_EQ(count.Truncated(), c.truncated);
        EXPECT_EQ(count.DirectoryFits(), c.fits);
        EXPECT_EQ(count.Entries(), c.entries);
        // ReadAnnouncedCount moved past the count, so the file is rewound before ReadEntryCount
        // reads it again.
        archive.Seek(0);
        if (c.fits)
            EXPECT_EQ(archive::ReadEntryCount(archive), c.entries);
        else
            EXPECT_THROW(archive::ReadEntryCount(archive), platform::FileError);
    }
}

TEST(ArchiveFormat, ANameTooLongForItsFieldIsRefusedBeforeAnythingIsWritten) {
    const std::string tooLong(256, 'n');
    const std::vector<DirectoryEntry> entries = {{"hull", 0, 0}, {tooLong, 0, 0}};
    TempFolder folder;
    std::vector<unsigned char> piece(platform::kPieceSize);
    platform::File archive(folder / "Tanks.azp", platform::OpenMode::CreateExclusive);
    EXPECT_THROW(archive::WriteDirectory(archive, entries, piece), std::length_error);
    // The long name is the second entry, so an empty file shows that even the first was not
    // written.
    EXPECT_EQ(archive.Size(), 0);
}

}  // namespace
}  // namespace quelm::testing

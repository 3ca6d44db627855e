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
    std::vector<DirectoryEntry> entries;
    for (int i = 0; i < 1000; ++i)
        entries.push_back({std::string(static_cast<std::size_t>(i % 256), static_cast<char>('a' + i % 26)), i, -i});
    const std::string expected = DirectoryBytes(1000, entries);

    TempFolder folder;
    for (std::size_t pieceSize : {archive::kDirectoryEntrySize, 3 * archive::kDirectoryEntrySize + 100,
                                  platform::kPieceSize}) {
        std::vector<unsigned char> piece(pieceSize, 0xEE);
        {
            platform::File archive(folder / "Tanks.azp", platform::OpenMode::CreateExclusive);
            archive::WriteDirectory(archive, entries, piece);
        }
        EXPECT_EQ(ReadWholeFile(folder / "Tanks.azp"), expected) << pieceSize;
        std::filesystem::remove(folder / "Tanks.azp");
    }
}

TEST(ArchiveFormat, ANameTooLongForItsFieldIsRefusedBeforeAnythingIsWritten) {
    const std::string tooLong(256, 'n');
    const std::vector<DirectoryEntry> entries = {{"hull", 0, 0}, {tooLong, 0, 0}};
    TempFolder folder;
    std::vector<unsigned char> piece(platform::kPieceSize);
    platform::File archive(folder / "Tanks.azp", platform::OpenMode::CreateExclusive);
    EXPECT_THROW(archive::WriteDirectory(archive, entries, piece), std::length_error);
    EXPECT_EQ(archive.Size(), 0);
}

}  // namespace
}  // namespace quelm::testing

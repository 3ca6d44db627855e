/*
 * Checks the conversions between an entry's image block and a TGA picture. WritePictureOfEntry
 * writes hull.tga from an entry's bytes, read from a whole file or a range of an archive after
 * ReadEntryHead. RebuildEntryFromPicture builds the block back from hull.tga using the anchors it
 * is given. The expected bytes of both formats are composed here field by field, independent of
 * the code under test. Each test runs in a fresh folder. The failure cases check that earlier
 * files keep their bytes and that no extra file is left behind.
 */
#include "images/image_block.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace quelm::images {
namespace {

namespace fs = std::filesystem;
using testing::Int32Bytes;
using testing::MakeReadOnly;
using testing::ReadWholeFile;
using testing::RemoveAll;
using testing::Uint16Bytes;
using testing::WriteWholeFile;

// The TGA header as it must be written, composed here field by field: 16-bit
// true-colour, bottom row first, one attribute bit.
std::string TgaHeader(std::uint16_t width, std::uint16_t height) {
    // 12 fixed bytes (type 2 at byte 2), then the width, the height and two bytes (16 bits per
    // pixel, descriptor 1): 18 bytes in all.
    return std::string("\0\0\x02\0\0\0\0\0\0\0\0\0", 12) + Uint16Bytes(width) + Uint16Bytes(height) +
           std::string("\x10\x01", 2);
}

std::string Pattern(std::size_t length, unsigned seed = 1) {
    std::string bytes(length, '\0');
    // The seed shifts the pattern, so two patterns of equal length differ.
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 7 + seed) & 0xFF);
    return bytes;
}

std::string Zeros(std::size_t length) { return std::string(length, '\0'); }

std::string AnchorBytes(const AnchorRecord& anchors) {
    return Int32Bytes(anchors.hullX) + Int32Bytes(anchors.hullY) + Int32Bytes(anchors.turretX) +
           Int32Bytes(anchors.turretY);
}

// A block header as the game may hold it: slot 0 as given, every other byte non-zero.
std::string GameBlockHeader(std::int32_t width, std::int32_t height, const AnchorRecord& slot0 = {}) {
    // Slot 0's anchors occupy bytes 8 to 23 and its width and height bytes 280 to 287. The same
    // offsets appear in RebuiltBlock below.
    std::string header(kBlockHeaderSize, '\x5A');
    header.replace(8, 16, AnchorBytes(slot0));
    header.replace(280, 8, Int32Bytes(width) + Int32Bytes(height));
    return header;
}

// The block that the picture converts back into, composed here field by field.
std::string RebuiltBlock(const AnchorRecord& anchors, std::uint16_t width, std::uint16_t height,
                         const std::string& pixels) {
    // 484 = 8 leading bytes + 17 anchor slots x 16 + 17 size slots x 8 + 17 x 4 zero bytes. The
    // second field is this header length plus the pixel bytes.
    std::string block = Int32Bytes(0) + Int32Bytes(static_cast<std::int32_t>(484 + pixels.size()));
    for (int slot = 0; slot < 17; ++slot) block += AnchorBytes(anchors);
    for (int slot = 0; slot < 17; ++slot) block += Int32Bytes(width) + Int32Bytes(height);
    return block + Zeros(17 * 4) + pixels;
}

// Runs in a fresh folder.
class ImageBlockTest : public ::testing::Test {
protected:
    std::string Folder() const { return folder_.WithSeparator(); }
    std::string EntryPath() const { return folder_ / "hull"; }
    std::string PicturePath() const { return folder_ / "hull.tga"; }
    // Counting the folder's entries shows whether any temporary file was left behind.
    std::size_t FolderFileCount() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_.Path()), {}));
    }

    // Passes only if the action throws a std::exception whose text matches exactly.
    void ExpectFailure(const std::function<void()>& action, const std::string& text) {
        try {
            action();
            ADD_FAILURE() << "no failure, expected: " << text;
        } catch (const std::exception& failure) {
            EXPECT_EQ(failure.what(), text);
        }
    }

    // Writes hull.tga from the entry's bytes in the file at path (the entry
    // file itself by default): size bytes from offset, or all of it.
    void ExtractPicture(const std::string& path = "", std::int64_t offset = 0, std::int64_t size = -1) {
        // A size below zero takes the whole file. The archive case passes an offset and size, so
        // the bytes after the entry stay out of reach.
        platform::File source(path.empty() ? EntryPath() : path, platform::OpenMode::ReadShared);
        const EntryBytes entry{source, offset, size < 0 ? source.Size() : size};
        WritePictureOfEntry(platform::Folder(Folder()), "hull", entry, ReadEntryHead(entry), piece_);
    }

    testing::TempFolder folder_;
    // Anchors at the int32 extremes make any narrowed or sign-changed field show up in the bytes.
    const AnchorRecord anchors_{INT32_MIN, -1, 0, INT32_MAX};
    std::vector<unsigned char> piece_ = std::vector<unsigned char>(platform::kPieceSize);
};

TEST(PixelByteCountTest, HoldsTheLargestPicture) {
    EXPECT_EQ(PixelByteCount(0, 65535), 0u);
    // Two bytes per pixel: 65535 x 65535 x 2 = 8,589,672,450, which is more than 32 bits can hold.
    EXPECT_EQ(PixelByteCount(65535, 65535), 8589672450u);
}

TEST_F(ImageBlockTest, ExtractWritesHeaderAndPixelsOfSlotZeroSize) {
    struct Case {
        const char* label;
        std::string block;
        std::string picture;
    };
    // Sizes are cut to their low 16 bits: 70000 - 65536 = 4464, and 65536 becomes 0. Missing
    // pixels are filled with zeros, so 4 x 2 x 2 = 16 bytes minus the 5 present leaves 11. A block
    // cut at 282 bytes yields a height of 0.
    const std::vector<Case> cases = {
        {"pixels unchanged, bytes after them left out", GameBlockHeader(3, 2) + Pattern(12) + "TAIL",
         TgaHeader(3, 2) + Pattern(12)},
        {"width 0", GameBlockHeader(0, 5) + Pattern(10), TgaHeader(0, 5)},
        {"height 0", GameBlockHeader(5, 0) + Pattern(10), TgaHeader(5, 0)},
        {"width 70000 cut to 4464", GameBlockHeader(70000, 1) + Pattern(2 * 4464 + 6),
         TgaHeader(4464, 1) + Pattern(2 * 4464)},
        {"height 65536 cut to 0", GameBlockHeader(2, 65536) + Pattern(8), TgaHeader(2, 0)},
        {"width 65535 kept whole", GameBlockHeader(65535, 1) + Pattern(2 * 65535),
         TgaHeader(65535, 1) + Pattern(2 * 65535)},
        {"short block: missing pixels are zero", GameBlockHeader(4, 2) + Pattern(5),
         TgaHeader(4, 2) + Pattern(5) + Zeros(11)},
        {"header only", GameBlockHeader(2, 2), TgaHeader(2, 2) + Zeros(8)},
        {"ends inside the width: the height reads as zero", GameBlockHeader(3, 2).substr(0, 282), TgaHeader(3, 0)},
        {"empty entry file", "", TgaHeader(0, 0)},
    };
    const std::string archivePath = folder_ / "archive";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteWholeFile(EntryPath(), c.block);
        // A longer picture already in place must end up fully replaced, leaving no trailing bytes.
        WriteWholeFile(PicturePath(), Pattern(300000, 9));  // an older, longer picture is replaced

        ExtractPicture();

        EXPECT_EQ(ReadWholeFile(PicturePath()), c.picture);
        EXPECT_EQ(ReadWholeFile(EntryPath()), c.block);

        // The same entry amid other bytes of an archive: the bytes behind it are not its own.
        WriteWholeFile(archivePath, "LEAD" + c.block + Pattern(300000, 5));
        // Offset 4 skips "LEAD", and the size keeps the pattern after the entry from being read as
        // pixels.
        ExtractPicture(archivePath, 4, static_cast<std::int64_t>(c.block.size()));
        EXPECT_EQ(ReadWholeFile(PicturePath()), c.picture) << "from an archive";
    }
}

TEST_F(ImageBlockTest, ExtractThrowsPixelCopyErrorNamingThePictureWhenThePixelsCannotBeHeld) {
    WriteWholeFile(PicturePath(), "earlier picture");
    // 2 x 65535 x 16385 = 2,147,581,950, just above 2^31 = 2,147,483,648.
    for (std::int32_t height : {16385, 65535}) {  // 2 x 65535 x 16385 is just past 2^31
        SCOPED_TRACE(height);
        // Only 64 pixel bytes exist, so the failure must follow from the header's sizes alone.
        WriteWholeFile(EntryPath(), GameBlockHeader(65535, height) + Pattern(64));

        ExpectFailure([&] { ExtractPicture(); },
                      PicturePath() + ": " +
                          std::to_string(PixelByteCount(65535, static_cast<std::uint16_t>(height))) +
                          " pixel bytes, more than an entry can hold (2 GiB)");

        EXPECT_EQ(ReadWholeFile(PicturePath()), "earlier picture") << "kept until a new picture is whole";
    }
}

TEST_F(ImageBlockTest, ExtractLetsCreateFailuresThrough) {
    WriteWholeFile(EntryPath(), GameBlockHeader(1, 1) + "px");
    WriteWholeFile(PicturePath(), "old picture");
    // A read-only picture cannot be replaced. The failure names the picture, and its old bytes
    // survive.
    MakeReadOnly(PicturePath());
    ExpectFailure([&] { ExtractPicture(); },
                  "Cannot create file " + PicturePath());
    EXPECT_EQ(ReadWholeFile(PicturePath()), "old picture");
}

TEST_F(ImageBlockTest, ImportBuildsTheBlockFromThePicture) {
    struct Case {
        const char* label;
        std::string picture;
        std::string block;
    };
    // The picture's other layouts are the reader's cases (tga_reader_test).
    const std::vector<Case> cases = {
        {"pixels unchanged, footer left out", TgaHeader(3, 2) + Pattern(12) + "TRUEVISION-XFILE",
         RebuiltBlock(anchors_, 3, 2, Pattern(12))},
        {"width 0", TgaHeader(0, 7) + Pattern(4), RebuiltBlock(anchors_, 0, 7, "")},
        {"height 0", TgaHeader(7, 0) + Pattern(4), RebuiltBlock(anchors_, 7, 0, "")},
        {"width 65535 widened unsigned", TgaHeader(65535, 1) + Pattern(2 * 65535),
         RebuiltBlock(anchors_, 65535, 1, Pattern(2 * 65535))},
        {"an image ID is skipped", "\x03" + TgaHeader(3, 2).substr(1) + "IDX" + Pattern(12),
         RebuiltBlock(anchors_, 3, 2, Pattern(12))},
    };
    // Pixel bytes come from the picture's width and height: a 65535 width stays 65535, bytes past
    // the pixels are dropped, and an ID length of 3 skips "IDX".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteWholeFile(PicturePath(), c.picture);
        // An older, longer entry file must be fully replaced.
        WriteWholeFile(EntryPath(), Pattern(300000, 5));  // an older, longer entry file is replaced

        RebuildEntryFromPicture(Folder(), "hull", anchors_);

        EXPECT_EQ(ReadWholeFile(EntryPath()), c.block);
        EXPECT_EQ(ReadWholeFile(PicturePath()), c.picture);
        // Two files means the picture and the entry file, with no temporary file left.
        EXPECT_EQ(FolderFileCount(), 2u);
    }
}

TEST_F(ImageBlockTest, BlockToPictureAndBackKeepsSlotZeroAndPixels) {
    const AnchorRecord slot0{5, -6, 7, -8};
    // "TAIL" is not carried through: the round trip keeps only slot 0's anchors and the pixels.
    WriteWholeFile(EntryPath(), GameBlockHeader(3, 2, slot0) + Pattern(12) + "TAIL");

    ExtractPicture();
    RebuildEntryFromPicture(Folder(), "hull", slot0);

    EXPECT_EQ(ReadWholeFile(EntryPath()), RebuiltBlock(slot0, 3, 2, Pattern(12)));
}

TEST_F(ImageBlockTest, AnUneditedPictureLeavesItsEntryFileInPlace) {
    WriteWholeFile(PicturePath(), TgaHeader(2, 1) + Pattern(4));
    RebuildEntryFromPicture(Folder(), "hull", anchors_);
    // In whole seconds, which is all that the standard library sets on Windows.
    const auto longAgo =
        std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now() - std::chrono::hours(24));
    // The time is floored to whole seconds so it can be compared exactly after being set.
    fs::last_write_time(EntryPath(), longAgo);

    RebuildEntryFromPicture(Folder(), "hull", anchors_);
    // Rebuilding from the same picture is expected to leave the file's time untouched.
    EXPECT_EQ(fs::last_write_time(EntryPath()), longAgo) << "the same block is not written again";
    EXPECT_EQ(FolderFileCount(), 2u);

    // A change in the pixels alone must lead to a rewritten entry file.
    WriteWholeFile(PicturePath(), TgaHeader(2, 1) + Pattern(4, 9));
    RebuildEntryFromPicture(Folder(), "hull", anchors_);
    EXPECT_EQ(ReadWholeFile(EntryPath()), RebuiltBlock(anchors_, 2, 1, Pattern(4, 9)));
}

TEST_F(ImageBlockTest, ImportFailureLeavesTheEntryFileAsItWas) {
    struct Case {
        const char* label;
        std::function<void()> arrange;
        std::string failure;
    };
    const std::string picture = TgaHeader(2, 1) + Pattern(4);
    // The pixel failures follow from the header's sizes: 4 x 2 needs 16 pixel bytes but 15 are
    // given, and 17 bytes is one short of the 18-byte header.
    const std::vector<Case> cases = {
        {"missing picture", [] {}, "Cannot open file " + PicturePath()},
        {"read-only picture",
         [&] {
             WriteWholeFile(PicturePath(), picture);
             MakeReadOnly(PicturePath());
         },
         "Cannot open file " + PicturePath()},
        {"read-only entry file",
         [&] {
             WriteWholeFile(PicturePath(), picture);
             MakeReadOnly(EntryPath());
         },
         "Cannot create file " + EntryPath()},
        {"pixels that cannot be held", [&] { WriteWholeFile(PicturePath(), TgaHeader(65535, 16385)); },
         "hull.tga: 65535 x 16385 pixels, more than an image block can hold: make the picture smaller"},
        {"a picture that ends before its last pixel",
         [&] { WriteWholeFile(PicturePath(), TgaHeader(4, 2) + Pattern(15)); },
         "hull.tga: the file ends before all its 4 x 2 pixels: save the picture again"},
        {"a picture that ends inside its header",
         [&] { WriteWholeFile(PicturePath(), TgaHeader(2, 3).substr(0, 17)); },
         "hull.tga: 17 bytes, too short for a TGA picture: save it as TGA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from only the old entry file, whatever an earlier case left behind.
        RemoveAll(EntryPath());
        RemoveAll(PicturePath());
        WriteWholeFile(EntryPath(), "old entry file");
        c.arrange();
        // Counted after arrange(), so a failure must add no file to what the case itself wrote.
        const std::size_t filesBefore = FolderFileCount();

        ExpectFailure([&] { RebuildEntryFromPicture(Folder(), "hull", anchors_); }, c.failure);

        EXPECT_EQ(ReadWholeFile(EntryPath()), "old entry file");
        EXPECT_EQ(FolderFileCount(), filesBefore);
    }
}

TEST_F(ImageBlockTest, AFailedWriteIsNoticed) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no file size limit to stand in for a full disk";
#else
    using testing::FileSizeLimit;
    WriteWholeFile(EntryPath(), GameBlockHeader(100, 100) + Pattern(20000));
    {
        // Writes are capped at 1000 bytes, so the 20,000 pixel bytes (100 x 100 x 2) cannot all be
        // written.
        FileSizeLimit fullDisk(1000);
        EXPECT_THROW(ExtractPicture(), PixelCopyError);
        EXPECT_FALSE(fs::exists(PicturePath())) << "a cut picture is never put in place";
    }
    // The picture is written outside the cap. The rebuild below must then fail while the entry
    // file keeps its old bytes.
    WriteWholeFile(PicturePath(), TgaHeader(100, 100) + Pattern(20000, 3));
    {
        FileSizeLimit fullDisk(1000);
        EXPECT_THROW(RebuildEntryFromPicture(Folder(), "hull", anchors_), platform::FileError);
    }
    EXPECT_EQ(ReadWholeFile(EntryPath()), GameBlockHeader(100, 100) + Pattern(20000));
    // Two files: the failed rebuild left no temporary file.
    EXPECT_EQ(FolderFileCount(), 2u);
#endif
}

}  // namespace
}  // namespace quelm::images

/*
 * Tests the archive check, which reads an archive's entry count, directory and entries and reports
 * each fault as a finding keyed by the archive's path or by an entry's name. The fixture writes
 * the bytes to a temporary archive and runs CheckArchive on the path. Where a listing can read the
 * directory, it also runs CheckListedArchive on the listed entries and expects the same findings.
 * Archives are built byte by byte: a 4-byte count, then 264 bytes an entry, so n entries take 4 +
 * 264n bytes, 268 for one and 796 for three; image blocks start with a 484-byte header.
 */
#include "checks/archive_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/archive_format.h"
#include "platform/file.h"
#include "support/archive_fixtures.h"
#include "support/findings.h"
#include "support/image_fixtures.h"
#include "support/test_support.h"

namespace quelm::testing {
namespace {

using checks::CheckArchive;

const std::string kPixels(8, 'p');                              // 2 x 2 pixels
// The 484-byte header plus the 8 pixel bytes makes 492.
const std::string kBlock = ImageBlock({1, 2, 3, 4}, 2, 2, kPixels);  // 492 bytes

// An image block whose slot-0 width and height and whose block-size field
// are set as given, followed by `pixelBytes` pixel bytes.
std::string BlockWith(std::int32_t width, std::int32_t height, std::int32_t blockSize, std::size_t pixelBytes) {
    // An empty, 0 x 0 header is overwritten in place below, so the block stays 484 + pixelBytes
    // bytes long.
    std::string block = ImageBlock({}, 0, 0, std::string(pixelBytes, 'p'));
    // Bytes 4 to 7 hold the block-size field, which the check compares with the entry's size.
    block.replace(4, 4, Int32Bytes(blockSize));
    // Bytes 280 to 287 hold slot 0's width then height, 4 bytes each.
    block.replace(280, 8, Int32Bytes(width) + Int32Bytes(height));
    return block;
}

// The entries as a listing reads them, for the check that takes them so.
DirectoryEntries Listed(const std::string& path) {
    // ReadDirectoryEntries throws platform::FileError when the file cannot hold the directory its
    // count announces.
    platform::File archive(path, platform::OpenMode::ReadShared);
    return archive::ReadDirectoryEntries(archive);
}

// Gives CheckListedArchive the two-argument shape that Collected takes; the path still keys
// findings about the archive itself.
Findings CollectedFromListing(const std::string& path, const DirectoryEntries& entries) {
    return Collected([&](const std::string& checked, const FindingSink& report) {
        checks::CheckListedArchive(checked, entries, report);
    }, path);
}

class ArchiveCheck : public ::testing::Test {
protected:
    // The findings of the check; those of the check handed the listed
    // entries, where a listing reads the archive, are the same.
    Findings Check(const std::string& bytes) {
        WriteWholeFile(path_, bytes);
        const Findings findings = Collected(CheckArchive, path_);
        try {
            // Listed reads the file just written, so both passes see the same bytes.
            EXPECT_EQ(CollectedFromListing(path_, Listed(path_)), findings) << "from the listing";
        } catch (const platform::FileError&) {
            // A listing refuses a directory that the file cannot hold.
        }
        return findings;
    }

    // Declared before path_, which is built from it; members initialise in declaration order.
    TempFolder folder_;
    std::string path_ = folder_ / "Tanks.azp";
};

// The last archive's block-size field is raised to 496 = 484 + 8 pixel bytes + 4 tail bytes so
// that it matches its entry.
TEST_F(ArchiveCheck, SoundArchivesGiveNoFindings) {
    for (const std::string& bytes : {
             Int32Bytes(0),
             PackedArchive({{"hull", kBlock}, {"track_spr", "sprite"}, {"empty_spr", ""}}),
             // a block with bytes after its pixels, and a sprite of zero bytes at the very end
             PackedArchive({{"hull", ImageBlock({}, 2, 2, kPixels + "tail").replace(4, 4, Int32Bytes(496))},
                            {"end_spr", ""}}),
         }) {
        EXPECT_EQ(Check(bytes), Findings{}) << bytes.size();
    }
}

// Each case gives exactly one finding, keyed by the archive's path, and no finding about any
// entry.
TEST_F(ArchiveCheck, AnEntryCountThatCannotBeReadOrDoesNotFitIsOneFindingAboutTheArchive) {
    struct Case {
        std::string bytes;
        std::string finding;
    };
    // Three entries need 4 + 3 × 264 = 796 bytes against the 300 written; the largest count needs
    // 4 + 264 × 2147483647 = 566935682812 bytes, beyond 32 bits, against a file of 4.
    for (const Case& each : std::vector<Case>{
             {"", "0 bytes, too short to hold an entry count"},
             {std::string("\1\0\0", 3), "3 bytes, too short to hold an entry count"},
             {Int32Bytes(-1) + std::string(300, 'x'), "an entry count of -1: the listing shows no entries"},
             {Int32Bytes(3) + std::string(296, 'x'),
              "the directory of 3 entries needs 796 bytes, but the file has only 300"},
             {Int32Bytes(2147483647),
              "the directory of 2147483647 entries needs 566935682812 bytes, but the file has only 4"},
         }) {
        EXPECT_EQ(Check(each.bytes), (Findings{{path_, each.finding}})) << each.finding;
    }
}

// A label printed on failure, the archive's bytes, and the findings expected in directory order.
struct DamagedArchive {
    const char* what;
    std::string bytes;
    Findings findings;
};

class DamagedArchives : public ArchiveCheck, public ::testing::WithParamInterface<DamagedArchive> {};

// Place cases: one entry ends the directory at 268 and ten bytes follow, a 278-byte file. An
// offset of exactly 278 is already past the end, 268 + 14 runs 4 past it, and an empty entry is
// flagged only when its offset passes the end. Overlaps are judged by offset: c at 805 is set
// against a, which reaches 810, and an empty entry inside another gives no finding.
TEST_P(DamagedArchives, GiveTheirFindingsInDirectoryOrder) {
    EXPECT_EQ(Check(GetParam().bytes), GetParam().findings) << GetParam().what;
}

// Sprites ("spr" in the name) hold anything; their bytes show the places.
const std::string kTen(10, 's');
// 3 + 253 = 256 bytes fill the name field with no room for a NUL; the leading "spr" makes the
// entry a sprite.
const std::string kFullName = "spr" + std::string(253, 's');

// Findings of bytes past the end are marked so (false, true): the unpack
// writes them as zeros.
INSTANTIATE_TEST_SUITE_P(
    Places, DamagedArchives,
    ::testing::Values(
        DamagedArchive{"past the end", DirectoryBytes(1, {{"a_spr", 1000, 10}}) + kTen,
                       {{"a_spr", "its 10 bytes at offset 1000 lie past the end of the file (278 bytes): the unpack "
                                  "would write them as zeros", false, true}}},
        DamagedArchive{"at the end", DirectoryBytes(1, {{"a_spr", 278, 10}}) + kTen,
                       {{"a_spr", "its 10 bytes at offset 278 lie past the end of the file (278 bytes): the unpack "
                                  "would write them as zeros", false, true}}},
        DamagedArchive{"running past the end", DirectoryBytes(1, {{"a_spr", 268, 14}}) + kTen,
                       {{"a_spr", "its 14 bytes at offset 268 run 4 bytes past the end of the file (278 bytes): the "
                                  "unpack would write those as zeros", false, true}}},
        DamagedArchive{"empty, past the end", DirectoryBytes(1, {{"a_spr", 300, 0}}) + kTen,
                       {{"a_spr", "its offset 300 lies past the end of the file (278 bytes)", false, true}}},
        DamagedArchive{"negative", DirectoryBytes(2, {{"a_spr", -1, 10}, {"b_spr", 532, -2147483647 - 1}}) + kTen,
                       {{"a_spr", "a negative offset, -1: the unpack refuses the entry"},
                        {"b_spr", "a negative size, -2147483648: the unpack refuses the entry"}}},
        DamagedArchive{"in the directory", DirectoryBytes(1, {{"a_spr", 260, 10}}) + kTen,
                       {{"a_spr", "its bytes at offset 260 overlap the directory, which takes the first 268 bytes of "
                                  "the file"}}},
        DamagedArchive{"overlapping",
                       DirectoryBytes(3, {{"a_spr", 800, 10}, {"b_spr", 796, 10}, {"c_spr", 805, 1}}) + kTen + kTen,
                       {{"a_spr", "its bytes at offset 800 overlap those of entry 2 (b_spr) at offset 796"},
                        {"c_spr", "its bytes at offset 805 overlap those of entry 1 (a_spr) at offset 800"}}},
        DamagedArchive{"overlapping, then out of order",
                       DirectoryBytes(3, {{"a_spr", 800, 10}, {"b_spr", 805, 10}, {"c_spr", 796, 1}}) + kTen + kTen,
                       {{"b_spr", "its bytes at offset 805 overlap those of entry 1 (a_spr) at offset 800"}}},
        DamagedArchive{"shared, and empty entries inside others",
                       DirectoryBytes(3, {{"a_spr", 796, 10}, {"b_spr", 796, 10}, {"c_spr", 800, 0}}) + kTen,
                       {{"b_spr", "its bytes at offset 796 overlap those of entry 1 (a_spr) at offset 796"}}}));

// An exact repeat names the first entry with that name, and a case-only match names the first
// entry that matches ignoring case, so the fourth entry is a repeat of entry 2 and not a case
// clash with entry 1. An entry without a name is called "entry 1" and, lacking "spr", its 10 bytes
// are checked as an image block.
INSTANTIATE_TEST_SUITE_P(
    Names, DamagedArchives,
    ::testing::Values(
        DamagedArchive{"empty", DirectoryBytes(1, {{"", 268, 10}}) + kTen,
                       {{"entry 1", "an empty name"},
                        {"entry 1", "an image block of 10 bytes, shorter than its 484-byte header"}}},
        DamagedArchive{"repeated", DirectoryBytes(3, {{"a_spr", 796, 0}, {"b_spr", 796, 0}, {"a_spr", 796, 0}}),
                       {{"a_spr", "the same name as entry 1"}}},
        DamagedArchive{"differing only in case",
                       DirectoryBytes(4, {{"Hull_spr", 1060, 0}, {"hull_spr", 1060, 0}, {"HULL_spr", 1060, 0},
                                          {"hull_spr", 1060, 0}}),
                       {{"hull_spr", "the name differs only in case from that of entry 1 (Hull_spr): the unpack "
                                     "refuses the entry where its folder ignores case (Windows, FAT, exFAT, FUSE)"},
                        {"HULL_spr", "the name differs only in case from that of entry 1 (Hull_spr): the unpack "
                                     "refuses the entry where its folder ignores case (Windows, FAT, exFAT, FUSE)"},
                        {"hull_spr", "the same name as entry 2"}}},
        DamagedArchive{"leaving the folder", DirectoryBytes(2, {{"../a_spr", 532, 0}, {"/b_spr", 532, 0}}),
                       {{"../a_spr", "the name would place its entry file outside the unpack's folder"},
                        {"/b_spr", "the name would place its entry file outside the unpack's folder"}}},
        DamagedArchive{"not for the manifest", DirectoryBytes(1, {{"a b_spr", 268, 0}}),
                       {{"a b_spr", "the manifest cannot hold the name (line breaks, commas, blanks, quotes and "
                                    "control characters do not read back): the unpack refuses the entry"}}},
        DamagedArchive{"without its NUL", Int32Bytes(1) + kFullName + Int32Bytes(268) + Int32Bytes(0),
                       {{kFullName, "the name fills its 256-byte field without a NUL to end it"},
                        {kFullName, "the name cannot be a file name on this system: the unpack refuses the entry"}}}));

#ifdef _WIN32
// On Windows, aux is a reserved device name and a trailing dot is not kept in a file's name.
INSTANTIATE_TEST_SUITE_P(
    NamesOnWindows, DamagedArchives,
    ::testing::Values(DamagedArchive{
        "no file's name", DirectoryBytes(2, {{"aux.spr", 532, 0}, {"x_spr.", 532, 0}}),
        {{"aux.spr", "the name cannot be a file name on this system: the unpack refuses the entry"},
         {"x_spr.", "the name cannot be a file name on this system: the unpack refuses the entry"}}}));
#endif

// "SPR" in capitals does not make a sprite. In the pixel case, 3 x 2 pixels at 2 bytes each need
// 12 bytes but the entry holds 10, and the field's 496 differs from 484 + 10 = 494. Sides keep
// their low 16 bits: 65537 gives 1, and -1, read as 4294967295, gives 65535. Those 1 x 1 and 0 x
// 65535 pictures need no more bytes than their entries hold, and no pixel finding is expected.
// Where the entry leaves the file, only that is reported.
INSTANTIATE_TEST_SUITE_P(
    ImageBlocks, DamagedArchives,
    ::testing::Values(
        DamagedArchive{"shorter than the header, also named in capitals",
                       PackedArchive({{"hull_SPR", std::string(483, 'b')}}),
                       {{"hull_SPR", "an image block of 483 bytes, shorter than its 484-byte header"}}},
        DamagedArchive{"pixels beyond the entry", PackedArchive({{"hull", BlockWith(3, 2, 496, 10)}}),
                       {{"hull", "its 3 x 2 pixels need 12 bytes behind the header, but the entry holds 10: the "
                                 "unpack would write the rest as zeros"},
                        {"hull", "the block-size field says 496, but the entry holds 494 bytes"}}},
        DamagedArchive{"a block-size field of another size", PackedArchive({{"hull", BlockWith(2, 2, 0, 8)}}),
                       {{"hull", "the block-size field says 0, but the entry holds 492 bytes"}}},
        DamagedArchive{"wider than a picture", PackedArchive({{"hull", BlockWith(65537, 1, 486, 2)}}),
                       {{"hull", "a block of 65537 x 1 pixels, more than a picture's 65535 a side: the unpack's "
                                 "picture takes 1 x 1"}}},
        DamagedArchive{"a negative height", PackedArchive({{"hull", BlockWith(0, -1, 484, 0)}}),
                       {{"hull", "a block of 0 x 4294967295 pixels, more than a picture's 65535 a side: the "
                                 "unpack's picture takes 0 x 65535"}}},
        DamagedArchive{"not checked where the entry leaves the file",
                       DirectoryBytes(1, {{"hull", 268, 492}}) + std::string(100, 'b'),
                       {{"hull", "its 492 bytes at offset 268 run 392 bytes past the end of the file (368 bytes): "
                                 "the unpack would write those as zeros", false, true}}}));

// Among thousands of names, sorted a byte at a time, a repeated name and
// one differing only in case are found as among a few.
TEST_F(ArchiveCheck, RepeatedNamesAmongThousands) {
    // 4 + 264 × 3000 = 792004 bytes of directory; every entry is empty at that end, so only names
    // give findings.
    constexpr std::int32_t kCount = 3000;
    const std::int32_t end = 4 + 264 * kCount;
    std::vector<DirectoryEntry> entries;
    for (std::int32_t i = 0; i < kCount; ++i) entries.push_back({"n" + std::to_string(i) + "_spr", end, 0});
    // Index 2998 clashes in case with index 5, reported as entry 6 since entries count from 1;
    // index 2999 repeats index 7, entry 8.
    entries[kCount - 2].name = "N5_spr";
    entries[kCount - 1].name = "n7_spr";
    EXPECT_EQ(Check(DirectoryBytes(kCount, entries)),
              (Findings{{"N5_spr", "the name differs only in case from that of entry 6 (n5_spr): the unpack refuses the "
                                   "entry where its folder ignores case (Windows, FAT, exFAT, FUSE)"},
                        {"n7_spr", "the same name as entry 8"}}));
    // One name for all: its keys differ only in their entries' indexes, down to the last byte.
    for (DirectoryEntry& entry : entries) entry.name = "same_spr";
    // Every entry but the first repeats entry 1: 2999 findings.
    EXPECT_EQ(Check(DirectoryBytes(kCount, entries)), Findings(kCount - 1, {"same_spr", "the same name as entry 1"}));
}

// What the listing read is checked, not read again; a file whose entry
// count changed since is checked as it now is.
TEST_F(ArchiveCheck, FromAListingTakesTheListedEntriesWhileTheCountStillHolds) {
    // A 532-byte directory, then "xy" as the 1-byte entries at 532 and 533.
    WriteWholeFile(path_, DirectoryBytes(2, {{"a_spr", 532, 1}, {"b_spr", 533, 1}}) + "xy");
    const DirectoryEntries listed = Listed(path_);
    // Same count, now a repeated name: the old listing still says a_spr and b_spr, and no finding
    // shows the check took them instead of rereading the directory.
    WriteWholeFile(path_, DirectoryBytes(2, {{"a_spr", 532, 1}, {"a_spr", 533, 1}}) + "xy");
    EXPECT_EQ(CollectedFromListing(path_, listed), Findings{}) << "the entries as listed";
    // Three entries no longer match the two listed, so the check reads this directory and finds
    // its repeat.
    WriteWholeFile(path_, DirectoryBytes(3, {{"a_spr", 796, 1}, {"a_spr", 797, 1}, {"c_spr", 798, 1}}) + "xyz");
    EXPECT_EQ(CollectedFromListing(path_, listed), (Findings{{"a_spr", "the same name as entry 1"}}))
        << "a count changed since the listing";
    // A negative count gives the finding about the archive, as the path-only check does.
    WriteWholeFile(path_, Int32Bytes(-2));
    EXPECT_EQ(CollectedFromListing(path_, listed),
              (Findings{{path_, "an entry count of -2: the listing shows no entries"}}));
}

// The read-only file gives no findings and keeps its bytes; a missing file throws
// platform::FileError from both check paths rather than giving a finding.
TEST_F(ArchiveCheck, OnlyReadsAndReportsAFileThatCannotBeOpened) {
    const std::string bytes = PackedArchive({{"hull", kBlock}});
    WriteWholeFile(path_, bytes);
    MakeReadOnly(path_);
    EXPECT_EQ(Collected(CheckArchive, path_), Findings{}) << "a read-only archive can be checked";
    EXPECT_EQ(ReadWholeFile(path_), bytes);
    EXPECT_THROW(Collected(CheckArchive, folder_ / "Missing.azp"), platform::FileError);
    EXPECT_THROW(CollectedFromListing(folder_ / "Missing.azp", {}), platform::FileError);
}

}  // namespace
}  // namespace quelm::testing

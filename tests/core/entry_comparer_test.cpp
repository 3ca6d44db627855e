/*
 * Checks actions::EntryComparer, which judges two files in a folder against one archive entry: a
 * raw entry file "hull" and its TGA picture "hull.tga". Each file gets a Verdict of Same, Differs
 * or Other. For each call, the fixture rebuilds the folder with an archive "Tanks.azp" holding the
 * entry and writes the files asked for. It then runs an optional prepare step, opens the archive
 * for exclusive reading and compares. The cases cover changes early and late in the data, length
 * mismatches and short entries whose missing pixels count as zeros. They also cover files that are
 * read-only, held open or removed.
 */
#include "actions/entry_comparer.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "support/archive_fixtures.h"
#include "support/image_fixtures.h"
#include "support/test_support.h"

namespace quelm::testing {
namespace {

using actions::Verdict;

// 300 x 300 pixels: 180,000 bytes, more than one piece of the comparison.
constexpr std::uint16_t kSide = 300;

// Each byte is i * 7 + 1, so neighbouring bytes differ and a shifted or cut copy does not match by
// chance.
std::string Pixels(std::size_t count) {
    std::string pixels(count, '\0');
    for (std::size_t i = 0; i < count; ++i) pixels[i] = static_cast<char>(i * 7 + 1);
    return pixels;
}

// The byte at AT changed.
std::string Changed(std::string bytes, std::size_t at) {
    // XOR with 0x40 always flips one bit, so the byte is sure to differ from its old value.
    bytes[at] = static_cast<char>(bytes[at] ^ 0x40);
    return bytes;
}

class EntryComparerTest : public ::testing::Test {
protected:
    // The verdicts on the files "hull" and "hull.tga" standing as given,
    // against the entry "hull" of BYTES; a file not given is not compared.
    std::array<Verdict, 2> Compare(const std::string& bytes, const std::optional<std::string>& entryFile,
                                   const std::optional<std::string>& picture,
                                   const std::function<void()>& prepare = [] {}) {
        // Clearing the folder first keeps a file left by an earlier call from being compared.
        RemoveAll(folder_.Path());
        std::filesystem::create_directories(folder_.Path());
        WriteWholeFile(folder_ / "Tanks.azp", PackedArchive({{"hull", bytes}}));
        if (entryFile) WriteWholeFile(folder_ / "hull", *entryFile);
        if (picture) WriteWholeFile(folder_ / "hull.tga", *picture);
        prepare();
        // The archive is opened after prepare(), so a hook can alter the folder's files before the
        // comparison sees them.
        platform::File archive(folder_ / "Tanks.azp", platform::OpenMode::ReadExclusive);
        const platform::Folder folder(folder_.Path().string());
        // A file that was not written is passed as an empty name. The "picture alone" case expects
        // its verdict to be Other.
        return actions::EntryComparer(archive).Compare(folder, {"hull", 268, static_cast<std::int32_t>(bytes.size())},
                                                       entryFile ? "hull" : "", picture ? "hull.tga" : "");
    }

    TempFolder folder_;
};

TEST_F(EntryComparerTest, TellsFilesOfTheSameBytesFromThoseThatDiffer) {
    const std::string pixels = Pixels(2u * kSide * kSide);
    const std::string block = ImageBlock({1, 2, 3, 4}, kSide, kSide, pixels);
    const std::string picture = TgaPicture(kSide, kSide, pixels);
    // An entry that ends inside its pixels: those past its end are zeros.
    const std::string cut = block.substr(0, 100'000);
    const std::string cutPicture = TgaPicture(kSide, kSide, pixels.substr(0, 100'000 - 484) +
                                                                std::string(pixels.size() - (100'000 - 484), '\0'));
    const struct {
        const char* what;
        std::string entry;
        std::optional<std::string> entryFile, picture;
        std::array<Verdict, 2> expected;
    } cases[] = {
        {"both as the entry makes them", block, block, picture, {Verdict::Same, Verdict::Same}},
        {"a pixel changed in the second piece", block, block, Changed(picture, 150'000),
         {Verdict::Same, Verdict::Differs}},
        {"a byte of the entry file changed in the second piece", block, Changed(block, 170'000), picture,
         {Verdict::Differs, Verdict::Same}},
        {"both changed in the first byte", block, Changed(block, 0), Changed(picture, 0),
         {Verdict::Differs, Verdict::Differs}},
        {"the picture's header of another size", block, block, TgaPicture(kSide, kSide - 1, pixels),
         {Verdict::Same, Verdict::Differs}},
        {"an entry file a byte longer", block, block + "x", picture, {Verdict::Differs, Verdict::Same}},
        {"a picture a byte shorter", block, block, picture.substr(1), {Verdict::Same, Verdict::Differs}},
        {"an entry cut short, its picture's pixels zeros past its end", cut, cut, cutPicture,
         {Verdict::Same, Verdict::Same}},
        {"an entry cut short, a picture with its pixels", cut, cut, picture, {Verdict::Same, Verdict::Differs}},
        {"an entry with bytes past its pixels", block + "tail", block + "tail", picture,
         {Verdict::Same, Verdict::Same}},
        {"the picture alone", block, std::nullopt, picture, {Verdict::Other, Verdict::Same}},
        {"an entry that no picture can hold", ImageBlock({}, 65535, 65535, ""), ImageBlock({}, 65535, 65535, ""),
         TgaPicture(65535, 65535, ""), {Verdict::Same, Verdict::Other}},
    };
    // Per the case names, the offsets 150,000 and 170,000 fall in the second piece of the
    // 180,000-byte data. A change there is caught only if the comparison reads past the first
    // piece.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Compare(c.entry, c.entryFile, c.picture), c.expected);
    }
}

// Only a file that the unpack could replace is Same; one it could not is
// still told apart when it differs.
TEST_F(EntryComparerTest, AFileThatCannotBeReplacedIsNeverTheSame) {
    // A 1 x 1 block with two pixel bytes keeps these cases small; only the files' state varies.
    const std::string block = ImageBlock({1, 2, 3, 4}, 1, 1, "\x01\x80");
    const std::string picture = TgaPicture(1, 1, "\x01\x80");
    // A read-only entry file turns Same into Other, while a real difference is still reported as
    // Differs.
    const auto readOnly = [&] { MakeReadOnly(folder_ / "hull"); };
    EXPECT_EQ(Compare(block, block, picture, readOnly), (std::array{Verdict::Other, Verdict::Same}));
    EXPECT_EQ(Compare(block, "other", picture, readOnly), (std::array{Verdict::Differs, Verdict::Same}));

    std::optional<platform::File> holder;
    // Holding the picture open for shared reading during the comparison turns Same into Other for
    // the picture only.
    const auto held = [&] { holder.emplace(folder_ / "hull.tga", platform::OpenMode::ReadShared); };
    EXPECT_EQ(Compare(block, block, picture, held), (std::array{Verdict::Same, Verdict::Other}));
    // The handle is released before the next call, whose RemoveAll must clear the folder.
    holder.reset();
    EXPECT_EQ(Compare(block, block, "other", held), (std::array{Verdict::Same, Verdict::Differs}));
    holder.reset();

    // The picture is written and then deleted, so it is given by name but absent, and is judged
    // Other.
    const auto gone = [&] { RemoveAll(folder_ / "hull.tga"); };
    EXPECT_EQ(Compare(block, block, picture, gone), (std::array{Verdict::Same, Verdict::Other}));
}

}  // namespace
}  // namespace quelm::testing

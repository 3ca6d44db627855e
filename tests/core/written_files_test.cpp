/*
 * Tests WrittenFiles, the record an unpack keeps of which entry wrote each file. Claim(i) records
 * the files of entry i, which for p include p.tga. When a file was already written by an entry of
 * another name, Claim throws std::runtime_error naming that entry. WriterOf turns a file name into
 * the writing entry's number, or nullopt. With true as the second constructor argument, names that
 * differ only in case collide.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "actions/written_files.h"

namespace quelm::actions {
namespace {

// Offsets and sizes are zero because only the names decide which files collide.
DirectoryEntries Named(const std::vector<std::string>& names) {
    DirectoryEntries entries;
    for (const std::string& name : names) entries.push_back({name, 0, 0});
    return entries;
}

TEST(WrittenFiles, RefusesAFileThatAnEntryOfAnotherNameWrote) {
    // p.tga collides with p's picture, while p.tga.tga is free because the refused claim left
    // nothing behind. .//p names the same place as p.
    const DirectoryEntries entries = Named({"p", "p", "P", "p.tga", "p.tga.tga", ".//p"});
    WrittenFiles exact(entries, false);
    exact.Claim(0);
    EXPECT_NO_THROW(exact.Claim(1)) << "an entry of the very same name replaces its files";
    EXPECT_EQ(exact.WriterOf("p.tga"), 1u) << "and becomes their writer";
    EXPECT_NO_THROW(exact.Claim(2)) << "a folder that keeps case holds both";
    try {
        exact.Claim(3);
        FAIL() << "p.tga was p's picture";
    } catch (const std::runtime_error& failure) {
        EXPECT_STREQ(failure.what(), "The file p.tga was already written for the entry p in this unpack");
    }
    EXPECT_EQ(exact.WriterOf("p.tga.tga"), std::nullopt) << "a refused claim records nothing";
    EXPECT_NO_THROW(exact.Claim(4));
    EXPECT_THROW(exact.Claim(5), std::runtime_error) << "the same place as p";
    EXPECT_EQ(exact.WriterOf("./p"), 1u);

    const DirectoryEntries sprites = Named({"HULL_SPR2", "hull_spr2", "HULL_SPR2"});
    WrittenFiles folded(sprites, true);
    folded.Claim(0);
    EXPECT_THROW(folded.Claim(1), std::runtime_error);
    EXPECT_NO_THROW(folded.Claim(2));
}

// The record holds entry numbers only: a table filled to the brim still
// finds every file, and tells apart names whose keys share a slot.
TEST(WrittenFiles, FindsEveryFileOfManyEntries) {
    std::vector<std::string> names;
    // Every third name, for i = 0, 3, 6 and so on, ends in _spr, and those names get no .TGA file.
    for (int i = 0; i < 5000; ++i) names.push_back("hull_" + std::to_string(i) + (i % 3 == 0 ? "_spr" : ""));
    const DirectoryEntries entries = Named(names);
    WrittenFiles written(entries, true);
    // All 5000 names differ even with case folded, so no claim throws.
    for (std::size_t i = 0; i < entries.size(); ++i) written.Claim(i);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(written.WriterOf(FileKey(entries[i].name, false)), i);
        // Looked up with .TGA, which this case-folding record matches whatever case the picture
        // was recorded in.
        EXPECT_EQ(written.WriterOf(entries[i].name + ".TGA").has_value(), i % 3 != 0);
    }
    EXPECT_EQ(written.WriterOf("hull_5000"), std::nullopt);
}

}  // namespace
}  // namespace quelm::actions

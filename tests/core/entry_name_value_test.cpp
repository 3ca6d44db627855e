// The value in which the directory keeps an entry's name: short names inside
// it, longer ones in a block of their own, the same bytes either way.
#include "core/entry_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quelm {
namespace {

// Lengths on both sides of the longest name held inline (31 bytes), with
// bytes that a length or a marker might be mistaken for.
std::vector<std::string> NamesOfEveryKind() {
    std::vector<std::string> names = {"", "a", std::string("n\0ul", 4), "\xff\x1f\x20"};
    for (const std::size_t length : {30u, 31u, 32u, 33u, 255u, 256u}) {
        std::string name(length, '\xff');
        for (std::size_t i = 0; i < length; ++i) name[i] = static_cast<char>('a' + i % 26);
        names.push_back(name);
    }
    return names;
}

TEST(EntryNameValue, KeepsEveryNamesBytesThroughCopiesMovesAndAssignments) {
    const std::vector<std::string> names = NamesOfEveryKind();
    for (const std::string& text : names) {
        SCOPED_TRACE(text.size());
        std::optional<EntryName> original(std::in_place, text);
        EXPECT_EQ(original->View(), text);
        EXPECT_EQ(original->size(), text.size());
        EXPECT_EQ(std::string(original->begin(), original->end()), text);

        const EntryName copied(*original);
        EntryName assigned("earlier, long enough to be held in a block of its own");
        assigned = *original;
        EntryName moved(std::move(*original));
        EXPECT_TRUE(original->empty()) << "a moved name leaves nothing to free twice";
        original.reset();
        EXPECT_EQ(copied, text);
        EXPECT_EQ(assigned, text);
        EXPECT_EQ(moved, text);

        // Each name over each other one, inline and in a block alike.
        for (const std::string& other : names) {
            EntryName over(other);
            over = copied;
            EXPECT_EQ(over, text);
            EntryName movedOver(other);
            movedOver = EntryName(text);
            EXPECT_EQ(movedOver, text);
        }
        // Through references, as a compiler would warn of the plain forms.
        const EntryName& itself = assigned;
        assigned = itself;
        EntryName& movedItself = moved;
        moved = std::move(movedItself);
        EXPECT_EQ(assigned, text) << "assigned to itself";
        EXPECT_EQ(moved, text) << "moved to itself";
    }
}

TEST(EntryNameValue, ComparesAndJoinsAsItsBytes) {
    const std::string longName(40, 'z');
    EXPECT_EQ(EntryName("hull"), std::string("hull"));
    EXPECT_NE(EntryName("hull"), "hul");
    EXPECT_EQ(EntryName(longName), EntryName(longName));
    EXPECT_LT(EntryName("a"), "ab");
    EXPECT_LT(EntryName(longName), "\xe4") << "bytes compare unsigned, as in a std::string";
    EXPECT_GT("b", EntryName("a"));
    EXPECT_EQ(EntryName("hull") + ".tga", "hull.tga");
    EXPECT_EQ(EntryName(longName) + ".png", longName + ".png");
}

}  // namespace
}  // namespace quelm

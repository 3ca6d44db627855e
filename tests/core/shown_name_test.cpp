#include "core/shown_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelm {
namespace {

TEST(ShownName, EscapesControlBytesAndBackslashesThatWouldReadAsEscapes) {
    struct Case {
        std::string name;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"hull_olive", "hull_olive"},
        {"\a\b\t\n\v\f\r", "\\a\\b\\t\\n\\v\\f\\r"},
        {std::string("\0\x01\x1b\x1f\x7f", 5), "\\000\\001\\033\\037\\177"},
        {"a\\tb", "a\\\\tb"},          // a backslash before a letter of an escape
        {"a\\0\\7\\8", "a\\\\0\\\\7\\8"},  // before octal digits only
        {"\\\\x", "\\\\\\x"},          // the first before a backslash, the second before x
        {"a\\\x1b", "a\\\\\\033"},     // before a byte that is shown escaped
        {"C:\\Quelm\\", "C:\\Quelm\\"},  // before other letters and at the end
        {"gr\xc3\xbcn\x80\xff", "gr\xc3\xbcn\x80\xff"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShownName(c.name), c.shown) << c.shown;
        if (ShownAsIs(c.name)) {
            EXPECT_EQ(c.shown, c.name) << "ShownAsIs may only pass names that are not changed";
        }
    }
}

// The quick test looks at eight bytes a step: every byte value, at every
// place of a word and in the bytes after the last whole word.
TEST(ShownName, PlainLengthStopsAtTheFirstByteThatMayBeEscaped) {
    for (int value = 0; value < 256; ++value) {
        const char byte = static_cast<char>(value);
        const bool plain = value >= 0x20 && value != 0x7F && byte != '\\';
        for (std::size_t at = 0; at < 19; ++at) {
            std::string name(19, value == 'n' ? 'm' : 'n');
            name[at] = byte;
            name += '\x1b';  // a byte to stop at, after the name
            const std::string_view text(name.data(), 19);
            EXPECT_EQ(PlainLength(text), plain ? 19 : at) << value << " at " << at;
            EXPECT_EQ(ShownAsIs(text), plain) << value << " at " << at;
        }
    }
    EXPECT_TRUE(ShownAsIs(""));
}

}  // namespace
}  // namespace quelm

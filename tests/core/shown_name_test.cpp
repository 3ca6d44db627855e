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
    EXPECT_TRUE(ShownAsIs("hull_olive \xc3\xbc"));
}

}  // namespace
}  // namespace quelm

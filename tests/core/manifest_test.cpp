/*
 * Tests the manifest helpers. They cover the header and data lines the writer makes,
 * ManifestText's cut at the first Ctrl-Z, and ManifestLines splitting text into lines, from a
 * string or through a windowed ManifestSource. They also cover SplitFields, ParseNumber,
 * KeepsEntryFile, and ReadDataLine's sorting of a line into kinds. Round trips check that written
 * lines read back to the same name and anchors, and that a name which cannot survive a line reads
 * back as ShownName gives it.
 */
#include "images/manifest.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/shown_name.h"

namespace quelm::images {
namespace {

using namespace std::string_view_literals;

TEST(ManifestWriterTest, HeaderLineIsItsFixedTextAndCrLf) {
    const std::string line = ManifestHeaderLine();
    // The 146 bytes include the closing CR LF.
    EXPECT_EQ(line.size(), 146u);
    EXPECT_EQ(line,
              "Temp Name,Hull x,Hull Y,Turret X, Turret Y,Recompile switch 0=Do not build from Tgas "
              "(uses original *.nnt file for azp)) 1=Build image from Tgas\r\n");
}

TEST(ManifestWriterTest, DataLineHoldsNameAnchorsAndSwitchOne) {
    // Both lines end in the switch 1, the value that rebuilds from the picture.
    EXPECT_EQ(ManifestDataLine("X", {12, -3, 40, 0}), "X,12,-3,40,0,1\r\n");
    EXPECT_EQ(ManifestDataLine("hull_a1", {INT32_MIN, -1, 0, INT32_MAX}),
              "hull_a1,-2147483648,-1,0,2147483647,1\r\n");
}

// Each line copied before the next is read; their count agrees, and so do
// the bytes they took with the text's size.
std::vector<std::string> AllLines(ManifestLines lines, std::size_t textSize) {
    // Count is taken before any Next, so it must not depend on lines already read.
    const std::size_t count = lines.Count();
    std::vector<std::string> all;
    while (std::optional<std::string_view> line = lines.Next()) all.emplace_back(*line);
    EXPECT_EQ(all.size(), count);
    // Passed must equal the text up to the first Ctrl-Z, so later bytes never count.
    EXPECT_EQ(lines.Passed(), textSize);
    return all;
}

std::vector<std::string> AllLines(std::string_view text) {
    return AllLines(ManifestLines(text), ManifestText(text).size());
}

// TEXT as a file that is read in pieces.
ManifestSource SourceOf(std::string_view text) {
    // Reads up to count bytes from position, clamped to the end so a read past it copies 0 bytes;
    // the lambda holds only a view, so text must outlive it.
    return [text](std::int64_t position, char* buffer, std::size_t count) {
        return text.substr(std::min(static_cast<std::size_t>(position), text.size())).copy(buffer, count);
    };
}

TEST(ManifestWriterTest, WrittenLinesReadBack) {
    const AnchorRecord anchors{INT32_MIN, -1, 0, INT32_MAX};
    const std::string text = ManifestHeaderLine() + ManifestDataLine("hull_a1", anchors);

    const auto lines = AllLines(text);
    ASSERT_EQ(lines.size(), 2u);
    const auto fields = SplitFields(lines[1]);
    ASSERT_EQ(fields.size(), 6u);
    EXPECT_EQ(fields[0], "hull_a1");
    const AnchorRecord read{*ParseNumber(fields[1]), *ParseNumber(fields[2]), *ParseNumber(fields[3]),
                            *ParseNumber(fields[4])};
    EXPECT_EQ(read, anchors);
    // Switch 1 rebuilds the entry, so its file is not kept.
    EXPECT_FALSE(KeepsEntryFile(fields[5]));
}

TEST(ManifestReaderTest, TextEndsAtTheFirstCtrlZ) {
    // Everything from the first byte 26 on is dropped, while a NUL is kept.
    EXPECT_EQ(ManifestText("H\r\nA\x1a\r\nB\x1a"sv), "H\r\nA");
    EXPECT_EQ(ManifestText("\x1a" "A"sv), "");
    EXPECT_EQ(ManifestText("H\r\nA\0B"sv), "H\r\nA\0B"sv);
}

TEST(ManifestReaderTest, Lines) {
    struct Case {
        std::string_view text;
        std::vector<std::string_view> lines;
    };
    // CR alone or CR LF ends a line, but LF alone does not, so H\nA\nB\n is one line. A final line
    // end adds no empty line, though one more end after it does. In H\r\n\nA, the LF opens the
    // next line.
    const std::vector<Case> cases = {
        {"", {}},
        {"H", {"H"}},
        {"H\r\nA\r\n", {"H", "A"}},
        {"H\r\nA", {"H", "A"}},
        {"H\rA\r", {"H", "A"}},
        {"H\r\nA\r\n\r\n", {"H", "A", ""}},
        {"H\r\rA", {"H", "", "A"}},
        {"\r\n", {""}},
        {"H\nA\nB\n", {"H\nA\nB\n"}},
        {"H\n\r\nA", {"H\n", "A"}},
        {"H\r\n\nA", {"H", "\nA"}},
        {"H\r\nA\x1a\r\nB\r\n", {"H", "A"}},
        {"H\r\n\x1a", {"H"}},
        {"\x1a" "H\r\n", {}},
        {"H\r\0\r\n"sv, {"H", "\0"sv}},
        {"Header\r\nline one\rline two\r\n\r\nlast", {"Header", "line one", "line two", "", "last"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
        const std::vector<std::string> expected(c.lines.begin(), c.lines.end());
        // Windows of 1 to 3 bytes split CR LF pairs and Ctrl-Z across reads at every position.
        EXPECT_EQ(AllLines(c.text), expected);
        // Line ends, byte 26 and lines longer than the window cut by its edges.
        for (std::size_t window : {1u, 2u, 3u, 64u})
            EXPECT_EQ(AllLines(ManifestLines(SourceOf(c.text), window), ManifestText(c.text).size()), expected)
                << "window " << window;
    }
}

TEST(ManifestReaderTest, SplitFields) {
    struct Case {
        std::string_view line;
        std::vector<std::string> fields;
    };
    // Commas separate fields, and the blanks around them (tab, LF and byte 1 among them) are
    // dropped; a blank inside unquoted text also splits, as hull a1 shows. A leading comma gives
    // an empty field, while a trailing one adds none. Quotes hold commas, a doubled quote inside
    // them gives one quote, and a NUL ends the line.
    const std::vector<Case> cases = {
        {"X,12,-3,40,0,1", {"X", "12", "-3", "40", "0", "1"}},
        {"", {}},
        {" \t\x01\n ", {}},
        {",", {""}},
        {",X", {"", "X"}},
        {"X,", {"X"}},
        {"X , \t", {"X"}},
        {"X,,Y", {"X", "", "Y"}},
        {"X, ,Y", {"X", "", "Y"}},
        {"  X  ,  Y  ", {"X", "Y"}},
        {"hull a1,1", {"hull", "a1", "1"}},
        {"X\tY\nZ", {"X", "Y", "Z"}},
        {"\"a, b\",1", {"a, b", "1"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"\"\"", {""}},
        {"\"\",X", {"", "X"}},
        {"\"ab\"cd", {"ab", "cd"}},
        {"x\"y\",z", {"x\"y\"", "z"}},
        {"\"abc", {"ab"}},
        {"X,\"a\"\"bc", {"X", "a\"b"}},
        {"\"ab\"\"", {"ab"}},
        {"\"a", {""}},
        {"\"", {""}},
        {"X,Y\0,Z"sv, {"X", "Y"}},
        {"\"a\0b\""sv, {""}},
        {"\xe4\xf6,\x7f", {"\xe4\xf6", "\x7f"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.line)));
        EXPECT_EQ(SplitFields(c.line), c.fields);
    }
}

TEST(ManifestReaderTest, ParseNumber) {
    struct Case {
        std::string_view field;
        std::optional<std::int32_t> value;
    };
    // Decimal with an optional sign, or $ and hex read as 32 bits, so $80000000 is INT32_MIN and
    // $FFFFFFFF is -1. Leading spaces pass, but a tab or trailing blank does not. Leading zeros
    // are fine, and any value beyond 32 bits is refused.
    const std::vector<Case> cases = {
        {"0", 0},
        {"12", 12},
        {"-3", -3},
        {"+7", 7},
        {"007", 7},
        {"  12", 12},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-0", 0},
        {"$10", 16},
        {"$ff", 255},
        {"$7FFFFFFF", INT32_MAX},
        {"$80000000", INT32_MIN},
        {"$FFFFFFFF", -1},
        {"$000000000A", 10},
        {" $A", 10},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"$", std::nullopt},
        {"7a", std::nullopt},
        {"12 ", std::nullopt},
        {"\t12", std::nullopt},
        {"1 2", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
        {"+$1", std::nullopt},
        {"-$1", std::nullopt},
        {"$G", std::nullopt},
        {"0x10", std::nullopt},
        {"1.5", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"$100000000", std::nullopt},
        {"12\0"sv, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.field)));
        EXPECT_EQ(ParseNumber(c.field), c.value);
    }
}

TEST(ManifestReaderTest, OnlyExactlyZeroKeepsTheEntryFile) {
    // Only the exact one-byte text 0 keeps the file; 00, -0 and padded zeros do not.
    EXPECT_TRUE(KeepsEntryFile("0"));
    for (std::string_view other : {"00"sv, "0 "sv, " 0"sv, "-0"sv, "1"sv, "2"sv, "no"sv, ""sv, "0\0"sv}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(other)));
        EXPECT_FALSE(KeepsEntryFile(other));
    }
}

TEST(ManifestReaderTest, DataLines) {
    using Kind = DataLine::Kind;
    struct Case {
        std::string_view line;
        Kind kind;
        std::string name;
        std::size_t fieldCount;
        std::array<std::string, 4> anchorFields;
    };
    // A name ending in lower-case _spr, or a switch of exactly 0, keeps the entry file and reads
    // no anchors, so anchorFields stays empty. Any other line needs six fields. A lower-case
    // failed switch, quoted or not, marks NotUnpacked, while FAILED rebuilds. Fields past six are
    // counted only.
    const std::vector<Case> cases = {
        {"", Kind::NoFields, "", 0, {}},
        {" \t", Kind::NoFields, "", 0, {}},
        {"track_spr", Kind::KeepsEntryFile, "track_spr", 1, {}},
        {"track_spr,x,y,z,w,1", Kind::KeepsEntryFile, "track_spr", 6, {}},
        {"hull,1,2,3,4,0", Kind::KeepsEntryFile, "hull", 6, {}},
        {"hull,1,2,3,4", Kind::TooFewFields, "hull", 5, {}},
        {"hull,1,2,3,0", Kind::TooFewFields, "hull", 5, {}},
        {"hull,1,2,3,4,00", Kind::Rebuilds, "hull", 6, {"1", "2", "3", "4"}},
        {"\"a b\", $A,-1, x ,4,1,more", Kind::Rebuilds, "a b", 7, {"$A", "-1", "x", "4"}},
        {",1,2,3,4,1", Kind::Rebuilds, "", 6, {"1", "2", "3", "4"}},
        {"track_spr,0,0,0,0,failed", Kind::NotUnpacked, "track_spr", 6, {}},
        {"hull,1,2,3,4,failed,1", Kind::NotUnpacked, "hull", 7, {}},
        {"hull,1,2,3,4,\"failed\"", Kind::NotUnpacked, "hull", 6, {}},
        {"hull,1,2,3,4,FAILED", Kind::Rebuilds, "hull", 6, {"1", "2", "3", "4"}},
        {"hull,1,2,3,4,1,\"x y\",,z\"\"", Kind::Rebuilds, "hull", 9, {"1", "2", "3", "4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.line)));
        const DataLine line = ReadDataLine(c.line);
        EXPECT_EQ(line.kind, c.kind);
        EXPECT_EQ(line.name, c.name);
        EXPECT_EQ(line.fieldCount, c.fieldCount);
        EXPECT_EQ(line.anchorFields, c.anchorFields);
    }
}

// Whatever the name, the line of an entry that was not unpacked reads back
// as one such line, naming the entry as messages show it, and no longer
// than the unpack set room aside for.
TEST(ManifestWriterTest, ALineOfAnEntryNotUnpackedReadsBackWhateverItsName) {
    for (std::string_view name :
         {"hull"sv, "a,b c"sv, "line\r\nbreak"sv, "q\"uote\""sv, "\"lead"sv, ""sv, "nul\0\x1a"sv}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(name)));
        // Whatever bytes the name holds, the line must read back as exactly one line.
        const std::string line = NotUnpackedLine(name);
        ManifestLines lines(line);
        const std::optional<std::string_view> first = lines.Next();
        ASSERT_TRUE(first);
        EXPECT_FALSE(lines.Next());
        const DataLine read = ReadDataLine(*first);
        EXPECT_EQ(read.kind, DataLine::Kind::NotUnpacked);
        EXPECT_EQ(read.fieldCount, 6u);
        EXPECT_EQ(read.name, ManifestReadsBack(name) ? std::string(name) : ShownName(name));
        // The bound covers this line and also a data line whose four anchors are INT32_MIN, the
        // longest number text.
        EXPECT_LE(line.size(), LongestManifestLine(name));
        EXPECT_LE(ManifestDataLine(name, {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN}, "0").size(),
                  LongestManifestLine(name));
    }
}

TEST(ManifestReaderTest, AnchorsNameTheFirstFieldThatIsNoNumber) {
    // $10 reads as 16, and the space before 7 is skipped.
    EXPECT_EQ(ReadDataLine("hull,$10,-3, 7,0,1").Anchors(), (AnchorRecord{16, -3, 7, 0}));
    // x is the first field that is no number, so 4.5 and y after it go unnamed.
    try {
        (void)ReadDataLine("hull,1,x,4.5,y,1").Anchors();
        ADD_FAILURE() << "no failure";
    } catch (const std::invalid_argument& failure) {
        EXPECT_STREQ(failure.what(), "'x' is not a valid integer value");
    }
}

TEST(ManifestReaderTest, ReadsBackOnlyNamesThatSurviveTheLine) {
    // Names holding blanks, commas, quotes, line ends, NUL or Ctrl-Z would split or end the line,
    // so they do not read back; a slash, a dot or a $ does.
    for (std::string_view name : {"hull"sv, "hull_spr2"sv, "a.b-c"sv, "sub/hull"sv, "\xe9t\xe9"sv, "$1"sv})
        EXPECT_TRUE(ManifestReadsBack(name)) << name;
    for (std::string_view name : {"a\rb"sv, "a\nb"sv, "a,b"sv, "a b"sv, "\"q"sv, "a\x1a"sv, "a\tb"sv,
                                  "a\0b"sv, "\r"sv})
        EXPECT_FALSE(ManifestReadsBack(name)) << ::testing::PrintToString(std::string(name));
}

}  // namespace
}  // namespace quelm::images

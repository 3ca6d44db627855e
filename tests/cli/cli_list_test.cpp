/*
 * Writes archives byte by byte and checks the lines of the list command: each entry's name, offset
 * and size, separated by tabs, in directory order. The cases cover numbers of every digit count
 * and sign, and names up to a full 256-byte field with no NUL. They also cover the escaping of
 * control bytes and of backslashes that would read as escapes, counts of zero or below, and the
 * exit codes for failures and usage. On Windows, the program's version resource is compared with
 * the build's version.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#ifdef _WIN32
#include "platform/windows_api.h"
#endif

#include "quelm_version.h"
#include "support/archive_fixtures.h"
#include "support/cli_runner.h"
#include "support/test_support.h"

namespace quelm::testing {
namespace {

TEST(CliList, PrintsOneLinePerEntryInDirectoryOrder) {
    TempFolder folder;
    // A count of 2, then two records of a 256-byte name field and two 32-bit numbers each, 264
    // bytes per record. The first data therefore starts at 4 + 2 x 264 = 532, followed by 30 bytes
    // for the sizes 10 and 20.
    std::string archive = Int32Bytes(2) + NameField("a") + Int32Bytes(532) + Int32Bytes(10) + NameField("bb") +
                          Int32Bytes(542) + Int32Bytes(20) + std::string(30, 'x');
    WriteWholeFile(folder / "Tanks.azp", archive);
    CliResult result = RunCli({"list", folder / "Tanks.azp"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "a\t532\t10\nbb\t542\t20\n");
    EXPECT_EQ(result.err, "");
}

TEST(CliList, PrintsEveryNumberAsSignedDecimalAndNamesOfAllSizes) {
    TempFolder folder;
    // Every count of digits, with the numbers either side of a new one.
    const std::vector<std::int32_t> numbers = {0,   7,      9,         10,        99,        100,
                                               -1,  -10,    999999,    1000000,   123456789, 999999999,
                                               1000000000, INT32_MAX, INT32_MIN};
    const std::string longest(256, 'n');  // a name field without a NUL
    // Names either side of 32 bytes, the most that is copied in one piece.
    const std::vector<std::string> names = {longest, std::string(32, 'a'), std::string(33, 'b'), std::string(31, 'c')};
    // The archive holds no entry data, and list still exits 0, so offsets and sizes are printed
    // without being checked against the file, negative ones included.
    std::string archive = Int32Bytes(static_cast<std::int32_t>(numbers.size()));
    std::string expected;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const std::string name = i < names.size() ? names[i] : "e" + std::to_string(i);
        // The first record puts the raw 256-byte name in place of NameField, so its name fills the
        // whole field. Each size is the offset divided by -2, truncated: 999999 gives -499999, and
        // INT32_MIN gives 1073741824.
        archive += (i == 0 ? longest : NameField(name)) + Int32Bytes(numbers[i]) + Int32Bytes(numbers[i] / -2);
        expected += name + "\t" + std::to_string(numbers[i]) + "\t" + std::to_string(numbers[i] / -2) + "\n";
    }
    WriteWholeFile(folder / "Numbers.azp", archive);
    CliResult result = RunCli({"list", folder / "Numbers.azp"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, expected);
}

// Each line is one entry whatever its name holds, and no name reaches the
// terminal as a command.
TEST(CliList, EscapesControlBytesAndTheBackslashesBeforeEscapes) {
    struct NameCase {
        std::string name;
        std::string shown;
    };
    // A backslash is doubled only when the character after it would make the pair read as an
    // escape: before t, 0, another backslash or a tab. Others, as in the Windows path or at the
    // end, stay single. DEL becomes \177, and bytes of 0x80 and above pass unchanged.
    std::vector<NameCase> cases = {
        {"tab\there", "tab\\there"},
        {"line\nfeed", "line\\nfeed"},
        {"return\r", "return\\r"},
        {"\x1b[31mred", "\\033[31mred"},
        {"del\x7f", "del\\177"},
        {"bell\a\b\v\f", "bell\\a\\b\\v\\f"},
        {"back\\tslash", "back\\\\tslash"},
        {"octal\\033", "octal\\\\033"},
        {"twice\\\\", "twice\\\\\\"},
        {"before\\\t", "before\\\\\\t"},
        {"C:\\Quelm\\", "C:\\Quelm\\"},
        {"panzer_gr\xc3\xbcn\xff", "panzer_gr\xc3\xbcn\xff"},
    };
    // A full name field of bytes that take four each: the longest line there is.
    NameCase longest{std::string(256, '\x1b'), ""};
    for (std::size_t i = 0; i < longest.name.size(); ++i) longest.shown += "\\033";
    cases.push_back(longest);
    std::vector<std::pair<std::string, std::string>> entries;
    std::string expected;
    for (const NameCase& c : cases) {
        // The expected offset assumes the directory comes first, with 4 bytes of count and 264 per
        // record, and that each one-byte entry follows the earlier ones. With 13 cases, the first
        // offset is 4 + 264 x 13 = 3436.
        const std::size_t offset = 4 + 264 * cases.size() + entries.size();
        entries.emplace_back(c.name, "x");
        expected += c.shown + "\t" + std::to_string(offset) + "\t1\n";
    }
    TempFolder folder;
    WriteWholeFile(folder / "Names.azp", PackedArchive(entries));
    CliResult result = RunCli({"list", folder / "Names.azp"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, expected);
}

TEST(CliList, EntryCountOfZeroOrLessListsNothing) {
    TempFolder folder;
    // A file of only the 4-byte count is enough; a negative count is taken as no entries.
    for (std::int32_t count : {0, -1}) {
        WriteWholeFile(folder / "Empty.azp", Int32Bytes(count));
        CliResult result = RunCli({"list", folder / "Empty.azp"});
        EXPECT_EQ(result.exitCode, 0) << count;
        EXPECT_EQ(result.out, "") << count;
    }
}

TEST(CliList, FailureGoesToStandardErrorWithExitOne) {
    TempFolder folder;
    const std::string missing = folder / "Missing.azp";
    CliResult result = RunCli({"list", missing});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "Error opening Azp file " + missing + ": Cannot open file " + missing + ": " +
                              MissingFileReason() + "\n");

    CliResult verbose = RunCli({"-v", "list", missing});
    EXPECT_EQ(verbose.err, result.err) << "-v is kept for older scripts";
}

TEST(CliList, UsageErrorsExitTwo) {
    // No arguments, an unknown command or option, too many arguments and empty paths each exit 2
    // with the usage text, across list, unpack and repack.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"list"}, {"frobnicate", "x"}, {"list", "a", "b"}, {"--bogus"},
          {"list", "--bogus"}, {"list", ""}, {"unpack", "a.azp", ""}, {"repack", "", "b.azp"}}) {
        CliResult result = RunCli(arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find("Usage: quelm-cli"), std::string::npos);
    }
    // Help exits 0, and the version is printed on standard output rather than with the usage
    // errors on standard error.
    EXPECT_EQ(RunCli({"--help"}).exitCode, 0);
    EXPECT_EQ(RunCli({"--version"}).out, "quelm-cli " QUELM_VERSION "\n");
}

#ifdef _WIN32
// The version that Windows shows in the program file's properties.
TEST(CliList, TheProgramFileCarriesItsVersion) {
    const std::string program = CliProgram();
    DWORD ignored = 0;
    // A size of 0 means the file carries no version resource, and the test stops here.
    const DWORD size = GetFileVersionInfoSizeA(program.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> information(size);
    ASSERT_TRUE(GetFileVersionInfoA(program.c_str(), 0, size, information.data()));
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(information.data(), "\\StringFileInfo\\040904B0\\FileVersion", &value, &length));
    EXPECT_STREQ(static_cast<const char*>(value), QUELM_VERSION);
    ASSERT_TRUE(VerQueryValueA(information.data(), "\\", &value, &length));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    // The fixed block holds four 16-bit parts, but only the first three are compared, so the
    // build's version must have exactly three parts.
    const std::string numbers = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                                std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                                std::to_string(HIWORD(fixed->dwFileVersionLS));
    EXPECT_EQ(numbers, QUELM_VERSION);
}
#endif

}  // namespace
}  // namespace quelm::testing

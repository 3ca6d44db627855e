// Entry names that an unpack must not write as they stand: names whose files
// another entry already wrote, names the manifest cannot hold, and names that
// no file can have on the system.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "support/archive_fixtures.h"
#include "support/cli_runner.h"
#include "support/image_fixtures.h"
#include "support/test_support.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace quelm::testing {
namespace {

namespace fs = std::filesystem;

// A 2 x 1 image block; unpacking it writes both its raw file, named as the entry, and a picture
// named the entry plus .tga.
const std::string kBlock = ImageBlock({1, 2, 3, 4}, 2, 1, "\x01\x80\x02\x80");

// One refusal scenario: a two-entry archive whose unpack must refuse one named entry and still
// write the other.
struct NameCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> entries;
    std::string refused;  // the entry that gets no files and no manifest line
    // The reason expected after "Error saving image block NAME: ".
    std::string cause;
    std::string shown = {};  // the refused name as messages show it, where that differs
};

TEST(CliUnpackNames, AnEntryNeverOverwritesAnotherEntrysFilesAndEveryNameReadsBack) {
    // The first two cases collide through the picture's .tga suffix, in either order. Control
    // characters appear in messages as \r, \n or an octal escape such as \033, so shown holds that
    // form.
    std::vector<NameCase> cases = {
        {"an entry named like the picture before it", {{"p", kBlock}, {"p.tga", "other bytes"}}, "p.tga",
         "The file p.tga was already written for the entry p in this unpack"},
        {"a picture named like the entry before it", {{"p.tga", "other bytes"}, {"p", kBlock}}, "p",
         "The file p.tga was already written for the entry p.tga in this unpack"},
        {"a carriage return", {{"p", kBlock}, {"a\rb", kBlock}}, "a\rb",
         "The manifest cannot hold the name a\\rb: line breaks, commas, blanks, quotes and control characters do "
         "not read back",
         "a\\rb"},
        {"a line feed", {{"p", kBlock}, {"a\nb", kBlock}}, "a\nb",
         "The manifest cannot hold the name a\\nb: line breaks, commas, blanks, quotes and control characters do "
         "not read back",
         "a\\nb"},
        {"a terminal's escape sequence", {{"p", kBlock}, {"\x1b[2Jred", kBlock}}, "\x1b[2Jred",
         "The manifest cannot hold the name \\033[2Jred: line breaks, commas, blanks, quotes and control "
         "characters do not read back",
         "\\033[2Jred"},
        {"a comma", {{"p", kBlock}, {"a,b", kBlock}}, "a,b",
         "The manifest cannot hold the name a,b: line breaks, commas, blanks, quotes and control characters do "
         "not read back"},
        {"no name at all", {{"p", kBlock}, {"", kBlock}}, "", "The entry name is empty"},
    };
#ifdef _WIN32
    // Names that Windows would take for a device, or for another name.
    for (const char* name : {"CON", "nul.txt", "COM1", "conout$", "a?b", "a<b"})
        cases.push_back({name, {{"p", kBlock}, {name, kBlock}}, name,
                         "The name " + std::string(name) + " cannot be a file name on this system"});
    // The first entry is named x, so if Windows dropped the trailing dot, the second entry would
    // overwrite it.
    cases.push_back({"a name that ends in a dot, which Windows drops", {{"x", kBlock}, {"x.", "other bytes"}}, "x.",
                     "The name x. cannot be a file name on this system"});
#endif
    // Each case gets a fresh folder, so the files counted below belong to that case alone.
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        WriteWholeFile(folder / "Tanks.azp", PackedArchive(c.entries));

        // -q keeps the run quiet, but errors still go to standard error; WithoutNotes strips any
        // note lines before the comparison.
        CliResult result = RunCli({"-q", "unpack", folder / "Tanks.azp", folder / "out"});

        EXPECT_EQ(result.exitCode, 1);
        const std::string& shown = c.shown.empty() ? c.refused : c.shown;
        EXPECT_EQ(WithoutNotes(result.err), "Error saving image block " + shown + ": " + c.cause + "\n");
        // Picks whichever of the two entries is not the refused one.
        const auto& kept = c.entries[0].first == c.refused ? c.entries[1] : c.entries[0];
        EXPECT_EQ(ReadWholeFile(folder / ("out/" + kept.first)), kept.second);
        const std::string manifest = ReadWholeFile(folder / "out/Tanks.txt");
        // kManifestHeaderLine includes its line break, so the kept entry's line must follow the
        // header directly.
        EXPECT_TRUE(manifest.starts_with(kManifestHeaderLine + kept.first + ",")) << manifest;
        // Three line feeds: the header, the kept entry's line and the refused entry's line.
        EXPECT_EQ(std::count(manifest.begin(), manifest.end(), '\n'), 3) << manifest;
        // The refused entry still gets a manifest line, with zero values and a failed flag, so
        // that a repack of this folder stops on it.
        EXPECT_TRUE(manifest.ends_with(",0,0,0,0,failed\r\n")) << "the refused entry's line, which the repack refuses";
        // The kept entry's file and picture, and the manifest.
        EXPECT_EQ(FilesIn(folder / "out").size(), 3u);
    }
}

// On a folder that ignores case (always on Windows) the second of two names
// that differ only in case would overwrite the first one's file.
TEST(CliUnpackNames, NamesThatDifferOnlyInCaseNeverShareAFile) {
    TempFolder folder;
    WriteWholeFile(folder / "Tanks.azp", PackedArchive({{"HULL_SPR2", kBlock}, {"hull_spr2", "sprite bytes"}}));
    // The output folder is made first so that its case handling can be probed on the very folder
    // the unpack writes into.
    fs::create_directory(folder / "out");
    const bool ignoresCase = platform::Folder(folder / "out").IgnoresCase();

    CliResult result = RunCli({"-q", "unpack", folder / "Tanks.azp", folder / "out"});

    // The first of the two names is always written, whatever the folder does with case.
    EXPECT_EQ(ReadWholeFile(folder / "out/HULL_SPR2"), kBlock);
    const std::string manifest = ReadWholeFile(folder / "out/Tanks.txt");
    if (ignoresCase) {
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(WithoutNotes(result.err), "Error saving image block hull_spr2: The file hull_spr2 was already "
                                            "written for the entry HULL_SPR2 in this unpack\n");
        // On a case-ignoring folder the second name gets only a failed manifest line, not a file.
        EXPECT_NE(manifest.find("\r\nhull_spr2,0,0,0,0,failed\r\n"), std::string::npos)
            << "a line that the repack refuses: " << manifest;
    } else {
        // On a case-sensitive folder both names are distinct files and the unpack succeeds.
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(ReadWholeFile(folder / "out/hull_spr2"), "sprite bytes");
    }
}

// What check says of a name, and what the unpack then does with its entry:
// refuses it alone, with the cause, and goes on with the later entries.
struct PredictedCase {
    std::string name;
    std::string finding;  // check's finding under the name
    std::string cause;    // after "Error saving image block NAME: "
    // Set where check flags a name by case alone, so a case-sensitive folder accepts the entry.
    bool refusedOnlyWhereCaseIsIgnored = false;
    bool hasDotPart = false;  // Windows gives no file such a name
};


TEST(CliUnpackNames, CheckPredictsWhichEntriesTheUnpackRefuses) {
    TempFolder folder;
    const std::string out = folder / "out";
    // Messages show the full path, built with the system separator, as the unpack joins the name
    // to its folder.
    const std::string outPrefix = out + platform::kPathSeparator;  // as the unpack joins names to its folder
    fs::create_directory(out);
    const bool ignoresCase = platform::Folder(out).IgnoresCase();
    const std::string refused = ": the unpack refuses the entry";
    // With ".tga" added, the picture names come to 256 and 259 characters. The entry names
    // themselves are not what is refused: the cause names the picture.
    const std::string picture252(252, 'a'), picture255(255, 'b');
    const std::string tooLong =
        "the name of its picture, the name followed by .tga, is longer than a file name may be" + refused;
    // Each case pairs check's finding with the unpack's cause. The "sub/x" cause ends at ": "
    // because the system's words for a missing folder follow it.
    const PredictedCase cases[] = {
        {"Tanks.txt", "the name is that of the manifest that the unpack writes, Tanks.txt" + refused,
         "The name Tanks.txt is that of the manifest Tanks.txt that this unpack writes"},
        {"./Tanks.txt", "the name is that of the manifest that the unpack writes, Tanks.txt" + refused,
         "The name ./Tanks.txt is that of the manifest Tanks.txt that this unpack writes", false, true},
        {"TANKS.TXT",
         "the name differs only in case from that of the manifest that the unpack writes, Tanks.txt" + refused +
             " where its folder ignores case, as every folder does on Windows",
         "The name TANKS.TXT is that of the manifest Tanks.txt that this unpack writes", true},
        {"~quelm-999999-0.tmp",
         "the name is one that the program gives its temporary files, which it removes" + refused,
         "The name ~quelm-999999-0.tmp is one that the program gives its temporary files, which it removes"},
        {picture252, tooLong, "The name of its picture, " + picture252 + ".tga, is longer than a file name may be"},
        {picture255, tooLong, "The name of its picture, " + picture255 + ".tga, is longer than a file name may be"},
        {"x/", "the name is that of a folder, not a file" + refused,
         "Cannot create file " + outPrefix + "x/: It is a folder"},
        {".", "the name is that of a folder, not a file" + refused,
         "Cannot create file " + outPrefix + ".: It is a folder", false, true},
        {"sub/x",
         "the name has a folder part: the unpack writes the entry into that folder below its own, and refuses the "
         "entry where that folder does not exist",
         "Cannot create file " + outPrefix + "sub/x: "},
    };
    // Taken by value so the expectations can be rewritten for systems where names with a dot part
    // are not file names.
    for (PredictedCase c : cases) {
        SCOPED_TRACE(c.name);
        if (c.hasDotPart && !kDotPartsAreFileNames) {
            c.finding = "the name cannot be a file name on this system" + refused;
            c.cause = "The name " + c.name + " cannot be a file name on this system";
        }
        // Clears the previous case's output so the file set checked below reflects this case
        // alone.
        RemoveAll(out);
        // The refused name sits between p and q, to show that the entries before and after it are
        // still unpacked.
        WriteWholeFile(folder / "Tanks.azp", PackedArchive({{"p", kBlock}, {c.name, kBlock}, {"q", kBlock}}));

        // check runs on the same archive before the unpack, so its one-line finding predicts the
        // refusal that follows.
        CliResult check = RunCli({"check", folder / "Tanks.azp"});
        CliResult unpack = RunCli({"-q", "unpack", folder / "Tanks.azp", out});

        EXPECT_EQ(check.exitCode, 1);
        EXPECT_EQ(check.out, c.name + ": " + c.finding + "\n");
        const std::string manifest = ReadWholeFile(out + "/Tanks.txt");
        // A name flagged only for its case is written as it stands on a case-sensitive folder, and
        // nothing more is checked for it.
        if (c.refusedOnlyWhereCaseIsIgnored && !ignoresCase) {
            EXPECT_EQ(unpack.exitCode, 0) << unpack.err;
            EXPECT_EQ(ReadWholeFile(out + "/" + c.name), kBlock);
            continue;
        }
        EXPECT_EQ(unpack.exitCode, 1);
        // The system's reason for a missing folder differs from system to system.
        const std::string said = "Error saving image block " + c.name + ": " + c.cause;
        // Where the cause ends in ": ", only the prefix is compared; elsewhere the whole message
        // must match.
        if (c.cause.ends_with(": ")) EXPECT_TRUE(WithoutNotes(unpack.err).starts_with(said)) << unpack.err;
        else EXPECT_EQ(WithoutNotes(unpack.err), said + "\n");
        EXPECT_TRUE(manifest.starts_with(kManifestHeaderLine + "p,")) << manifest;
        EXPECT_NE(manifest.find("\r\nq,"), std::string::npos) << "the later entry is unpacked";
        // Exactly these files exist: the refused entry leaves nothing, and for "sub/x" no sub
        // folder is made.
        EXPECT_EQ(FilesIn(out), (std::set<std::string>{"Tanks.txt", "p", "p.tga", "q", "q.tga"}));
    }
}

}  // namespace
}  // namespace quelm::testing

#include "cli/commands.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "actions/archive_damage.h"
#include "actions/export_pictures.h"
#include "actions/failures.h"
#include "actions/list_archive.h"
#include "actions/repack.h"
#include "actions/unpack.h"
#include "actions/workspace.h"
#include "archive/archive_format.h"
#include "cli/terminal_ui.h"
#include "core/path_text.h"
#include "core/shown_name.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace quelm::cli {

namespace {

// The listing streams the directory in blocks of whole entries that fit the
// processor's cache (about 128 KiB), formats straight into one output buffer
// and writes it out every 256 KiB: memory stays small whatever the count, and
// no byte is copied more often than the formatting needs.
constexpr std::size_t kOutputFlushSize = 256 << 10;
// The longest line: a 256-byte name of escaped bytes, two tabs, two
// 11-character numbers, LF.
constexpr std::size_t kLongestLine = archive::kNameFieldSize * kLongestShownByte + 2 + 2 * 11 + 1;

// The window's questions answer with whole paths, and the messages name
// files by the paths the actions were given: the command line gives whole
// paths too. Nothing, said on standard error, when the current folder cannot
// be read.
std::optional<std::string> Absolute(const std::string& path) {
    try {
        return platform::AbsolutePath(path);
    } catch (const platform::FileError& failure) {
        std::fprintf(stderr, "quelm-cli: %s\n", platform::TextWithReason(failure).c_str());
        return std::nullopt;
    }
}

// The count of decimal digits of value, from its count of binary digits
// (times log10(2), as 1233 / 4096) with one comparison to correct it.
int DecimalDigits(std::uint32_t value) {
    static constexpr std::uint32_t kPowersOfTen[] = {0,      10,      100,      1000,      10000,
                                                     100000, 1000000, 10000000, 100000000, 1000000000};
    const int estimate = static_cast<int>((std::bit_width(value | 1u) * 1233) >> 12);
    return estimate + 1 - (value < kPowersOfTen[estimate]);
}

// Writes the decimal digits of value at out, two at a time from a table and
// from the last one back, and answers the end: the listing's numbers cost
// more than its reads otherwise.
char* PutDecimal(char* out, std::int32_t value) {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    std::uint32_t left = static_cast<std::uint32_t>(value);
    if (value < 0) {
        *out++ = '-';
        left = 0u - left;
    }
    char* const end = out + DecimalDigits(left);
    char* at = end;
    for (; left >= 100; left /= 100) {
        at -= 2;
        std::memcpy(at, kPairs + 2 * (left % 100), 2);
    }
    if (left >= 10)
        std::memcpy(at - 2, kPairs + 2 * left, 2);
    else
        at[-1] = static_cast<char>('0' + left);
    return end;
}

// Writes the name of entry `index` of a block at out, as messages show it, and
// answers the end. One pass over the name field finds where the name ends
// and whether it needs an escape; only a name that does is looked at again.
// A short plain name is copied as a fixed 32 bytes, which the compiler does
// in two moves instead of a call: the name's 256-byte field in the block has
// them, and the line's room in the output has them too.
char* PutName(char* out, const archive::DirectoryBlock& block, std::size_t index) {
    constexpr std::size_t kShortName = 32;
    static_assert(kShortName <= archive::kNameFieldSize && kShortName <= kLongestLine);
    const std::string_view field = block.NameField(index);
    const std::size_t plain = PlainLength(field);
    if (plain < field.size() && field[plain] != '\0') return PutShownName(out, block.Name(index));
    const std::string_view name = field.substr(0, plain);
    if (name.size() <= kShortName)
        std::memcpy(out, name.data(), kShortName);
    else
        std::memcpy(out, name.data(), name.size());
    return out + name.size();
}

// The listing's output: lines are formatted in place and go to the stream
// in large writes.
class ListingOutput {
public:
    explicit ListingOutput(std::FILE* stream)
        : stream_(stream),
          buffer_(new char[kOutputFlushSize + archive::kEntriesPerBlock * kLongestLine]),
          end_(buffer_.get()) {}

    // NAME TAB OFFSET TAB SIZE LF for every entry of the block.
    void Append(const archive::DirectoryBlock& block) {
        char* out = end_;
        for (std::size_t i = 0; i < block.Count(); ++i) {
            out = PutName(out, block, i);
            *out++ = '\t';
            out = PutDecimal(out, block.Offset(i));
            *out++ = '\t';
            out = PutDecimal(out, block.Size(i));
            *out++ = '\n';
        }
        end_ = out;
        if (Pending() >= kOutputFlushSize) Flush();
    }
    void Flush() {
        std::fwrite(buffer_.get(), 1, Pending(), stream_);
        end_ = buffer_.get();
    }

private:
    std::size_t Pending() const { return static_cast<std::size_t>(end_ - buffer_.get()); }

    std::FILE* stream_;
    std::unique_ptr<char[]> buffer_;
    char* end_;
};

// Shows the action's notes and gives the exit status of its outcome.
int Finish(TerminalUi& ui, const actions::Outcome& outcome) {
    ui.ShowNotes(outcome.notes);
    return outcome.Succeeded() ? 0 : 1;
}

}  // namespace

int List(const std::string& archivePath, TerminalUi::Options options) {
    ListingOutput out(options.output);
    try {
        platform::File archive(archivePath, platform::OpenMode::ReadExclusive);
        archive::DirectoryReader directory(archive, archive::ReadEntryCount(archive));
        for (archive::DirectoryBlock block = directory.Next(); block.Count() > 0; block = directory.Next())
            out.Append(block);
        out.Flush();
    } catch (const std::exception& failure) {
        out.Flush();  // the entries listed before the failure
        TerminalUi ui({}, {}, options);
        ui.ShowFailure("Error opening Azp file " + archivePath, platform::TextWithReason(failure));
        return 1;
    }
    if (std::fflush(options.output) == 0 && !std::ferror(options.output)) return 0;
    std::fputs("quelm-cli: cannot write the listing to standard output\n", options.messages);
    return 1;
}

int Unpack(const std::string& archivePath, const std::string& folder, TerminalUi::Options options) {
    Workspace state;
    const std::optional<std::string> absolute = Absolute(folder);
    if (!absolute) return 1;
    const std::string& target = *absolute;
    // The save question's answer: only its folder part counts.
    const bool separated = !target.empty() && platform::IsPathSeparator(target.back());
    TerminalUi ui(archivePath, separated ? target : target + platform::kPathSeparator, options);
    if (!actions::ListChosenArchive(state, ui).Succeeded()) return 1;
    if (const std::optional<actions::ArchiveDamage> damage = actions::FindDamage(state.directory)) {
        ui.ShowNotes({damage->summary});
        ui.ShowNotes(damage->findings);
    }
    return Finish(ui, RunAction(ui, [&] {
        platform::CreateFolders(target);
        return actions::UnpackListedArchive(state, ui, BaseName(state.archivePath));
    }));
}

int Repack(const std::string& manifestPath, const std::string& archivePath, TerminalUi::Options options) {
    Workspace state;
    const std::optional<std::string> manifest = Absolute(manifestPath);
    const std::optional<std::string> archive = manifest ? Absolute(archivePath) : std::nullopt;
    if (!archive) return 1;
    TerminalUi ui(*manifest, *archive, options);
    return Finish(ui, RunAction(ui, [&] { return actions::RepackFromManifest(state, ui); }));
}

int Export(const std::string& archivePath, const std::string& folder, const std::vector<std::string>& names,
           TerminalUi::Options options) {
    const std::optional<std::string> archive = Absolute(archivePath);
    const std::optional<std::string> target = archive ? Absolute(folder) : std::nullopt;
    if (!target) return 1;
    TerminalUi ui({}, {}, options);
    return Finish(ui, RunAction(ui, [&] {
        platform::CreateFolders(*target);
        return actions::ExportNamedPictures(ui, *archive, names, *target);
    }));
}

int Replace(actions::EntryReplacement replacement, TerminalUi::Options options) {
    if (replacement.outputPath.empty()) replacement.outputPath = replacement.archivePath;
    for (std::string* path : {&replacement.archivePath, &replacement.picturePath, &replacement.outputPath}) {
        const std::optional<std::string> absolute = Absolute(*path);
        if (!absolute) return 1;
        *path = *absolute;
    }
    Workspace state;
    TerminalUi ui({}, {}, options);
    return Finish(ui, RunAction(ui, [&] { return actions::ReplaceEntry(state, ui, replacement); }));
}

}  // namespace quelm::cli

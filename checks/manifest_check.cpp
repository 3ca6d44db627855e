#include "checks/manifest_check.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "archive/archive_format.h"
#include "checks/entry_name.h"
#include "core/limits.h"
#include "core/little_endian.h"
#include "core/shown_name.h"
#include "images/image_block.h"
#include "images/manifest.h"
#include "images/tga_reader.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace quelm::checks {

using namespace images;

namespace {

using std::to_string;

constexpr const char* kAnchorNames[] = {"hull x", "hull y", "turret x", "turret y"};

// The entry names that the repack hands to the layout: one per line after the
// header that holds any field.
std::int64_t CountEntries(ManifestLines lines) {
    lines.Next();
    std::int64_t count = 0;
    while (std::optional<std::string_view> line = lines.Next())
        count += ReadDataLine(*line).kind == DataLine::Kind::NoFields ? 0 : 1;
    return count;
}

// Pictures whose pixels are compressed or colour indices can still be refused
// while they are decoded; the others are decided by their header and length.
bool PixelsCanBeRefused(const TgaLayout& layout) {
    return layout.runLength || layout.colours == TgaColours::Mapped;
}

class ManifestCheck {
public:
    ManifestCheck(const std::string& path, const ManifestLines& lines, const FindingSink& report)
        : folder_(platform::FolderPart(path)), end_(archive::DataAreaStart(CountEntries(lines))), report_(report) {}

    void CheckHeaderLine(std::string_view line) {
        subject_ = "LINE 1";
        CheckLineEnds(line);
    }

    void CheckDataLine(std::size_t number, std::string_view text) {
        const DataLine line = ReadDataLine(text);
        subject_ = "LINE " + to_string(number);
        if (!line.name.empty()) subject_ += " (" + ShownName(line.name) + ")";
        CheckLineEnds(text);
        if (line.kind == DataLine::Kind::NoFields) {
            Add("no fields (an empty line, or blanks only): the repack stops here");
            return;
        }
        CheckRepeatedName(number, line.name);
        CheckArchiveSize(CheckEntry(line));
    }

private:
    void Add(std::string text, bool note = false) { report_({subject_, std::move(text), note}); }
    // A fault that leaves the size of the line's entry file unknown.
    std::int64_t Unknown(std::string text) {
        Add(std::move(text));
        return 0;
    }

    void CheckLineEnds(std::string_view line) {
        if (line.find('\n') != std::string_view::npos)
            Add("an LF without a CR before it, which ends no line: the repack reads the text after it as part of "
                "this line");
    }

    void CheckRepeatedName(std::size_t number, const std::string& name) {
        const auto [first, added] = firstLines_.try_emplace(name, number);
        if (!added)
            Add("the same name as LINE " + to_string(first->second) + ": the new archive would hold the entry twice");
    }

    // The layout stops at the entry that takes the archive past 2 GiB.
    void CheckArchiveSize(std::int64_t entrySize) {
        end_ += entrySize;
        if (end_ <= kLargestArchiveSize || passedLimit_) return;
        passedLimit_ = true;
        Add("with this entry the new archive would reach " + to_string(end_) +
            " bytes, more than an archive can hold (2 GiB): the layout stops here");
    }

    // Checks what the repack does with the line's entry; gives the size of its
    // entry file after the repack, 0 where that cannot be known.
    // The name's own line breaks and commas do not matter here: the repack
    // has read it already.
    std::int64_t CheckEntry(const DataLine& line) {
        const EntryNameFaults faults = JudgeEntryName(line.name);
        if (faults.empty) return Unknown("an empty name");
        if (faults.leavesFolder) return Unknown("the name would place its files outside the manifest's folder");
        if (faults.notAFileName) return Unknown("the name cannot be a file name on this system");
        if (line.kind == DataLine::Kind::NotUnpacked)
            return Unknown("the unpack could not write this entry (switch " + std::string(kNotUnpackedSwitch) +
                           "): the repack stops here; unpack again");
        if (line.kind == DataLine::Kind::KeepsEntryFile) return CheckKeptEntryFile(line.name);
        if (line.kind == DataLine::Kind::TooFewFields)
            return Unknown(to_string(line.fieldCount) + (line.fieldCount == 1 ? " field" : " fields") +
                           ", fewer than the six that an image entry's line needs");
        return CheckRebuiltEntry(line);
    }

    std::int64_t CheckKeptEntryFile(const std::string& name) {
        const std::string path = folder_ + name;
        if (!platform::FileExists(path)) return Unknown("the entry file " + ShownName(name) + " is missing");
        if (platform::IsReadOnly(path))
            Add("the entry file " + ShownName(name) + " is read-only, and the layout opens it for writing");
        try {
            return platform::File(path, platform::OpenMode::ReadShared).Size();
        } catch (const platform::FileError& failure) {
            return Unknown(platform::TextWithReason(failure));
        }
    }

    std::int64_t CheckRebuiltEntry(const DataLine& line) {
        for (std::size_t i = 0; i < std::size(kAnchorNames); ++i) {
            if (!ParseNumber(line.anchorFields[i]))
                Add(std::string("the ") + kAnchorNames[i] + " '" + line.anchorFields[i] + "' is not a number");
        }
        const std::string& name = line.name;
        const std::string entryPath = folder_ + name;
        if (platform::IsReadOnly(entryPath))
            Add("the entry file " + ShownName(name) + " is read-only, and the repack replaces it");
        const std::optional<TgaLayout> picture = CheckPicture(name);
        if (!picture) return 0;
        CompareWithReplacedBlock(entryPath, *picture);
        return static_cast<std::int64_t>(kBlockHeaderSize + PixelByteCount(picture->width, picture->height));
    }

    // The picture's layout, or nothing where the repack could not read it.
    std::optional<TgaLayout> CheckPicture(const std::string& name) {
        const std::string pictureName = ShownName(name) + kPictureExtension;
        const std::string path = folder_ + name + kPictureExtension;
        if (!platform::FileExists(path)) {
            Add("the picture " + pictureName + " is missing");
            return std::nullopt;
        }
        if (platform::IsReadOnly(path))
            Add("the picture " + pictureName + " is read-only, and the repack opens it for writing");
        try {
            platform::File picture(path, platform::OpenMode::ReadShared);
            const TgaLayout layout = ReadTgaLayout(picture, pictureName);
            if (PixelsCanBeRefused(layout)) {  // decoded and let go a row at a time: validated, not kept
                std::vector<unsigned char> fileBytes;
                DecodeTgaRows(picture, layout, fileBytes, [](std::size_t, std::span<const unsigned char>) {});
            }
            return layout;
        } catch (const PictureError& refusal) {
            Add(refusal.what());
        } catch (const platform::FileError& failure) {
            Add(platform::TextWithReason(failure));
        }
        return std::nullopt;
    }

    // A picture of another size than the block it replaces is fine, but the
    // modder may not have meant it, and a picture without alpha cannot take
    // the block's attribute bits then.
    void CompareWithReplacedBlock(const std::string& entryPath, const TgaLayout& picture) {
        if (!platform::FileExists(entryPath)) return;
        std::array<unsigned char, 8> size{};
        try {
            platform::File entry(entryPath, platform::OpenMode::ReadShared);
            entry.Seek(static_cast<std::int64_t>(kSizeTableOffset));
            if (entry.Read(size.data(), size.size()) < size.size()) return;
        } catch (const platform::FileError& failure) {
            Add(platform::TextWithReason(failure));
            return;
        }
        const auto width = static_cast<std::uint32_t>(GetInt32(&size[0]));
        const auto height = static_cast<std::uint32_t>(GetInt32(&size[4]));
        if (width == picture.width && height == picture.height) return;
        Add(SizeDiffersText(picture.width, picture.height, width, height) +
                (picture.BitSource() == TgaBitSource::None ? ", so every pixel's attribute bit is set" : ""),
            true);
    }

    std::string folder_;
    std::int64_t end_;  // of the new archive so far: its directory and the entries up to this line
    bool passedLimit_ = false;
    std::string subject_;
    std::unordered_map<std::string, std::size_t> firstLines_;
    const FindingSink& report_;
};

}  // namespace

void CheckManifest(const std::string& path, const FindingSink& report) {
    platform::File file(path, platform::OpenMode::ReadShared);
    const std::int64_t size = file.Size();
    if (size < static_cast<std::int64_t>(kSmallestManifestSize)) {
        report({path, to_string(size) + " bytes, fewer than " + to_string(kSmallestManifestSize) +
                          ": the repack reports \"" + kNoImageData + "\""});
        return;
    }
    // Read in pieces, once to count the entries and once to check them.
    ManifestLines lines(file);
    ManifestCheck check(path, lines, report);
    if (std::optional<std::string_view> header = lines.Next()) check.CheckHeaderLine(*header);
    std::size_t number = 1;
    while (std::optional<std::string_view> line = lines.Next()) check.CheckDataLine(++number, *line);
    if (number == 1) report({path, NoDataLinesText(ManifestLines(file)) + ": the repack refuses it"});
}

}  // namespace quelm::checks

// The manifest: a header line, then one line per entry with its name, anchor
// record and recompile switch. Written strictly, read leniently.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "images/image_block.h"
#include "platform/file.h"

namespace quelm::images {

// The header line's 144 characters, without its line end.
inline constexpr std::string_view kManifestHeader =
    "Temp Name,Hull x,Hull Y,Turret X, Turret Y,Recompile switch 0=Do not build from Tgas "
    "(uses original *.nnt file for azp)) 1=Build image from Tgas";
inline constexpr std::string_view kLineEnd = "\r\n";
// A manifest of fewer bytes holds no image data for the repack, whatever it holds.
inline constexpr std::size_t kSmallestManifestSize = 128;
inline constexpr const char* kNoImageData = "No image data found in text file.";
// The unpack names its manifest after the archive: BASENAME.txt.
inline std::string ManifestName(std::string_view baseName) { return std::string(baseName) + ".txt"; }
// What the file dialogs offer for manifests.
inline constexpr const char* kManifestExtension = "*.txt";
inline constexpr const char* kManifestFilter = "*.txt|*.txt";

// The switch of a line whose entry the unpack could not write, which the
// repack refuses: the folder does not hold that entry as the archive had it.
inline constexpr std::string_view kNotUnpackedSwitch = "failed";

// The header line with its CR LF.
std::string ManifestHeaderLine();
// "NAME,HX,HY,TX,TY,SWITCH" and CR LF.
std::string ManifestDataLine(std::string_view name, const AnchorRecord& anchors,
                             std::string_view recompileSwitch = "1");
// The line of an entry that the unpack could not write: "NAME,0,0,0,0,failed"
// and CR LF, a name that would not read back shown escaped and quoted.
std::string NotUnpackedLine(std::string_view name);
// The most bytes that the unpack's line for an entry of that name can take.
std::size_t LongestManifestLine(std::string_view name);

// The text up to the first byte 26, which ends it like the end of the file.
std::string_view ManifestText(std::string_view fileBytes);
// Reads up to count bytes of a manifest's file from position on into buffer;
// fewer only where the file ends.
using ManifestSource = std::function<std::size_t(std::int64_t position, char* buffer, std::size_t count)>;
// The lines of a text up to its first byte 26, cut one at a time as they are
// asked for. A line ends at CR, an LF right after it belongs to the line end,
// a lone LF stays in the line. The last line needs no line end, and nothing
// follows a final line end.
class ManifestLines {
public:
    // The lines of a text that the caller holds whole.
    explicit ManifestLines(std::string_view text) : text_(ManifestText(text)) {}
    // The lines of a file, read from its start a window of bytes at a time,
    // so that reading a manifest of any size takes the window's memory, or
    // the longest line's where a line is longer: the window grows as far as
    // that line needs.
    explicit ManifestLines(ManifestSource source, std::size_t window = platform::kPieceSize);
    // The lines of FILE, which stays open and unchanged while they are read.
    explicit ManifestLines(platform::File& file);
    // The next line, or nothing after the last. The line's bytes stay valid
    // until the next call.
    std::optional<std::string_view> Next();
    // How many lines are left to read; reads the rest of a file once more.
    std::size_t Count() const;
    // How many bytes of the text the lines read so far took, line ends included.
    std::uint64_t Passed() const { return dropped_ + position_; }

private:
    // The bytes at hand: the whole text, or the file's window.
    std::string_view Bytes() const { return source_ ? std::string_view(window_) : text_; }
    // The line of the bytes at hand that ends at rest[end], a CR or the end
    // of the text; passes over its line end.
    std::string_view TakeLine(std::string_view rest, std::size_t end);
    // Drops the lines passed from the window and reads the next bytes of the
    // file behind those kept.
    void Refill();

    std::string_view text_;
    ManifestSource source_;
    std::size_t windowSize_ = 0;
    std::string window_;
    std::int64_t read_ = 0;       // of the file, into the window
    std::uint64_t dropped_ = 0;  // bytes of the text dropped from the window's front
    bool ended_ = true;          // no bytes of the text are left to read into the window
    std::size_t position_ = 0;   // in the bytes at hand
};
// Why a manifest whose text holds no data line is refused, given its lines
// from their start: it names lines ended by LF alone, which read as one line,
// where the text has them.
std::string NoDataLinesText(ManifestLines lines);
// The fields of one line, one at a time: commas and runs of blanks (bytes 1
// to 32) separate, double quotes group, a NUL ends the line. A field is
// copied only when asked for, so that a line of many fields costs no more
// memory than those kept.
class LineFields {
public:
    explicit LineFields(std::string_view line);
    // The next field, or nothing after the last.
    std::optional<std::string> Next();
    // Passes over the next field; false after the last.
    bool Skip();

private:
    // Blanks, a comma and blanks after a field.
    void PassSeparator();

    std::string_view line_;
    std::size_t position_ = 0;
};
// Every field of one line, by the rules of LineFields.
std::vector<std::string> SplitFields(std::string_view line);
// Optional leading spaces, then a signed decimal within 32 bits or "$" and hex
// digits within 32 bits taken as a bit pattern. Nothing else.
std::optional<std::int32_t> ParseNumber(std::string_view field);
// True when the data line of NAME reads back as one line whose first of six
// fields is NAME: false for names with line breaks, commas, blanks, quotes,
// byte 26 or NUL, which would change what the repack reads.
bool ManifestReadsBack(std::string_view name);
// Only a switch of exactly "0" keeps the entry file as it is.
bool KeepsEntryFile(std::string_view recompileSwitch);

// One data line as the repack reads it: the entry's name, and what the line
// asks of the repack for it.
struct DataLine {
    enum class Kind {
        NoFields,        // an empty line, or blanks only
        TooFewFields,    // an image entry's line of fewer than six fields
        NotUnpacked,     // a switch of "failed": the unpack could not write the entry
        KeepsEntryFile,  // a sprite's line, or a switch of "0"
        Rebuilds,        // from the entry's picture, with the line's anchor record
    };
    Kind kind = Kind::NoFields;
    std::string name;  // the first field
    std::size_t fieldCount = 0;
    // Hull x, hull y, turret x and turret y as written, in a line that rebuilds its entry.
    std::array<std::string, 4> anchorFields;

    // The anchor record of a line that rebuilds its entry. Throws
    // InvalidIntegerValue for the first of its fields that is not a number.
    AnchorRecord Anchors() const;
};

// Keeps the six fields that the repack uses and only counts the others.
DataLine ReadDataLine(std::string_view line);

}  // namespace quelm::images

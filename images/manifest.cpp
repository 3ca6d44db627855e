/*
 * Writes manifest lines and reads them back. ManifestDataLine and NotUnpackedLine build a line
 * from a name field, four anchor numbers and a switch, and ManifestReadsBack runs such a line
 * through the readers to see whether a name survives unquoted. On reading, ManifestLines cuts the
 * text, or a file through a sliding window, into CR-ended lines; LineFields splits a line into
 * fields; ReadDataLine sorts it into its kind; and DataLine::Anchors parses its anchors through
 * ParseNumber.
 */
#include "images/manifest.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

#include "core/cell_numbers.h"
#include "core/path_text.h"
#include "core/shown_name.h"

namespace quelm::images {

namespace {

// Ties the header text to the 144 characters that its declaration states.
static_assert(kManifestHeader.size() == 144, "the header line's text is fixed");

constexpr char kCtrlZ = '\x1a';
constexpr std::size_t kImageLineFields = 6;  // name, anchor record, recompile switch
constexpr std::size_t kSwitchField = 5;
constexpr char kQuote = '"';

// NUL is not a blank, and the cast keeps bytes above 127 out of the range, so only control bytes
// and the space separate fields.
bool IsBlank(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 1 && byte <= 32;
}

std::size_t SkipBlanks(std::string_view text, std::size_t position) {
    while (position < text.size() && IsBlank(text[position])) ++position;
    return position;
}

// Reads the quoted field that starts at text[position], a double quote, and
// leaves position right after its closing quote.
std::string ReadQuotedField(std::string_view text, std::size_t& position) {
    // Expects text[position] to be the opening quote. A doubled quote inside stands for one quote:
    // for the text "a""b",x the field is a"b and position ends at the comma.
    std::string field;
    ++position;
    while (position < text.size()) {
        if (text[position] != kQuote) {
            field += text[position++];
        } else if (position + 1 < text.size() && text[position + 1] == kQuote) {
            field += kQuote;
            position += 2;
        } else {
            ++position;
            return field;
        }
    }
    // Manifests have always been read so: an unclosed field loses its last character.
    if (!field.empty()) field.pop_back();
    return field;
}

// Stops at a blank or a comma without passing it; at a comma it gives an empty field, so a,,b
// reads as a, an empty field and b.
std::string_view PlainField(std::string_view text, std::size_t& position) {
    const std::size_t start = position;
    while (position < text.size() && !IsBlank(text[position]) && text[position] != ',') ++position;
    return text.substr(start, position - start);
}

// Passes over the quoted field that starts at text[position], as
// ReadQuotedField reads it.
void SkipQuotedField(std::string_view text, std::size_t& position) {
    // An unclosed field leaves position at the end of the text, where ReadQuotedField also ends.
    for (++position; position < text.size(); ++position) {
        if (text[position] != kQuote) continue;
        if (position + 1 < text.size() && text[position + 1] == kQuote) {
            ++position;
        } else {
            ++position;
            return;
        }
    }
}

// NAME as a first field that reads back as NAME's shown text: quoted, its
// quotes doubled, where NAME itself would not read back.
std::string NameField(std::string_view name) {
    if (ManifestReadsBack(name)) return std::string(name);
    std::string field(1, kQuote);
    for (char c : ShownName(name)) field.append(c == kQuote ? 2 : 1, c);
    field += kQuote;
    return field;
}

// Hexadecimal digits whose value fits in 32 bits, taken as a bit pattern.
std::optional<std::int32_t> ParseHexadecimal(std::string_view digits) {
    // from_chars reads into an unsigned 32-bit value, so a value beyond 32 bits, a sign or any
    // trailing character is refused; the cast then reinterprets the pattern, so $FFFFFFFF gives
    // -1.
    std::uint32_t value = 0;
    const char* last = digits.data() + digits.size();
    auto [end, error] = std::from_chars(digits.data(), last, value, 16);
    if (digits.empty() || error != std::errc() || end != last) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::string ManifestHeaderLine() { return std::string(kManifestHeader).append(kLineEnd); }

std::string ManifestDataLine(std::string_view name, const AnchorRecord& anchors, std::string_view recompileSwitch) {
    std::string line(name);
    for (std::int32_t value : {anchors.hullX, anchors.hullY, anchors.turretX, anchors.turretY}) {
        std::array<char, 12> digits{};
        char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
        line += ',';
        line.append(digits.data(), end);
    }
    line += ',';
    line += recompileSwitch;
    line += kLineEnd;
    return line;
}

std::string NotUnpackedLine(std::string_view name) { return ManifestDataLine(NameField(name), {}, kNotUnpackedSwitch); }

// INT32_MIN gives each anchor its longest decimal text, eleven characters; the failed line is
// tried too, since its quoted name can be longer. For the name abc the data line takes 3 + 4 x 12
// + 2 + 2 = 55 bytes against 20, so 55.
std::size_t LongestManifestLine(std::string_view name) {
    constexpr std::int32_t kLongest = INT32_MIN;
    return std::max(ManifestDataLine(name, {kLongest, kLongest, kLongest, kLongest}).size(),
                    NotUnpackedLine(name).size());
}

std::string NoDataLinesText(ManifestLines lines) {
    // Without a data line the text is its header line, and a line end at most.
    const std::optional<std::string_view> header = lines.Next();
    // Passed counts the header's line end too: size + 2 after CR LF, size + 1 after a lone CR. A
    // lone LF stays inside the line, so a text with LF-only line ends reads as one header line
    // holding LFs.
    const bool crLf = header && lines.Passed() == header->size() + kLineEnd.size();
    const bool lfOnly = !crLf && header && header->find('\n') != std::string_view::npos;
    return lfOnly ? "The manifest lists no entries: its lines end in LF alone, which reads as one line; save it with "
                    "CR LF line ends"
                  : "The manifest lists no entries: it holds no line after its header";
}

std::string_view ManifestText(std::string_view fileBytes) {
    return fileBytes.substr(0, std::min(fileBytes.find(kCtrlZ), fileBytes.size()));
}

// A window of at least one byte keeps Refill asking for bytes, and ended_ starts false so the
// first Next reads; the text constructor leaves ended_ true and never refills.
ManifestLines::ManifestLines(ManifestSource source, std::size_t window)
    : source_(std::move(source)), windowSize_(std::max<std::size_t>(window, 1)), ended_(false) {}

ManifestLines::ManifestLines(platform::File& file)
    : ManifestLines([&file](std::int64_t position, char* buffer, std::size_t count) {
          return file.ReadAt(position, buffer, count);
      }) {}

std::optional<std::string_view> ManifestLines::Next() {
    for (;;) {
        const std::string_view rest = Bytes().substr(position_);
        const std::size_t cr = rest.find('\r');
        // Whether an LF follows the CR is known only once the byte after it is.
        if (cr != std::string_view::npos && (cr + 1 < rest.size() || ended_)) return TakeLine(rest, cr);
        if (ended_) return rest.empty() ? std::nullopt : std::optional(TakeLine(rest, rest.size()));
        Refill();
    }
}

std::string_view ManifestLines::TakeLine(std::string_view rest, std::size_t end) {
    // The min keeps position within the text when there is no CR and end is rest.size(). For
    // ab\r\ncd, end is 2, position moves by 3, then 1 more for the LF, and the line is ab.
    position_ += std::min(end + 1, rest.size());
    if (end + 1 < rest.size() && rest[end + 1] == '\n') ++position_;
    return rest.substr(0, end);
}

void ManifestLines::Refill() {
    // Dropping the passed bytes keeps the window to unread lines; dropped_ keeps their count so
    // Passed stays measured from the text's start.
    window_.erase(0, position_);
    dropped_ += position_;
    position_ = 0;
    const std::size_t kept = window_.size();
    // A line longer than the window grows it a window's size at a time.
    const std::size_t wanted = kept < windowSize_ ? windowSize_ - kept : windowSize_;
    window_.resize(kept + wanted);
    const std::size_t got = source_(read_, window_.data() + kept, wanted);
    read_ += static_cast<std::int64_t>(got);
    window_.resize(kept + got);
    // Only the new bytes are searched, the kept ones having been searched before; a short read or
    // byte 26 ends the text, and the window is cut at that byte.
    const std::size_t ctrlZ = window_.find(kCtrlZ, kept);
    ended_ = got < wanted || ctrlZ != std::string::npos;
    if (ctrlZ != std::string::npos) window_.resize(ctrlZ);
}

std::size_t ManifestLines::Count() const {
    ManifestLines rest = *this;
    std::size_t count = 0;
    while (rest.Next()) ++count;
    return count;
}

LineFields::LineFields(std::string_view line)
    : line_(line.substr(0, std::min(line.find('\0'), line.size()))), position_(SkipBlanks(line_, 0)) {}

std::optional<std::string> LineFields::Next() {
    if (position_ >= line_.size()) return std::nullopt;
    std::string field =
        line_[position_] == kQuote ? ReadQuotedField(line_, position_) : std::string(PlainField(line_, position_));
    PassSeparator();
    return field;
}

void LineFields::PassSeparator() {
    position_ = SkipBlanks(line_, position_);
    // Only one comma is passed, so a second comma starts an empty field.
    if (position_ < line_.size() && line_[position_] == ',') position_ = SkipBlanks(line_, position_ + 1);
}

bool LineFields::Skip() {
    if (position_ >= line_.size()) return false;
    if (line_[position_] == kQuote) SkipQuotedField(line_, position_);
    else PlainField(line_, position_);
    PassSeparator();
    return true;
}

std::vector<std::string> SplitFields(std::string_view line) {
    std::vector<std::string> fields;
    LineFields reader(line);
    while (std::optional<std::string> field = reader.Next()) fields.push_back(std::move(*field));
    return fields;
}

std::optional<std::int32_t> ParseNumber(std::string_view field) {
    // Only spaces are dropped, not tabs or trailing spaces; a field from LineFields has leading
    // blanks only where it was quoted.
    field.remove_prefix(std::min(field.find_first_not_of(' '), field.size()));
    if (!field.empty() && field.front() == '$') return ParseHexadecimal(field.substr(1));
    return ParseInt32(field);
}

bool ManifestReadsBack(std::string_view name) {
    // A name of no blanks, control bytes, commas or quotes is one plain field:
    // only the others need their line tried out, which a check of a million
    // names would otherwise pay a million times.
    const auto special = [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == ',' || c == kQuote; };
    if (!name.empty() && std::none_of(name.begin(), name.end(), special)) return true;
    // Other names are tried with zero anchors and switch 1: a CR or byte 26 in the name breaks the
    // single full-length line, and a NUL, comma, blank or quote shifts the six fields or changes
    // the first.
    const std::string line = ManifestDataLine(name, {});
    ManifestLines lines(line);
    const std::optional<std::string_view> first = lines.Next();
    if (!first || lines.Next() || first->size() + kLineEnd.size() != line.size()) return false;
    const std::vector<std::string> fields = SplitFields(*first);
    return fields.size() == 6 && fields[0] == name;
}

bool KeepsEntryFile(std::string_view recompileSwitch) { return recompileSwitch == "0"; }

AnchorRecord DataLine::Anchors() const {
    std::array<std::int32_t, 4> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::optional<std::int32_t> value = ParseNumber(anchorFields[i]);
        if (!value) throw InvalidIntegerValue(anchorFields[i]);
        values[i] = *value;
    }
    return {values[0], values[1], values[2], values[3]};
}

DataLine ReadDataLine(std::string_view text) {
    LineFields reader(text);
    std::vector<std::string> fields;
    // The size test comes first, so a seventh field is never copied, only counted by Skip below.
    for (std::optional<std::string> field; fields.size() < kImageLineFields && (field = reader.Next());)
        fields.push_back(std::move(*field));
    DataLine line;
    line.fieldCount = fields.size();
    while (reader.Skip()) ++line.fieldCount;
    if (fields.empty()) return line;
    line.name = std::move(fields[0]);
    // The failed switch is checked first, so it holds even for a sprite's line; a sprite's line
    // keeps its entry file whatever its field count, and any six-field switch other than 0 or
    // failed rebuilds.
    if (fields.size() >= kImageLineFields && fields[kSwitchField] == kNotUnpackedSwitch) {
        line.kind = DataLine::Kind::NotUnpacked;
    } else if (IsSpriteEntry(line.name) ||
               (fields.size() >= kImageLineFields && KeepsEntryFile(fields[kSwitchField]))) {
        line.kind = DataLine::Kind::KeepsEntryFile;
    } else if (fields.size() < kImageLineFields) {
        line.kind = DataLine::Kind::TooFewFields;
    } else {
        line.kind = DataLine::Kind::Rebuilds;
        std::move(fields.begin() + 1, fields.begin() + kSwitchField, line.anchorFields.begin());
    }
    return line;
}

}  // namespace quelm::images

#include "images/manifest.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace quelm::images {

namespace {

static_assert(kManifestHeader.size() == 144, "the header line's text is fixed");

constexpr char kCtrlZ = '\x1a';
constexpr char kQuote = '"';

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

std::string ReadPlainField(std::string_view text, std::size_t& position) {
    const std::size_t start = position;
    while (position < text.size() && !IsBlank(text[position]) && text[position] != ',') ++position;
    return std::string(text.substr(start, position - start));
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One or more digits of the base whose value is at most limit; a limit below
// 2^32 keeps every step within 64 bits.
std::optional<std::uint64_t> DigitsValue(std::string_view digits, int base, std::uint64_t limit) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        const int digit = DigitValue(c);
        if (digit < 0 || digit >= base) return std::nullopt;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (value > limit) return std::nullopt;
    }
    return value;
}

std::optional<std::int32_t> ParseHexadecimal(std::string_view digits) {
    const auto value = DigitsValue(digits, 16, 0xFFFFFFFFu);
    if (!value) return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(*value));
}

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    const auto value = DigitsValue(text, 10, limit);
    if (!value) return std::nullopt;
    const auto magnitude = static_cast<std::int64_t>(*value);
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

std::string ManifestHeaderLine() { return std::string(kManifestHeader).append(kLineEnd); }

std::string ManifestDataLine(std::string_view name, const AnchorRecord& anchors) {
    std::string line(name);
    for (std::int32_t value : {anchors.hullX, anchors.hullY, anchors.turretX, anchors.turretY}) {
        std::array<char, 12> digits{};
        char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
        line += ',';
        line.append(digits.data(), end);
    }
    line += ",1";
    line += kLineEnd;
    return line;
}

std::string_view ManifestText(std::string_view fileBytes) {
    return fileBytes.substr(0, std::min(fileBytes.find(kCtrlZ), fileBytes.size()));
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    text = ManifestText(text);
    std::vector<std::string_view> lines;
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t end = std::min(text.find('\r', position), text.size());
        lines.push_back(text.substr(position, end - position));
        position = end + 1;
        if (position < text.size() && text[position] == '\n') ++position;
    }
    return lines;
}

std::vector<std::string> SplitFields(std::string_view line) {
    line = line.substr(0, std::min(line.find('\0'), line.size()));
    std::vector<std::string> fields;
    std::size_t position = SkipBlanks(line, 0);
    while (position < line.size()) {
        fields.push_back(line[position] == kQuote ? ReadQuotedField(line, position) : ReadPlainField(line, position));
        position = SkipBlanks(line, position);
        if (position < line.size() && line[position] == ',') position = SkipBlanks(line, position + 1);
    }
    return fields;
}

std::optional<std::int32_t> ParseNumber(std::string_view field) {
    field.remove_prefix(std::min(field.find_first_not_of(' '), field.size()));
    if (!field.empty() && field.front() == '$') return ParseHexadecimal(field.substr(1));
    return ParseDecimal(field);
}

bool KeepsEntryFile(std::string_view recompileSwitch) { return recompileSwitch == "0"; }

}  // namespace quelm::images

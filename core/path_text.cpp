/*
 * Treats paths and entry names as plain bytes: AnyPart walks the parts between separators, and the
 * part tests, counts and the escape check are built on it, while the case helpers fold only ASCII
 * letters so that compare, order and hash agree. EntryPath joins a folder and an entry name only
 * after both checks pass.
 */
#include "core/path_text.h"

#include <algorithm>
#include <array>
#include <functional>
#include <stdexcept>

#include "core/shown_name.h"
#include "platform/paths.h"

namespace quelm {

std::string FileNamePart(std::string_view path) {
    return std::string(path.substr(platform::FolderPart(path).size()));
}

std::string BaseName(std::string_view path) {
    std::string name = FileNamePart(path);
    std::size_t dot = name.rfind('.');
    // "a.tar.gz" gives "a.tar", and ".cfg" gives the empty text.
    return dot == std::string::npos ? name : name.substr(0, dot);
}

namespace {

// True when TEST holds for one of the parts of NAME between its separators.
template <typename Test>
bool AnyPart(std::string_view name, Test test) {
    std::size_t start = 0;
    // The <= makes a trailing separator, and an empty name, yield one empty last part: "a/" gives
    // "a" and "".
    while (start <= name.size()) {
        std::size_t end = start;
        while (end < name.size() && !platform::IsPathSeparator(name[end])) ++end;
        if (test(name.substr(start, end - start))) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

bool EscapesFolder(std::string_view name) {
    if (!name.empty() && platform::IsPathSeparator(name.front())) return true;
#ifdef _WIN32
    // Any colon, not only a drive's, counts as escaping.
    if (name.find(':') != std::string_view::npos) return true;
#endif
    return AnyPart(name, [](std::string_view part) { return part == ".."; });
}

bool EveryPartCanBeAFileName(std::string_view name) {
    // Empty parts pass, so "a//b" is judged by "a" and "b" alone.
    return !AnyPart(name, [](std::string_view part) { return !part.empty() && !platform::CanBeFileName(part); });
}

namespace {

bool LeadsSomewhere(std::string_view part) { return !part.empty() && part != "."; }

}  // namespace

std::vector<std::string_view> PlaceParts(std::string_view name) {
    std::vector<std::string_view> parts;
    AnyPart(name, [&parts](std::string_view part) {
        if (LeadsSomewhere(part)) parts.push_back(part);
        return false;
    });
    return parts;
}

std::size_t PlacePartCount(std::string_view name) {
    std::size_t count = 0;
    AnyPart(name, [&count](std::string_view part) {
        if (LeadsSomewhere(part)) ++count;
        return false;
    });
    return count;
}

namespace {

char LowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerCase(x) == LowerCase(y); });
}

bool LessIgnoringCase(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Compared as unsigned bytes, so bytes above 0x7F order after ASCII.
        return static_cast<unsigned char>(LowerCase(x)) < static_cast<unsigned char>(LowerCase(y));
    });
}

std::string FoldedCase(std::string_view text) {
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), LowerCase);
    return folded;
}

std::size_t FoldedCaseHash(std::string_view text) {
    std::array<char, 256> folded;
    // Longer texts fall back to the allocating fold; both paths hash the same bytes, and the
    // standard hashes a string and a string_view of equal text alike.
    if (text.size() > folded.size()) return std::hash<std::string>{}(FoldedCase(text));
    std::transform(text.begin(), text.end(), folded.begin(), LowerCase);
    return std::hash<std::string_view>{}(std::string_view(folded.data(), text.size()));
}

std::string EntryPath(const std::string& folder, std::string_view name) {
    // Escape is checked first, so a name that fails both reports leaving the folder.
    if (EscapesFolder(name))
        throw std::runtime_error("The name " + ShownName(name) + " would place a file outside " + folder);
    if (!EveryPartCanBeAFileName(name))
        throw std::runtime_error("The name " + ShownName(name) + " cannot be a file name on this system");
    std::string path = folder;
    path += name;
    return path;
}

bool IsSpriteEntry(std::string_view name) { return name.find("spr") != std::string_view::npos; }

}  // namespace quelm

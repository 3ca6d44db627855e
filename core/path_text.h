// Paths as text: folder parts, base names and names that would leave a folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quelm {

// The file-name part (after the folder part), and that less its extension
// (from its last "." on).
std::string FileNamePart(std::string_view path);
std::string BaseName(std::string_view path);

// True for a name that would place a file outside the folder it is joined to:
// a leading separator, a ".." component, or on Windows a drive designator.
bool EscapesFolder(std::string_view name);

// True when each part of NAME between its separators can be a file name on
// this system (see platform::CanBeFileName); doubled separators are no part.
bool EveryPartCanBeAFileName(std::string_view name);

// The parts of NAME between its separators that lead somewhere: the empty
// ones and "." stay in the same folder and are left out, so that "./x" gives
// the one part "x".
std::vector<std::string_view> PlaceParts(std::string_view name);
// How many parts PlaceParts gives, counted without keeping them.
std::size_t PlacePartCount(std::string_view name);

// True when the texts are the same but for the case of ASCII letters, which
// every folder that ignores case folds.
bool SameIgnoringCase(std::string_view a, std::string_view b);
// An order of texts in which those the same but for case stand together.
bool LessIgnoringCase(std::string_view a, std::string_view b);
// The text with its ASCII capitals in lower case: what SameIgnoringCase
// compares.
std::string FoldedCase(std::string_view text);
// std::hash of FoldedCase(text), made without allocating, for texts of up to
// 256 bytes (an entry's name field) and longer ones alike.
std::size_t FoldedCaseHash(std::string_view text);

// FOLDER followed by NAME; throws std::runtime_error for a name that escapes
// the folder or that a part of cannot be a file name on this system.
std::string EntryPath(const std::string& folder, std::string_view name);

// True when the text contains "spr": lower case, case-sensitive, anywhere.
bool IsSpriteEntry(std::string_view name);

}  // namespace quelm

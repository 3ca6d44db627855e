// What an unpack, a repack, a replacement or an export made, in one sentence for the windows' status
// line; the actions put it in their outcome.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quelm::actions {

// The folder as the user would name it: without the separator that joins
// names to it.
std::string ShownFolder(std::string folder);
// "1 entry", "5 entries".
std::string EntryCount(std::size_t count);
// "512 bytes", "36 KB", "4.2 MB": KB and MB of 1024 and 1024 x 1024 bytes.
std::string SizeText(std::int64_t bytes);

// "Unpacked 5 entries into FOLDER", or "Unpacked 3 of 5 entries into FOLDER"
// when some failed.
std::string UnpackedText(std::size_t unpacked, std::size_t entries, const std::string& folder);
// Added to what an unpack made when the user typed another manifest name
// than the one written: "; the manifest is Tanks.txt, not Mine.txt". Nothing
// when they are the same or none was typed.
std::string ManifestNameText(const std::string& written, const std::string& typed);
// The user stopped the unpack: the entry files so far are written, the new
// manifest is not (an earlier one stays).
std::string StoppedUnpackText(std::size_t handled, std::size_t entries, const std::string& manifestName);
// "Wrote New.azp: 5 entries, 36 KB".
std::string WroteArchiveText(const std::string& archivePath, std::size_t entries, std::int64_t bytes);
// The user stopped the repack before its archive was written.
std::string StoppedRepackText(std::size_t handled, std::size_t lines);
// "Replaced hull in Tanks.azp: 490 bytes, was 488 bytes".
std::string ReplacedEntryText(const std::string& name, const std::string& archivePath, std::int64_t bytes,
                              std::int64_t oldBytes);
// "Exported 2 pictures into FOLDER".
std::string ExportedPicturesText(std::size_t exported, const std::string& folder);

}  // namespace quelm::actions

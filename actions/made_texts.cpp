/*
 * Builds the one-sentence texts that actions put in Outcome::made, from counts, sizes and paths.
 * EntryCount and SizeText are the pieces. The other texts combine them with names shown through
 * ShownName, file names cut from paths, and folders trimmed by ShownFolder.
 */
#include "actions/made_texts.h"

#include <cstdio>

#include "actions/counted.h"
#include "core/shown_name.h"
#include "platform/paths.h"

namespace quelm::actions {

namespace {

std::string FileNamePart(const std::string& path) {
    // Whatever follows the text that FolderPart returns is taken as the file's name, for example
    // "Tanks.azp" out of a path ending in it.
    return path.substr(platform::FolderPart(path).size());
}

}  // namespace

std::string ShownFolder(std::string folder) {
    while (folder.size() > 1 && platform::IsPathSeparator(folder.back())) folder.pop_back();
    return folder;
}

std::string EntryCount(std::size_t count) {
    return Counted(count, "entry", "entries");
}

std::string SizeText(std::int64_t bytes) {
    constexpr std::int64_t kKilo = 1024;
    // Under 1024 the count is exact, with "byte" only for 1. Below a mebibyte, adding half a kilo
    // rounds to the nearest KB: 1535 gives 1 KB, 1536 gives 2 KB, 1048575 gives 1024 KB. From
    // 1048576 on, MB is shown with one decimal: 4404019 bytes gives 4.2 MB.
    if (bytes < kKilo) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    if (bytes < kKilo * kKilo) return std::to_string((bytes + kKilo / 2) / kKilo) + " KB";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / static_cast<double>(kKilo * kKilo));
    return text;
}

std::string UnpackedText(std::size_t unpacked, std::size_t entries, const std::string& folder) {
    // All unpacked gives "5 entries"; 3 of 5 gives "3 of 5 entries", the plural following the
    // total and not the unpacked count.
    const std::string count = unpacked == entries ? EntryCount(entries)
                                                  : std::to_string(unpacked) + " of " + EntryCount(entries);
    return "Unpacked " + count + " into " + ShownFolder(folder);
}

std::string ManifestNameText(const std::string& written, const std::string& typed) {
    // The comparison is exact, so names differing only in case still produce the note.
    if (typed.empty() || typed == written) return {};
    return "; the manifest is " + written + ", not " + ShownName(typed);
}

std::string StoppedUnpackText(std::size_t handled, std::size_t entries, const std::string& manifestName) {
    return "Stopped after " + std::to_string(handled) + " of " + EntryCount(entries) + ": the manifest " +
           manifestName + " was not written";
}

std::string WroteArchiveText(const std::string& archivePath, std::size_t entries, std::int64_t bytes) {
    return "Wrote " + FileNamePart(archivePath) + ": " + EntryCount(entries) + ", " + SizeText(bytes);
}

std::string ReplacedEntryText(const std::string& name, const std::string& archivePath, std::int64_t bytes,
                              std::int64_t oldBytes) {
    return "Replaced " + ShownName(name) + " in " + FileNamePart(archivePath) + ": " + SizeText(bytes) + ", was " +
           SizeText(oldBytes);
}

std::string ExportedPicturesText(std::size_t exported, const std::string& folder) {
    return "Exported " + Counted(exported, "picture", "pictures") + " into " +
           ShownFolder(folder);
}

std::string StoppedRepackText(std::size_t handled, std::size_t lines) {
    return "Stopped after " + std::to_string(handled) + " of " + std::to_string(lines) +
           " lines: no archive was written";
}

}  // namespace quelm::actions

#include "actions/written_files.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "core/path_text.h"
#include "core/shown_name.h"
#include "images/image_block.h"
#include "platform/paths.h"

namespace quelm::actions {

namespace {

// The key of NAME followed by EXTENSION, into KEY: the parts of the name
// that lead somewhere, joined by "/", folded where the folder ignores case.
void BuildKey(std::string& key, std::string_view name, std::string_view extension, bool ignoresCase) {
    key.assign(name).append(extension);
    if (std::any_of(key.begin(), key.end(), platform::IsPathSeparator) || key == ".") {
        const std::string file = key;
        key.clear();
        for (std::string_view part : PlaceParts(file)) {
            if (!key.empty()) key += '/';
            key += part;
        }
    }
    if (ignoresCase) key = FoldedCase(key);
}

std::size_t FilesOf(std::string_view name) { return IsSpriteEntry(name) ? 1 : 2; }

}  // namespace

std::vector<std::string> FilesOfEntry(std::string_view name) {
    if (IsSpriteEntry(name)) return {std::string(name)};
    return {std::string(name), std::string(name) + images::kPictureExtension};
}

std::string FileKey(std::string_view file, bool folderIgnoresCase) {
    std::string key;
    BuildKey(key, file, {}, folderIgnoresCase);
    return key;
}

WrittenFiles::WrittenFiles(const DirectoryEntries& entries, bool folderIgnoresCase)
    : entries_(entries), ignoresCase_(folderIgnoresCase) {
    // Every file numbered, plus one, fits its 32 bits: a listed archive holds
    // fewer than 2^23 entries.
    if (entries.size() >= (std::size_t{1} << 30))
        throw std::length_error("The directory holds more entries than an unpack can record");
    std::size_t files = 0;
    for (const DirectoryEntry& entry : entries) files += FilesOf(entry.name);
    // At most three slots in four full, so that a search meets an empty one soon.
    slots_.assign(files + files / 3 + 1, 0);
}

void WrittenFiles::KeyOfSlot(std::size_t slot) const {
    const FileNumber file = slots_[slot] - 1;
    const bool picture = (file & 1) != 0;
    BuildKey(keyOfSlot_, entries_[file / 2].name, picture ? images::kPictureExtension : "", ignoresCase_);
}

std::size_t WrittenFiles::SlotOf(const std::string& key) const {
    const std::uint64_t hash = std::hash<std::string>{}(key);
    const auto mixed = static_cast<std::uint32_t>(hash ^ (hash >> 32));
    // The hash scaled to the table: no table size need be a power of two.
    std::size_t slot = static_cast<std::size_t>((std::uint64_t{mixed} * slots_.size()) >> 32);
    for (;;) {
        if (slots_[slot] == 0) return slot;
        KeyOfSlot(slot);
        if (keyOfSlot_ == key) return slot;
        slot = slot + 1 == slots_.size() ? 0 : slot + 1;
    }
}

void WrittenFiles::Claim(std::size_t entry) {
    const std::string_view name = entries_[entry].name;
    const std::size_t count = FilesOf(name);
    std::string keys[2];
    for (std::size_t picture = 0; picture < count; ++picture) {
        const char* extension = picture != 0 ? images::kPictureExtension : "";
        BuildKey(keys[picture], name, extension, ignoresCase_);
        const FileNumber held = slots_[SlotOf(keys[picture])];
        if (held == 0) continue;
        const std::string_view writer = entries_[(held - 1) / 2].name;
        if (writer != name)
            throw std::runtime_error("The file " + ShownName(std::string(name) + extension) + " was already written for the entry " +
                                     ShownName(writer) + " in this unpack");
    }
    // Each slot looked up again: the first file may take the one the second found.
    for (std::size_t picture = 0; picture < count; ++picture)
        slots_[SlotOf(keys[picture])] = static_cast<FileNumber>(2 * entry + picture + 1);
}

std::optional<std::size_t> WrittenFiles::WriterOf(std::string_view file) const {
    const std::size_t slot = SlotOf(FileKey(file, ignoresCase_));
    if (slots_[slot] == 0) return std::nullopt;
    return (slots_[slot] - 1) / 2;
}

}  // namespace quelm::actions

#include "actions/written_files.h"

#include <stdexcept>
#include <string_view>

#include "core/path_text.h"
#include "core/shown_name.h"
#include "images/image_block.h"

namespace quelm::actions {

std::vector<std::string> FilesOfEntry(const std::string& name) {
    if (IsSpriteEntry(name)) return {name};
    return {name, name + images::kPictureExtension};
}

void WrittenFiles::Claim(const std::string& entry, const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        const auto found = writerOf_.find(Key(file));
        if (found != writerOf_.end() && found->second != entry)
            throw std::runtime_error("The file " + ShownName(file) + " was already written for the entry " +
                                     ShownName(found->second) + " in this unpack");
    }
    for (const std::string& file : files) writerOf_[Key(file)] = entry;
}

// Names that lead to the same place are one file ("./p" is "p"); folders
// that ignore case fold at least the ASCII letters.
std::string WrittenFiles::Key(const std::string& file) const {
    std::string key;
    for (std::string_view part : PlaceParts(file)) {
        if (!key.empty()) key += '/';
        key += part;
    }
    return ignoresCase_ ? FoldedCase(key) : key;
}

}  // namespace quelm::actions

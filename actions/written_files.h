// The files an unpack has written so far, and for which entry, so that no
// entry overwrites a file that another entry wrote in the same run: entry
// "p.tga" after entry "p", whose picture is p.tga, "./p" after "p", or on a
// folder that ignores case, "HULL" after "hull".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/directory.h"

namespace quelm::actions {

// The files an entry's save writes: its entry file and, unless it is a
// sprite's, its picture.
std::vector<std::string> FilesOfEntry(std::string_view name);

// The same text for names that lead to the same file in a folder: "./p" is
// "p", and where the folder ignores case, "HULL" is "hull".
std::string FileKey(std::string_view file, bool folderIgnoresCase);

// The record keeps no name of its own: only entry numbers, in a table of
// 4-byte slots over the directory, from which it reads the names. An unpack
// of a million entries takes about 11 MB for it, not a copy of every name.
class WrittenFiles {
public:
    // ENTRIES stay unchanged for as long as the record lives.
    WrittenFiles(const DirectoryEntries& entries, bool folderIgnoresCase);

    // Records the files of ENTRY, FilesOfEntry of its name, as its own.
    // Throws std::runtime_error, naming both entries, when an entry of
    // another name wrote one of them, and then records nothing; an entry of
    // the very same name may write its files again, and becomes their writer.
    void Claim(std::size_t entry);
    // The entry that FILE was last recorded for, if any.
    std::optional<std::size_t> WriterOf(std::string_view file) const;

private:
    // An entry's file: twice the entry's number, plus one for its picture.
    // A slot holds it plus one, 0 when empty.
    using FileNumber = std::uint32_t;

    // The slot that holds the file of that key, or the empty slot where it belongs.
    std::size_t SlotOf(const std::string& key) const;
    // The key of the file that a full slot holds, into keyOfSlot_.
    void KeyOfSlot(std::size_t slot) const;

    const DirectoryEntries& entries_;
    bool ignoresCase_;
    std::vector<FileNumber> slots_;
    mutable std::string keyOfSlot_;  // kept, so that a lookup allocates nothing
};

}  // namespace quelm::actions

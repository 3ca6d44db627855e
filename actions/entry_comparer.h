// Compares the files that an unpack would write for an entry with those that
// stand in its folder: the entry file and the picture together, from one
// read of the entry's bytes.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/directory.h"
#include "platform/file.h"

namespace quelm::actions {

// A file in the folder next to what the unpack would write in its place:
// other bytes; the very same bytes in a file that the unpack could replace;
// or neither: not compared, a link, a file that cannot be read or that the
// unpack could not replace (read-only, held by another program), the
// picture of an entry that no picture can hold.
enum class Verdict { Differs, Same, Other };

class EntryComparer {
public:
    // ARCHIVE stays open for as long as the comparer lives.
    explicit EntryComparer(platform::File& archive);

    // The verdicts on ENTRYFILE and PICTURE in FOLDER (the entry's file names;
    // an empty one is not compared), as the unpack writes them from ENTRY:
    // the archive's bytes, zeros past its end and past the entry's size.
    std::array<Verdict, 2> Compare(const platform::Folder& folder, const DirectoryEntry& entry,
                                   const std::string& entryFile, const std::string& picture);

private:
    platform::File& archive_;
    std::vector<unsigned char> mine_;    // a piece of the entry
    std::vector<unsigned char> theirs_;  // the same piece of a file
};

}  // namespace quelm::actions

// The files in an unpack's folder that differ from what the unpack would
// write in their place: entry files and pictures edited since an earlier
// unpack, or written from another archive. Only files that exist are read, so
// that an unpack into a new folder pays for one listing of it.
#pragma once

#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "actions/user_interface.h"
#include "actions/written_files.h"
#include "core/directory.h"
#include "platform/file.h"

namespace quelm::actions {

class ReplacedFiles {
public:
    // Compares the files that the entries would write into the folder with
    // those standing there, as the archive's bytes would make them. Where
    // several entries write one file, the one that the unpack leaves there
    // counts. Files that cannot be read, and links, which the unpack replaces
    // without touching what they lead to, count as not differing, and so do
    // files that hold those bytes but that the unpack could not replace
    // (read-only, held by another program): it meets them itself.
    ReplacedFiles(platform::File& archive, const platform::Folder& folder, bool folderIgnoresCase,
                  const DirectoryEntries& entries);

    bool Any() const { return !names_.empty(); }

    // "3 pictures in FOLDER differ from Tanks.azp and would be replaced: a.tga, ..."
    ReplaceQuestion Question(const std::string& archivePath) const;

    // The answer "Keep them": the differing files stay as they are, and the
    // lines of their entries are those of the manifest that the new one replaces.
    void Keep(platform::ReplacementFile& manifest);
    // Whether the unpack writes the entry file NAME and the picture of NAME.
    bool WritesEntryFile(const std::string& name) const;
    bool WritesPictureOf(const std::string& name) const;
    // Whether the file that entry ENTRY writes, its picture where PICTURE,
    // stood in the folder exactly as the entry makes it, a plain file that
    // the unpack could replace, under the entry's spelling, and that no
    // earlier entry of the same name writes first: the unpack then leaves it
    // as it is. A file changed since the comparison (while the question was
    // open, say) stays so: the unpack does not look again.
    bool Unchanged(std::size_t entry, bool picture) const;
    // Whether FILE may have stood in the folder when the unpack began: not
    // where the folder's listing then held no such name. (A file that this
    // unpack wrote stands there all the same; its replacement finds out.)
    platform::ReplacementFile::Place PlaceOf(const std::string& file) const;
    // The manifest line of the entry: the new one, or after Keep, the earlier
    // one of an entry that keeps a file, where the earlier manifest has one.
    std::string LineOf(const std::string& name, std::string line) const;

private:
    // Whether the file of that key may have stood in the folder when it was listed.
    bool MayStand(const std::string& key) const;
    // Whether a file of that name in the folder is spelled so, where the
    // folder ignores case; always where it does not.
    bool SpelledAsStanding(const std::string& name) const;
    bool Differs(const std::string& file) const { return differing_.contains(FileKey(file, ignoresCase_)); }
    // "2 pictures and 1 entry file"
    std::string CountedFiles() const;
    // The first few names, shown escaped, and "..." when there are more.
    std::string FirstFew() const;
    // The folder without its trailing separator.
    std::string ShownFolder() const;

    std::string folder_;
    bool ignoresCase_;
    std::vector<std::uint64_t> standing_;  // the keys of the folder's names as it was, as sorted hashes
    std::vector<std::uint64_t> spelled_;   // the names as spelled, so, where the folder ignores case
    std::vector<std::string> names_;  // the differing files in directory order
    std::unordered_set<std::string> differing_;
    std::vector<bool> unchanged_;  // by entry: its entry file, then its picture; empty for a new folder
    std::size_t pictures_ = 0;
    bool keeping_ = false;
    std::unordered_map<std::string, std::string> earlierLines_;
};

}  // namespace quelm::actions

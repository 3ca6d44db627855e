// The files an unpack has written so far, and for which entry, so that no
// entry overwrites a file that another entry wrote in the same run: entry
// "p.tga" after entry "p", whose picture is p.tga, "./p" after "p", or on a
// folder that ignores case, "HULL" after "hull".
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace quelm::actions {

// The files an entry's save writes: its entry file and, unless it is a
// sprite's, its picture.
std::vector<std::string> FilesOfEntry(const std::string& name);

class WrittenFiles {
public:
    explicit WrittenFiles(bool folderIgnoresCase) : ignoresCase_(folderIgnoresCase) {}

    // Records the files as the entry's. Throws std::runtime_error, naming
    // both entries, when an entry of another name wrote one of them; an entry
    // of the very same name may write its files again.
    void Claim(const std::string& entry, const std::vector<std::string>& files);
    // The same text for names that lead to the same file here.
    std::string Key(const std::string& file) const;

private:

    bool ignoresCase_;
    std::unordered_map<std::string, std::string> writerOf_;  // file key -> entry name
};

}  // namespace quelm::actions

// The bytes of the small entries that the repack has just rebuilt, kept in
// order in a scratch file beside the entry files, so that the archive is
// written from them in a few large copies rather than by opening and reading
// every entry file once more: what costs most with many small entries.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/directory.h"
#include "platform/file.h"

namespace quelm::actions {

class EntrySpool {
public:
    // Where the bytes of one entry lie in the spool.
    struct Place {
        std::int64_t at = 0;
        std::int64_t size = 0;
    };

    // A spool in FOLDER for the entries of up to `lines` data lines; one that
    // cannot have its scratch file keeps nothing, and the archive is then
    // written from the entry files alone.
    EntrySpool(const std::string& folder, std::size_t lines);

    // Keeps the bytes of the entry of data line index (0 the first), given
    // in parts, unless the entry is too large to gain from it or the spool
    // is full. A failed write leaves the spool holding nothing.
    void Keep(std::size_t index, std::span<const std::span<const unsigned char>> parts);
    // Ends the keeping, the entries of every data line given: what is kept
    // goes to the scratch file, and the entries whose names stand on another
    // line too, in any case of their letters, or have a folder part are
    // forgotten: a later line may have rebuilt their file under another
    // spelling of its name, and the writing then reads it again.
    void EndKeeping(const DirectoryEntries& entries);

    // The bytes of the entry of data line index, when the spool holds them.
    std::optional<Place> Find(std::size_t index) const;
    // Copies the kept bytes at place into archive at its current position.
    void CopyTo(platform::File& archive, const Place& place, std::span<unsigned char> buffer);

private:
    // Bytes in the spool are counted in 32 bits; no entry kept is empty (an
    // image block has its header at least), so size 0 marks one not held.
    struct Held {
        std::uint32_t at = 0;
        std::uint32_t size = 0;
    };
    void WriteBuffer();
    void ForgetRepeatedNames(const DirectoryEntries& entries);
    void Drop() noexcept;

    std::optional<platform::File> scratch_;
    std::vector<unsigned char> buffer_;  // the last bytes kept, not yet in the scratch file
    std::int64_t size_ = 0;              // every byte kept, buffered or written
    std::vector<Held> kept_;             // by data line
    bool ended_ = false;                 // EndKeeping() has put every kept byte in the scratch file
};

}  // namespace quelm::actions

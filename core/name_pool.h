// Many short texts kept one after another in a few large pieces of memory,
// each text known by its place and its length: a million names cost their
// bytes, not a string object each. Pieces never move, so a text once added
// stays where it is; the pool only grows, until it is cleared.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/large_memory.h"

namespace quelm {

class NamePool {
public:
    // The piece a text is in and where in that piece it starts.
    using Place = std::uint32_t;
    static constexpr std::size_t kLongestText = 0xFFFF;

    // Throws std::length_error for a text longer than kLongestText, or when
    // the pool would pass 4 GiB.
    Place Add(std::string_view text);
    std::string_view At(Place place, std::size_t length) const;
    // The bytes of every text added since the pool was made or cleared.
    std::size_t Size() const { return size_; }
    void Clear();

private:
    using Piece = std::vector<char, platform::LargeBlockAllocator<char>>;
    static constexpr int kStartBits = 22;
    static constexpr std::size_t kLargestPiece = std::size_t{1} << kStartBits;
    static constexpr std::size_t kSmallestPiece = std::size_t{64} << 10;

    void AddPiece();

    std::vector<Piece> pieces_;
    std::size_t size_ = 0;
};

}  // namespace quelm

#include "core/name_pool.h"

#include <stdexcept>

namespace quelm {

namespace {

// A small table takes one small piece; a large one goes on to pieces large
// enough for the system's 2 MiB pages, up to the largest a place can point into.
constexpr std::size_t kFirstPieceSize = std::size_t{64} << 10;
constexpr std::size_t kSecondPieceSize = platform::kLargeBlockSize;
constexpr std::size_t kLargestPieceSize = std::size_t{4} << 20;
constexpr std::size_t kMostPieces = std::size_t{1} << 10;

}  // namespace

void NamePool::AddPiece(std::size_t textSize) {
    static_assert(kLongestText <= kFirstPieceSize && kLargestPieceSize == std::size_t{1} << kStartBits &&
                  kMostPieces << kStartBits == std::size_t{1} << 32);
    if (textSize > kLongestText) throw std::length_error("A name is longer than 65535 bytes");
    if (pieces_.size() == kMostPieces) throw std::length_error("The names take more than 4 GiB");
    const std::size_t size = pieces_.empty()       ? kFirstPieceSize
                             : pieces_.size() == 1 ? kSecondPieceSize
                                                   : kLargestPieceSize;
    pieces_.emplace_back(platform::LargeBlockAllocator<char>().allocate(size), FreePiece{size});
    next_ = static_cast<Place>((pieces_.size() - 1) << kStartBits);
    room_ = size;
}

}  // namespace quelm

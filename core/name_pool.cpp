#include "core/name_pool.h"

#include <algorithm>
#include <stdexcept>

namespace quelm {

NamePool::Place NamePool::Add(std::string_view text) {
    if (text.size() > kLongestText) throw std::length_error("A name is longer than 65535 bytes");
    if (pieces_.empty() || pieces_.back().capacity() - pieces_.back().size() < text.size()) AddPiece();
    Piece& piece = pieces_.back();
    const auto place = static_cast<Place>(((pieces_.size() - 1) << kStartBits) | piece.size());
    piece.insert(piece.end(), text.begin(), text.end());
    size_ += text.size();
    return place;
}

std::string_view NamePool::At(Place place, std::size_t length) const {
    if (length == 0) return {};
    const Piece& piece = pieces_[place >> kStartBits];
    return {piece.data() + (place & (kLargestPiece - 1)), length};
}

void NamePool::Clear() {
    pieces_.clear();
    size_ = 0;
}

// Pieces double from small, so a small table takes little memory, up to the
// largest that a place can point into.
void NamePool::AddPiece() {
    constexpr std::size_t kMostPieces = std::size_t{1} << (32 - kStartBits);
    if (pieces_.size() == kMostPieces) throw std::length_error("The names take more than 4 GiB");
    const std::size_t capacity =
        pieces_.empty() ? kSmallestPiece : std::min(2 * pieces_.back().capacity(), kLargestPiece);
    pieces_.emplace_back().reserve(capacity);
}

}  // namespace quelm

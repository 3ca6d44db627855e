// Many short texts kept one after another in a few large pieces of memory,
// each text known by its place and its length: a million names cost their
// bytes, not a string object each. Pieces never move, so a text once added
// stays where it is; the pool only grows.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/large_memory.h"

namespace quelm {

class NamePool {
public:
    // The piece a text is in and where in that piece it starts.
    using Place = std::uint32_t;
    static constexpr std::size_t kLongestText = 0xFFFF;

    NamePool() = default;
    // A pool moved from is empty.
    NamePool(NamePool&& other) noexcept { *this = std::move(other); }
    NamePool& operator=(NamePool&& other) noexcept {
        pieces_ = std::exchange(other.pieces_, {});
        next_ = std::exchange(other.next_, 0);
        room_ = std::exchange(other.room_, 0);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }

    // Throws std::length_error for a text longer than kLongestText, or when
    // the pool would pass 4 GiB. Inline, as a listing adds a million names.
    Place Add(std::string_view text) {
        if (text.empty()) return 0;
        if (text.size() > room_) AddPiece(text.size());
        const Place place = next_;
        std::memcpy(pieces_.back().get() + (place & kStartMask), text.data(), text.size());
        next_ += static_cast<Place>(text.size());
        room_ -= text.size();
        size_ += text.size();
        return place;
    }
    std::string_view At(Place place, std::size_t length) const {
        if (length == 0) return {};
        return {pieces_[place >> kStartBits].get() + (place & kStartMask), length};
    }
    // The bytes of every text added.
    std::size_t Size() const { return size_; }

private:
    struct FreePiece {
        std::size_t size;
        void operator()(char* piece) const { platform::LargeBlockAllocator<char>().deallocate(piece, size); }
    };
    using Piece = std::unique_ptr<char[], FreePiece>;
    static constexpr int kStartBits = 22;
    static constexpr Place kStartMask = (Place{1} << kStartBits) - 1;

    void AddPiece(std::size_t textSize);

    std::vector<Piece> pieces_;
    Place next_ = 0;        // the place of the next text
    std::size_t room_ = 0;  // bytes left in the last piece
    std::size_t size_ = 0;
};

}  // namespace quelm

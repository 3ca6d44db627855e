/*
 * Rows arrive one at a time and gather in band_. Flush places each full band at header size + its
 * lowest row * rowBytes. Until the first difference, bands are only compared with the replaced
 * file, and equalFrom_ and equalTo_ grow over the equal stretch. StartWriting then writes the
 * header and copies that stretch, after which every band is written straight. The constructor
 * starts writing at once when the header or file size already differs. Finish must follow the last
 * Row.
 */
#include "images/block_writer.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "images/image_block.h"
#include "images/tga_reader.h"

namespace quelm::images {

namespace {

// Large enough that the reads, writes and comparisons cost little each, small
// enough for the processor's cache.
constexpr std::size_t kBandBytes = 1 << 20;

}  // namespace

// For example, with rowBytes 2000, kBandBytes gives 524 rows per band, clamped to a height of 100.
// The max of 1 keeps zero widths and heights from dividing by zero or clamping to nothing.
BandedBlockWriter::BandedBlockWriter(platform::ReplacementFile& entry, std::span<const unsigned char> header,
                                     std::span<const unsigned char> replacedStart, std::size_t rowBytes,
                                     std::size_t height, bool topFirst, BitsFrom bits, std::vector<unsigned char>& band,
                                     std::vector<unsigned char>& old)
    : entry_(entry),
      header_(header),
      replacedStart_(replacedStart),
      rowBytes_(rowBytes),
      topFirst_(topFirst),
      bits_(bits),
      band_(band),
      old_(old),
      rowsPerBand_(std::clamp<std::size_t>(kBandBytes / std::max<std::size_t>(rowBytes, 1), 1, std::max<std::size_t>(height, 1))) {
    // The buffers only grow, so later blocks reuse them.
    if (band_.size() < rowsPerBand_ * rowBytes_) band_.resize(rowsPerBand_ * rowBytes_);
    if (old_.size() < std::max(band_.size(), header_.size())) old_.resize(std::max(band_.size(), header_.size()));
    // The empty equal stretch sits where the first band lands: at the block's end for top-first
    // rows, behind the header for bottom-first ones.
    const std::size_t size = header_.size() + height * rowBytes_;
    // Bands arrive next to each other, upwards or downwards.
    equalFrom_ = equalTo_ = topFirst_ ? size : header_.size();
    const bool sameStart = replacedStart.size() >= header_.size() &&
                           std::ranges::equal(replacedStart.first(header_.size()), header_);
    // With another header or size, the file cannot come out equal.
    if (!sameStart || entry_.TargetSize() != static_cast<std::int64_t>(size)) StartWriting();
}

void BandedBlockWriter::Row(std::size_t row, std::span<const unsigned char> words) {
    if (bandRows_ == rowsPerBand_) Flush();
    if (bandRows_ == 0) bandEdge_ = row;
    // Top-first rows fill the band from its last slot backwards, so it stays bottom row first as
    // stored. With 4 rows, the first arrives in slot 3.
    const std::size_t slot = topFirst_ ? rowsPerBand_ - 1 - bandRows_ : bandRows_;
    std::copy(words.begin(), words.end(), band_.begin() + static_cast<std::ptrdiff_t>(slot * rowBytes_));
    ++bandRows_;
}

bool BandedBlockWriter::Finish() {
    Flush();
    return writing_;
}

std::optional<std::span<const unsigned char>> BandedBlockWriter::OneBandWords() const {
    if (bands_ > 1) return std::nullopt;
    return lastBand_;
}

void BandedBlockWriter::Flush() {
    if (bandRows_ == 0) return;
    // For top-first rows, bandEdge_ is the band's highest row. Edge 9 with 4 rows gives lowest 6.
    const std::size_t lowest = topFirst_ ? bandEdge_ + 1 - bandRows_ : bandEdge_;
    // A short last band of 2 top-first rows in 4 slots holds slots 2 and 3.
    const std::size_t firstSlot = topFirst_ ? rowsPerBand_ - bandRows_ : 0;
    const std::span<unsigned char> words = std::span(band_).subspan(firstSlot * rowBytes_, bandRows_ * rowBytes_);
    const std::size_t at = header_.size() + lowest * rowBytes_;
    bandRows_ = 0;
    ++bands_;
    lastBand_ = words;
    std::span<const unsigned char> old;
    // The old words are read only while comparing, or when they lend their bits.
    if (!writing_ || bits_ == BitsFrom::ReplacedBlock) old = Replaced(at, words.size());
    if (bits_ == BitsFrom::ReplacedBlock) TakeAttributeBitsOf(old, words);
    if (bits_ == BitsFrom::Everywhere) SetAttributeBits(words);
    if (!writing_) {
        // A band equal to the old file widens the stretch towards the next band.
        if (std::ranges::equal(old, words)) {
            (topFirst_ ? equalFrom_ : equalTo_) = topFirst_ ? at : at + old.size();
            return;
        }
        StartWriting();
    }
    platform::File& stream = entry_.Stream();
    stream.Seek(static_cast<std::int64_t>(at));
    stream.Write(words.data(), words.size());
}

void BandedBlockWriter::StartWriting() {
    writing_ = true;
    platform::File& stream = entry_.Stream();
    stream.Seek(0);
    stream.Write(header_.data(), header_.size());
    for (std::size_t at = equalFrom_; at < equalTo_;) {
        const std::span<const unsigned char> old = Replaced(at, std::min(old_.size(), equalTo_ - at));
        // A shorter read here means the file shrank since it was compared.
        if (old.empty()) throw std::runtime_error(entry_.Path() + " changed while its block was rebuilt");
        stream.Seek(static_cast<std::int64_t>(at));
        stream.Write(old.data(), old.size());
        at += old.size();
    }
}

std::span<const unsigned char> BandedBlockWriter::Replaced(std::size_t at, std::size_t count) {
    if (at + count <= replacedStart_.size()) return replacedStart_.subspan(at, count);
    // ReadTarget's count can fall short at the file's end, which shortens the span.
    return std::span(old_).first(entry_.ReadTarget(static_cast<std::int64_t>(at), old_.data(), count));
}

}  // namespace quelm::images

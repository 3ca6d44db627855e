// An entry file's new image block, written a band of rows at a time beside
// the file it replaces and compared with that file as it goes: a block that
// comes out as it was is never written, a changed one is written once, and
// neither is ever held whole in memory.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "platform/file.h"

namespace quelm::images {

// Where the words' attribute bits come from (the rules of tga_reader.h).
enum class BitsFrom {
    Picture,        // rules 1 and 2: the decoded words carry them
    ReplacedBlock,  // rule 3: the words at the same place in the replaced block
    Everywhere,     // rule 4: set in every word
};

class BandedBlockWriter {
public:
    // header: the new block's; replacedStart: the replaced file's first
    // bytes as the caller read them, as many as header has where it holds
    // them and any number more, which are not read again; rows of rowBytes
    // bytes arrive one at a time, from the bottom row up, or from the top row
    // down when topFirst. band and old are the caller's buffers, kept for the
    // next block.
    BandedBlockWriter(platform::ReplacementFile& entry, std::span<const unsigned char> header,
                      std::span<const unsigned char> replacedStart, std::size_t rowBytes, std::size_t height,
                      bool topFirst, BitsFrom bits, std::vector<unsigned char>& band, std::vector<unsigned char>& old);

    // The words of the block's row `row` (0 the bottom one), the next in order.
    void Row(std::size_t row, std::span<const unsigned char> words);
    // Writes what is left. Gives true when the block differs from the file it
    // replaces, whose replacement is then whole and waits for Commit().
    bool Finish();
    // The block's words, once finished, where they came as one band: they
    // stay in band until the next block. Nothing for a block of more bands.
    std::optional<std::span<const unsigned char>> OneBandWords() const;

private:
    void Flush();
    // The replaced file's count bytes from at on, or as many as it has
    // there: from replacedStart where it holds them, else read into old.
    std::span<const unsigned char> Replaced(std::size_t at, std::size_t count);
    // The first difference: the new file gets the header and the rows found
    // equal so far, copied from the replaced file.
    void StartWriting();

    platform::ReplacementFile& entry_;
    std::span<const unsigned char> header_;
    std::span<const unsigned char> replacedStart_;
    std::size_t rowBytes_;
    bool topFirst_;
    BitsFrom bits_;
    std::vector<unsigned char>& band_;
    std::vector<unsigned char>& old_;
    std::size_t rowsPerBand_;
    std::size_t bandRows_ = 0;
    std::size_t bandEdge_ = 0;  // the band's first row to arrive
    // The stretch of the block, behind its header, found equal to the replaced file so far.
    std::size_t equalFrom_;
    std::size_t equalTo_;
    bool writing_ = false;
    std::size_t bands_ = 0;                    // flushed so far
    std::span<const unsigned char> lastBand_;  // the words of the last one flushed
};

}  // namespace quelm::images

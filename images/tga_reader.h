// TGA pictures as paint programs save them, read into an image block's pixel
// words.
//
// Read are image types 1, 2 and 3 (colour-mapped, true-colour, grey) and their
// run-length forms 9, 10 and 11: true-colour pixels of 15, 16, 24 and 32 bits,
// grey of 8 and 16 (grey and alpha), and 8-bit indices into a colour map of
// 15-, 16-, 24- or 32-bit entries. The image ID and the colour map are
// skipped, anything behind the pixel data is ignored, and the words come out
// bottom row first, left to right, whatever the picture's origin.
//
// A 16-bit pixel or map entry is taken as the block's word as it stands. Any
// other becomes 5 bits of red, green and blue, each (c x 31 + 127) / 255 of
// its 8-bit channel c (grey gives all three the same), or keeps its 15 bits.
//
// The attribute bit (bit 15) comes from what the picture holds, in this order:
// 1. 16-bit pixels or map entries that declare an attribute bit: theirs;
// 2. an alpha channel whose values are not all the same (32-bit pixels or map
//    entries, 16-bit grey and alpha): set where alpha is at least half;
// 3. otherwise the bit at the same place in the block that the picture
//    replaces, when that is of the same width and height (HoldsBlockOfSize);
// 4. otherwise set everywhere: the whole picture is tank.
// The decoding does 1 and 2; the rebuilder of the entry does 3 and 4.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/file.h"

namespace quelm::images {

// A picture that cannot become an image block. Its text names the picture,
// says what is wrong and what to do about it.
class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TgaColours { Mapped, TrueColour, Grey };

// What a picture's stored pixels hold for the attribute bit.
enum class TgaBitSource {
    Declared,  // 16-bit pixels or map entries with a declared attribute bit
    Alpha,     // an alpha channel of 8 bits
    None,      // nothing: an undeclared top bit counts as nothing
};

// What a picture's header declares, once checked.
struct TgaLayout {
    std::string pictureName;  // the picture's file name as messages show it, for the refusals of the decoding
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    TgaColours colours = TgaColours::TrueColour;
    bool runLength = false;
    unsigned pixelBits = 0;     // per stored pixel: a colour, a grey or a map index
    unsigned mapEntryBits = 0;  // per colour-map entry; 0 without a map
    std::uint16_t mapFirstIndex = 0;
    std::uint16_t mapLength = 0;
    std::uint64_t mapOffset = 0;        // behind the header and the image ID
    std::uint64_t pixelDataOffset = 0;  // behind the colour map
    unsigned attributeBits = 0;  // declared per pixel, in the image descriptor
    bool topFirst = false;
    bool rightToLeft = false;
    std::uint64_t fileSize = 0;  // as the header was checked against

    // The pixel data are the block's words as they stand: 16-bit true-colour,
    // uncompressed, bottom row first, left to right.
    bool HoldsBlockWords() const;
    TgaBitSource BitSource() const;
    // The fewest bytes that a file holding all the pixels can have, with
    // pixels of their declared size or of pixelBytes.
    std::uint64_t SmallestFileSize() const;
    std::uint64_t SmallestFileSizeFor(std::uint64_t pixelBytes) const;
    // How far from the start of the file the pixel data can reach at most.
    std::uint64_t LargestUsefulSize() const;
};

// Checks a picture's header, given its first 18 bytes (fewer only when the
// file is shorter), against the file's size, and refuses by PictureError:
// other picture formats, image types and depths that are not read, a
// colour-mapped picture without a usable map, more pixels than an image block
// can hold, and a file too short for its pixels. Reads no pixel.
TgaLayout CheckTgaHeader(const std::string& pictureName, std::span<const unsigned char> header,
                         std::uint64_t fileSize);

// Reads and checks the header of the open picture (CheckTgaHeader).
TgaLayout ReadTgaLayout(platform::File& picture, const std::string& pictureName);

// Decodes the picture, given as the file's bytes from its start, into words,
// 2 x width x height bytes of block pixel words. Gives true when the words
// carry attribute bits of the picture's own (rules 1 and 2 above); otherwise
// their bit 15 is to be replaced. Throws PictureError for a colour index
// outside the map and for data that end before the last pixel.
bool DecodeTgaPixels(const TgaLayout& layout, std::span<const unsigned char> picture,
                     std::span<unsigned char> words);

// Takes the words of one row of the block, counted from its bottom row (0).
using TgaRowSink = std::function<void(std::size_t row, std::span<const unsigned char> words)>;

// Decodes the open picture, of the layout's file size, a row at a time, in
// the order the file stores its rows, handing each row's words to sink; gives and throws what
// DecodeTgaPixels does. Needs memory for a row and buffer (a piece of the
// file, or the header and colour map where they are larger), which the
// caller keeps for the next picture: never memory of the picture's size.
bool DecodeTgaRows(platform::File& picture, const TgaLayout& layout, std::vector<unsigned char>& buffer,
                   const TgaRowSink& sink);

// Reads the pixels of the open picture into words (2 x width x height bytes)
// and gives what DecodeTgaPixels gives: a picture that holds block words in
// one read straight into them, any other decoded as DecodeTgaPixels does, its
// bytes read a piece at a time into buffer, which the caller keeps for the
// next picture.
bool ReadTgaPixels(platform::File& picture, const TgaLayout& layout, std::span<unsigned char> words,
                   std::vector<unsigned char>& buffer);

// True when blockStart (the first kBlockHeaderSize bytes of the entry file
// that the picture replaces, or as many as it has) is the start of an image
// block of width x height: rule 3 applies.
bool HoldsBlockOfSize(std::span<const unsigned char> blockStart, std::uint16_t width, std::uint16_t height);

// Rule 3 for a stretch of a block's words: each takes the attribute bit of
// the old word at the same place, given in oldWords (the replaced block's
// words there, as many as it has), those past their end a clear bit.
void TakeAttributeBitsOf(std::span<const unsigned char> oldWords, std::span<unsigned char> words);

// Rule 4 for a stretch of words: every attribute bit set.
void SetAttributeBits(std::span<unsigned char> words);

// Rules 3 and 4 for a whole block's words and an old block held whole in
// memory (oldBlock: its header and words, or as much of it as there is):
// gives true where rule 3 applied.
bool TakeAttributeBits(std::span<const unsigned char> oldBlock, std::uint16_t width, std::uint16_t height,
                       std::span<unsigned char> words);

}  // namespace quelm::images

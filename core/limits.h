// The limits of the archives, image blocks, pictures and views, each in one
// place with the reason it has.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quelm {

// A directory entry's name field holds 256 bytes, and a NUL ends the name in it.
inline constexpr std::size_t kLongestEntryName = 255;

// Offsets and sizes are signed 32-bit fields, so no byte of an archive may lie
// beyond this many bytes from its start: 2 GiB less one byte.
inline constexpr std::int64_t kLargestArchiveSize = 0x7FFFFFFF;

// An image block's size is a signed 32-bit field, so its pixels take fewer
// bytes than this.
inline constexpr std::uint64_t kPixelByteLimit = std::uint64_t{1} << 31;

// A TGA picture gives its width and height in 16 bits.
inline constexpr std::uint32_t kLargestPictureSide = 0xFFFF;

// The most pixels a view decodes: far above any tank picture, and low enough
// that a block claiming 65535 x 65535 pixels costs no memory.
inline constexpr std::uint64_t kMaxViewedPixels = std::uint64_t{1} << 24;

// A directory is read in blocks of about this many bytes, the processor's
// cache, so that a large one is never held whole.
inline constexpr std::size_t kDirectoryBlockSize = 128 << 10;

}  // namespace quelm

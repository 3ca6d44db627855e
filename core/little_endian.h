// Little-endian integers in byte buffers, as archives, image blocks and TGA
// pictures hold them.
#pragma once

#include <cstdint>

namespace quelm {

inline std::uint16_t GetUint16(const unsigned char* at) {
    // Low byte first: bytes 34 12 give 0x1234.
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

inline std::int32_t GetInt32(const unsigned char* at) {
    // Built unsigned so no shift reaches an int's sign bit; the cast then gives two's complement,
    // so FF FF FF FF reads as -1.
    const std::uint32_t bits = std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 |
                               std::uint32_t{at[3]} << 24;
    return static_cast<std::int32_t>(bits);
}

inline void PutUint16(unsigned char* at, std::uint16_t value) {
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}

inline void PutUint32(unsigned char* at, std::uint32_t value) {
    // Writes the low byte first, the order GetInt32 reads.
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

inline void PutInt32(unsigned char* at, std::int32_t value) { PutUint32(at, static_cast<std::uint32_t>(value)); }

}  // namespace quelm

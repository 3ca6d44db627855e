// Memory for large tables, such as the directory of a million entries.
//
// Where the first touch of each memory page costs a trap (many virtual
// machines make it expensive), a table of tens of megabytes spends more time
// on those traps than on its own work. Large blocks are therefore asked for
// in pages of 2 MiB where the system offers them; small ones come from the
// ordinary heap.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace quelm::platform {

// Blocks of at least this size are large.
inline constexpr std::size_t kLargeBlockSize = std::size_t{2} << 20;

// A block of at least kLargeBlockSize bytes. Throws std::bad_alloc.
void* AllocateLargeBlock(std::size_t bytes);
// Frees a block given by AllocateLargeBlock, with the size it was asked with.
void FreeLargeBlock(void* block, std::size_t bytes) noexcept;

// An allocator for standard containers that takes large blocks for large
// requests.
template <typename T>
struct LargeBlockAllocator {
    using value_type = T;

    LargeBlockAllocator() = default;
    template <typename U>
    LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        const std::size_t bytes = count * sizeof(T);
        if (bytes >= kLargeBlockSize) return static_cast<T*>(AllocateLargeBlock(bytes));
        return std::allocator<T>().allocate(count);
    }
    void deallocate(T* block, std::size_t count) noexcept {
        const std::size_t bytes = count * sizeof(T);
        if (bytes >= kLargeBlockSize)
            FreeLargeBlock(block, bytes);
        else
            std::allocator<T>().deallocate(block, count);
    }
    template <typename U>
    bool operator==(const LargeBlockAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace quelm::platform

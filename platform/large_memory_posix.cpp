#include <sys/mman.h>

#include "platform/large_memory.h"

namespace quelm::platform {

void* AllocateLargeBlock(std::size_t bytes) {
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    // Only advice: a system without such pages, or with them turned off, keeps small ones.
    madvise(block, bytes, MADV_HUGEPAGE);
#endif
    return block;
}

void FreeLargeBlock(void* block, std::size_t bytes) noexcept {
    munmap(block, bytes);
}

}  // namespace quelm::platform

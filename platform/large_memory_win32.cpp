#include "platform/large_memory.h"
#include "platform/windows_api.h"

namespace quelm::platform {

// Windows gives its large pages only to accounts granted the right to lock
// memory, so large blocks are ordinary committed pages, which come zero-filled.
void* AllocateLargeBlock(std::size_t bytes) {
    void* block = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!block) throw std::bad_alloc();
    return block;
}

void FreeLargeBlock(void* block, std::size_t) noexcept {
    VirtualFree(block, 0, MEM_RELEASE);
}

}  // namespace quelm::platform

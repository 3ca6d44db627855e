// Windows side of the positioned reads: a synchronous handle has no read
// that leaves its position alone, so the position is set first.
#include "platform/file.h"

namespace quelm::platform {

void File::ReadPaddedAt(std::int64_t position, void* buffer, std::size_t count) {
    Seek(position);
    ReadPadded(buffer, count);
}

}  // namespace quelm::platform

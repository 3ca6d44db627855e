// The parts of the file layer that are the same on every platform.
#include <cstring>

#include "platform/file.h"

namespace quelm::platform {

void File::ReadPadded(void* buffer, std::size_t count) {
    std::size_t got = Read(buffer, count);
    std::memset(static_cast<unsigned char*>(buffer) + got, 0, count - got);
}

}  // namespace quelm::platform

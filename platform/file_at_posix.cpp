// POSIX side of the positioned reads: pread(), which leaves the file's
// position alone.
#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "platform/file.h"
#include "platform/file_internal.h"
#include "platform/posix_internal.h"

namespace quelm::platform {

void File::ReadPaddedAt(std::int64_t position, void* buffer, std::size_t count) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(handle_, bytes + done, count - done, static_cast<off_t>(position) + static_cast<off_t>(done));
        if (got == 0) break;  // the end of the file
        if (got > 0) done += static_cast<std::size_t>(got);
        else if (errno != EINTR) throw FileError(internal::ReadFailure(path_), internal::SystemReason(errno));
    }
    std::memset(bytes + done, 0, count - done);
}

}  // namespace quelm::platform

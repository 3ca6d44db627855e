#include <unistd.h>

#include "platform/console.h"

namespace quelm::platform {

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

// POSIX streams carry bytes as they are.
void WriteStandardStreamsAsBytes() {}

}  // namespace quelm::platform

/*
 * Windows side of the console calls, done through the C runtime on the standard streams'
 * descriptors.
 */
#include <fcntl.h>
#include <io.h>
#include <stdio.h>

#include "platform/console.h"

namespace quelm::platform {

bool StandardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

void WriteStandardStreamsAsBytes() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace quelm::platform

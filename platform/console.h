// The terminal the program runs in, if any.
#pragma once

namespace quelm::platform {

// True when standard error is a terminal, where a progress bar makes sense.
bool StandardErrorIsTerminal();

}  // namespace quelm::platform

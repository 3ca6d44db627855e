// The terminal the program runs in, if any.
#pragma once

namespace quelm::platform {

// True when standard error is a terminal, where a progress bar makes sense.
bool StandardErrorIsTerminal();

// Has standard output and standard error pass on the bytes as they are
// written: a line ends in LF alone, as on POSIX, where Windows' text mode
// would turn each LF into CR LF.
void WriteStandardStreamsAsBytes();

}  // namespace quelm::platform

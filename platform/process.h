// Settings of the running process.
#pragma once

namespace quelm::platform {

// Has a write past the file size limit (ulimit -f) fail like one on a full
// disk, instead of ending the process by SIGXFSZ with no word said. Nothing
// to do on Windows, which has no such signal.
void IgnoreFileSizeSignal();

}  // namespace quelm::platform

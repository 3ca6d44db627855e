// What the POSIX sources of the file layer share. For platform/ and its
// tests only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file.h"

namespace quelm::platform::internal {

// The system's words for an errno value.
std::string SystemReason(int error);

// An open that the file layer accepted, and the size it found, or why it did
// not: error is the errno value of a failed open, 0 when the opened file was
// refused.
struct OpenOutcome {
    int descriptor = -1;
    int error = 0;
    std::string reason;
    std::int64_t size = 0;
};

// Opens NAME, relative to the folder descriptor DIRECTORY (or AT_FDCWD), in
// MODE with the sharing rules of File, the open flags EXTRA added.
OpenOutcome OpenAccepted(int directory, const char* name, OpenMode mode, int extra);

// Opens the folder RELATIVE (a name without a leading separator) below the
// folder descriptor BASE for reading, following no symbolic link: the kernel
// resolves it where it can (openat2), else OpenFolderByComponents does.
// Returns the descriptor, or -1 with errno ELOOP for a link on the way, EXDEV
// for a way out of BASE, or the error of the failed open.
int OpenFolderBeneath(int base, const std::string& relative);
// The same, one part of RELATIVE after the other, each opened without
// following a link; for the kernels without openat2.
int OpenFolderByComponents(int base, const std::string& relative);

}  // namespace quelm::platform::internal

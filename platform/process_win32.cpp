/*
 * Windows build of the process settings, where the call does nothing.
 */
#include "platform/process.h"

namespace quelm::platform {

void IgnoreFileSizeSignal() {}

}  // namespace quelm::platform

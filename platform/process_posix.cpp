/*
 * Has the whole process ignore SIGXFSZ through the standard signal call.
 */
#include <csignal>

#include "platform/process.h"

namespace quelm::platform {

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace quelm::platform

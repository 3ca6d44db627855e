// The Windows API as the Windows side of platform/ includes it: without the
// rarely used parts, and without the min and max macros that clash with std.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

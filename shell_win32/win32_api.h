// The Windows API as the window includes it: the wide-character functions,
// without the min and max macros that clash with std, with the common controls.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which they build on.
#include <commctrl.h>

// The window's tests create the real windows: the common controls first.
#include <gtest/gtest.h>

#include "shell_win32/run_program.h"

int main(int argc, char** argv) {
    quelm::win32::InitialiseCommonControls();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

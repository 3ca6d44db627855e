// Runs the shell tests inside one QApplication, as the program runs. Without a
// platform named in QT_QPA_PLATFORM they run offscreen, so that they need no
// display (also when the build lists them).
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

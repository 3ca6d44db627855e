// Runs the shell tests inside one QApplication, as the program runs. Without a
// platform named in QT_QPA_PLATFORM they run offscreen, so that they need no
// display (also when the build lists them). The windows keep their settings in
// a temporary folder, never in the user's, and every test starts without any.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

namespace {

class ForgetSettings : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& /*test*/) override {
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quelm"), QStringLiteral("Quelm"))
            .clear();
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ForgetSettings);
    return RUN_ALL_TESTS();
}

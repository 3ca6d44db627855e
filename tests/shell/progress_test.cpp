// The progress window: its fixed look, the reset by ShowProgress, the Cancel
// button, Esc and the close box that ask the owner to stop, and the
// program-wide cursor.
#include <gtest/gtest.h>

#include <QFrame>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <utility>
#include <vector>

#include "shell/program_cursor.h"
#include "shell/progress_dialog.h"
#include "shell_test_support.h"

namespace quelm::testing {
namespace {

using shell::ProgramCursor;
using shell::ProgressDialog;

// Each test gets a fresh ProgressDialog as a member, so a cancel from one test never carries into
// the next. The program cursor is cleared on both sides because ShowProgress leaves an arrow
// cursor set, and a leftover entry would change what ProgramCursor reports later.
class ProgressDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ClearProgramCursor(); }
    void TearDown() override { ClearProgramCursor(); }

    // A missing child is recorded as a non-fatal failure that names it, and null is still
    // returned, so the test goes on to its other checks.
    template <typename Child>
    Child* Find(const char* name) {
        auto* child = progress_.findChild<Child*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QProgressBar* Bar() { return Find<QProgressBar>("progressBar"); }

    ProgressDialog progress_;
};

// Checks the state right after construction, before any ShowProgress: hidden and not cancelled,
// with minimum equal to maximum so the 234 × 88 size cannot change, kept on top, and with a close
// box but no minimise or maximise box.
TEST_F(ProgressDialogTest, IsCreatedHiddenWithItsFixedLayout) {
    EXPECT_FALSE(progress_.isVisible());
    EXPECT_FALSE(progress_.Cancelled());
    EXPECT_EQ(progress_.objectName(), QStringLiteral("progressWindow"));
    EXPECT_EQ(progress_.windowTitle(), QStringLiteral("Progress"));
    EXPECT_EQ(progress_.size(), QSize(234, 88));
    EXPECT_EQ(progress_.minimumSize(), progress_.maximumSize());
    const Qt::WindowFlags flags = progress_.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    auto* cancel = Find<QPushButton>("cancelButton");
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));

    // The bar above the button, both inside the frame and centred across it.
    const QRect frame = Find<QFrame>("progressFrame")->geometry();
    EXPECT_TRUE(progress_.rect().contains(frame));
    const QWidget* controls[] = {Bar(), cancel};
    for (const QWidget* control : controls) {
        EXPECT_TRUE(frame.contains(control->geometry())) << control->objectName().toStdString();
        EXPECT_EQ(control->geometry().center().x(), frame.center().x()) << control->objectName().toStdString();
    }
    // QRect::bottom() is top + height - 1, so the strict less-than lets the bar end on the row
    // just above the button with no gap.
    EXPECT_LT(Bar()->geometry().bottom(), cancel->geometry().top());
}

TEST_F(ProgressDialogTest, ShowProgressShowsTheCaptionAndResetsBarCancelAndCursor) {
    progress_.SetProgressMax(7);
    progress_.StepProgress();
    progress_.OnCancel();
    ASSERT_TRUE(progress_.Cancelled());

    progress_.ShowProgress("Unpacking Azp");

    EXPECT_TRUE(progress_.isVisible());
    EXPECT_EQ(progress_.windowTitle(), QStringLiteral("Unpacking Azp"));
    // Allows two pixels of offset from the screen's centre.
    EXPECT_TRUE(IsCentredOnScreen(progress_));
    EXPECT_FALSE(progress_.Cancelled());
    EXPECT_EQ(Bar()->minimum(), 0);
    EXPECT_EQ(Bar()->maximum(), 100);
    EXPECT_EQ(Bar()->value(), 0);
    EXPECT_EQ(ProgramCursor(), Qt::ArrowCursor);
    EXPECT_TRUE(Find<QPushButton>("cancelButton")->isEnabled());
}

// ShowProgress resets the range to 0..100, so the SetProgressMax call after it is what the maximum
// check sees. With a maximum of 5, four steps leave the bar at 4 of 5.
TEST_F(ProgressDialogTest, OwnersStepsLeaveTheBarOneShortOfFull) {
    progress_.ShowProgress("Repacking Images");
    const int maximum = 5;
    progress_.SetProgressMax(maximum);
    EXPECT_EQ(Bar()->value(), 0);
    for (int step = 0; step < maximum - 1; ++step) progress_.StepProgress();
    EXPECT_EQ(Bar()->maximum(), maximum);
    EXPECT_EQ(Bar()->value(), maximum - 1);
}

// All three requests run one after another on the same dialog. ShowProgress at the top of the loop
// must clear the cancel flag and enable the button that the previous request disabled, or the
// ASSERT_FALSE stops the test at the second entry.
TEST_F(ProgressDialogTest, CancelEscAndTheCloseBoxAskToStopAndTheWindowStays) {
    const std::vector<std::pair<const char*, std::function<void()>>> requests = {
        {"Cancel", [&] { Find<QPushButton>("cancelButton")->click(); }},
        {"Esc",
         [&] {
             progress_.activateWindow();
             // An ASSERT inside a lambda returns only from the lambda: the failure is recorded and
             // the loop still checks the result.
             ASSERT_TRUE(QTest::qWaitForWindowActive(&progress_));
             // Through the window system, where shortcuts are looked up.
             QTest::keyClick(progress_.windowHandle(), Qt::Key_Escape);
             // A shortcut presses its button for a moment first.
             EXPECT_TRUE(QTest::qWaitFor([&] { return progress_.Cancelled(); }, 2000));
         }},
        {"close box", [&] { EXPECT_FALSE(progress_.close()); }},
    };
    for (const auto& [what, request] : requests) {
        progress_.ShowProgress("Unpacking Azp");
        ASSERT_FALSE(progress_.Cancelled()) << what;
        request();
        EXPECT_TRUE(progress_.Cancelled()) << what;
        // Asking to stop only sets the flag; hiding the window is left to its owner.
        EXPECT_TRUE(progress_.isVisible()) << what << ": the owner still steps it";
        EXPECT_FALSE(Find<QPushButton>("cancelButton")->isEnabled()) << what << ": asked once";
        // A step after a cancel request must still be accepted, as an owner keeps stepping until
        // it checks Cancelled.
        progress_.StepProgress();
    }
}

// Destroying a shown dialog must put back the arrow cursor and remove the progressWindow
// top-level. FindTopLevel searches every top-level widget, so one left alive anywhere would be
// found.
TEST(ProgressRemoval, LeavesTheArrowCursor) {
    ClearProgramCursor();
    {
        ProgressDialog progress;
        progress.ShowProgress("Repacking Images");
        progress.StepProgress();
    }
    EXPECT_EQ(ProgramCursor(), Qt::ArrowCursor);
    EXPECT_EQ(FindTopLevel(QStringLiteral("progressWindow")), nullptr);
    // Cleared again by hand, since a plain TEST has no fixture TearDown.
    ClearProgramCursor();
}

}  // namespace
}  // namespace quelm::testing

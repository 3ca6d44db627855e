/*
 * A fixed-size, stay-on-top progress window with a frame, a bar and a Cancel button. ShowProgress
 * resets the bar and cancelled_, enables Cancel, records the window as the one shown and starts
 * the event timer. StepProgress moves the bar and runs pending events only when kEventInterval has
 * passed. Cancel, Esc and the close box all go through OnCancel, which sets cancelled_ and
 * disables the button. The close request is ignored, so the window stays until its owner deletes
 * it.
 */
#include "shell/progress_dialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QProgressBar>
#include <QPushButton>

#include "actions/window_rules.h"
#include "shell/centring.h"
#include "shell/program_cursor.h"
#include "shell/window_font.h"

namespace quelm::shell {
namespace {

// Holds the window from the latest ShowProgress; its destructor clears it, so Shown does not
// return a deleted window.
ProgressDialog* shownProgress = nullptr;

}  // namespace

ProgressDialog::ProgressDialog()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint |
                           Qt::WindowStaysOnTopHint),
      frame_(new QFrame(this)),
      bar_(new QProgressBar(this)),
      cancelButton_(new QPushButton(QString::fromUtf8(window_rules::kCancel), this)) {
    setObjectName(QStringLiteral("progressWindow"));
    setWindowTitle(QString::fromUtf8(window_rules::kProgressTitle));
    setFont(WindowFont());
    setFixedSize(234, 88);
    setCursor(Qt::ArrowCursor);

    frame_->setObjectName(QStringLiteral("progressFrame"));
    frame_->setGeometry(4, 4, 225, 77);
    frame_->setFrameStyle(QFrame::Box | QFrame::Sunken);

    bar_->setObjectName(QStringLiteral("progressBar"));
    bar_->setGeometry(12, 20, 209, 16);
    bar_->setTextVisible(false);

    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    cancelButton_->setGeometry(79, 48, 75, 25);
    cancelButton_->setAutoDefault(false);
    // The window's cancel button: Esc presses it.
    cancelButton_->setShortcut(Qt::Key_Escape);
    connect(cancelButton_, &QPushButton::clicked, this, &ProgressDialog::OnCancel);
}

ProgressDialog::~ProgressDialog() {
    // Only the recorded window clears the record; deleting any other one leaves it alone.
    if (shownProgress == this) shownProgress = nullptr;
}

ProgressDialog* ProgressDialog::Shown() {
    return shownProgress;
}

void ProgressDialog::ShowProgress(const std::string& caption) {
    setWindowTitle(QString::fromLocal8Bit(caption));
    CentreOnScreen(*this);
    show();
    SetProgramCursor(Qt::ArrowCursor);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    cancelled_ = false;
    // Cancel is enabled again here because OnCancel leaves it disabled.
    cancelButton_->setEnabled(true);
    shownProgress = this;
    QCoreApplication::processEvents();
    // The timer starts after the first run of events, so the first step waits up to 15 ms before
    // events run again.
    sinceEvents_.start();
}

void ProgressDialog::SetProgressMax(int maximum) {
    bar_->setMaximum(maximum);
}

// Pending window messages run at most every few milliseconds: often enough
// for the window to stay alive, and not once for each of 100,000 entries.
void ProgressDialog::StepProgress() {
    bar_->setValue(bar_->value() + kStep);
    // Until ShowProgress has started the timer, every step runs events. With steps 3 ms apart,
    // events run about every fifth step.
    if (sinceEvents_.isValid() && sinceEvents_.elapsed() < kEventInterval) return;
    QCoreApplication::processEvents();
    sinceEvents_.start();
}

void ProgressDialog::OnCancel() {
    cancelled_ = true;
    // Disabling the button shows that the request was taken and stops further presses.
    cancelButton_->setEnabled(false);
}

void ProgressDialog::closeEvent(QCloseEvent* event) {
    OnCancel();
    // Ignoring the event keeps the window open for an owner that still steps it.
    event->ignore();
}

}  // namespace quelm::shell

/*
 * A fixed-size, stay-on-top progress window with a frame, a bar and a Cancel button at fixed
 * positions. ShowProgress must come first: it centres and shows the window, sets the arrow as the
 * program cursor, resets the bar to 0..100 and clears cancelled_. SetProgressMax and StepProgress
 * then move the bar, and each step lets pending events run. Closing the window sets the wait
 * cursor again.
 */
#include "shell/progress.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QProgressBar>
#include <QPushButton>

#include "shell/centring.h"
#include "shell/form_font.h"
#include "shell/program_cursor.h"

namespace quelm::shell {

// With no parent the window is a top-level window of its own.
TfrmProgress::TfrmProgress()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      Bevel1_(new QFrame(this)),
      pbProgBar_(new QProgressBar(this)),
      Button1_(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("Progress"));
    setFont(FormFont());
    setFixedSize(234, 88);
    // The window's own cursor is the arrow.
    setCursor(Qt::ArrowCursor);

    Bevel1_->setObjectName(QStringLiteral("Bevel1"));
    Bevel1_->setGeometry(4, 4, 225, 77);
    Bevel1_->setFrameStyle(QFrame::Box | QFrame::Sunken);

    pbProgBar_->setObjectName(QStringLiteral("pbProgBar"));
    pbProgBar_->setGeometry(12, 20, 209, 16);
    pbProgBar_->setTextVisible(false);

    Button1_->setObjectName(QStringLiteral("Button1"));
    Button1_->setGeometry(79, 48, 75, 25);
    Button1_->setAutoDefault(false);
    // The window's cancel button: Esc presses it, but nothing ever enables it.
    Button1_->setShortcut(Qt::Key_Escape);
    Button1_->setEnabled(false);
    connect(Button1_, &QPushButton::clicked, this, &TfrmProgress::Button1Click);
}

void TfrmProgress::ShowProgress(const std::string& caption) {
    setWindowTitle(QString::fromLocal8Bit(caption));
    CentreOnScreen(*this);
    show();
    SetProgramCursor(Qt::ArrowCursor);
    // Each showing resets the range to 0..100; SetProgressMax can widen it afterwards, so with a
    // maximum of 250 the bar fills after 250 steps.
    pbProgBar_->setRange(0, 100);
    pbProgBar_->setValue(0);
    cancelled_ = false;
    // Pending events run once so the window paints before the work starts.
    QCoreApplication::processEvents();
}

void TfrmProgress::SetProgressMax(int maximum) {
    pbProgBar_->setMaximum(maximum);
}

void TfrmProgress::StepProgress() {
    // Every step adds kStep and runs pending events.
    pbProgBar_->setValue(pbProgBar_->value() + kStep);
    QCoreApplication::processEvents();
}

void TfrmProgress::Button1Click() {
    cancelled_ = true;
}

void TfrmProgress::closeEvent(QCloseEvent* event) {
    // Closing brings back the wait cursor that ShowProgress replaced with the arrow, and accepting
    // the event lets the window close.
    SetProgramCursor(Qt::WaitCursor);
    event->accept();
}

}  // namespace quelm::shell

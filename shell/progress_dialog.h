// The progress window of the long operations (unpack and repack): a small
// stay-on-top window with a bar and a Cancel button. Cancel, Esc and the close
// box ask the owner to stop after the step in hand. Stepping it lets pending
// window messages run, which keeps the program alive.
#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include "actions/user_interface.h"

class QFrame;
class QProgressBar;
class QPushButton;

namespace quelm::shell {

class ProgressDialog : public QWidget, public ProgressWindow {
    Q_OBJECT

public:
    // Created hidden. Destroying the window removes it without the close
    // request's cursor change.
    ProgressDialog();
    ~ProgressDialog() override;

    // The progress window on the screen, if any: boxes shown meanwhile are
    // placed above it.
    static ProgressDialog* Shown();

    void ShowProgress(const std::string& caption) override;
    void SetProgressMax(int maximum) override;
    void StepProgress() override;
    bool Cancelled() const override { return cancelled_; }

    // Asks the owner to stop; the button then waits, disabled, for the
    // owner to remove the window.
    void OnCancel();

protected:
    // The close box cancels; the window stays until its owner removes it, so
    // that an owner that still steps it keeps a live window.
    void closeEvent(QCloseEvent* event) override;

private:
    QFrame* frame_;
    QProgressBar* bar_;
    QPushButton* cancelButton_;
    static constexpr int kStep = 1;
    static constexpr qint64 kEventInterval = 15;  // milliseconds
    bool cancelled_ = false;
    QElapsedTimer sinceEvents_;
};

}  // namespace quelm::shell

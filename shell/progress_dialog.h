// The progress window of the long operations (unpack and repack): a small
// stay-on-top window with a bar and a Cancel button that is never enabled.
// Stepping it lets pending window messages run, which keeps the program alive.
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

    void ShowProgress(const std::string& caption) override;
    void SetProgressMax(int maximum) override;
    void StepProgress() override;
    bool Cancelled() const override { return cancelled_; }

    void OnCancel();

protected:
    // A close request of the desktop's own brings back the hourglass; the
    // window only hides, so that an owner that still steps it keeps a live
    // window.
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

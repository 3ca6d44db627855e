// The about window: name and version, a picture, credits, the web address and
// the support address. Modal; each opening gets a fresh window.
#pragma once

#include <QDialog>

#include "actions/user_interface.h"
#include "actions/window_rules.h"

class QFrame;
class QLabel;

namespace quelm::shell {

using window_rules::kSupportAddress;
using window_rules::kWebAddress;

class AboutDialog : public QDialog {
    Q_OBJECT

public:
    // The window deletes itself when it is closed. Failures of its handlers
    // go to ui's general error report.
    explicit AboutDialog(UserInterface& ui, QWidget* parent = nullptr);

    void OnWebAddress();
    void OnSupportAddress();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* AddLabel(const QString& text, int x, int y);
    void AddCredits();
    void AddAddresses();

    UserInterface& ui_;
    QFrame* panel_;
    QLabel* webAddress_ = nullptr;
    QLabel* supportAddress_ = nullptr;
};

}  // namespace quelm::shell

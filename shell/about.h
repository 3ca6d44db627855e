// The about window: name and version, a picture, credits, the web address and
// the support address. Modal; each opening gets a fresh window.
#pragma once

#include <QDialog>

#include "core/user_interface.h"

class QFrame;
class QLabel;

namespace quelm::shell {

inline constexpr const char* kWebAddress = "https://quelm.example/";
inline constexpr const char* kSupportAddress = "support@quelm.example";

class TfrmAbout : public QDialog {
    Q_OBJECT

public:
    // The window deletes itself when it is closed. Failures of its handlers
    // go to ui's general error report.
    explicit TfrmAbout(UserInterface& ui, QWidget* parent = nullptr);

    void URLLabel1Click();
    void Label2Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* AddLabel(const QString& text, int x, int y);
    void AddCredits();
    void AddAddresses();

    UserInterface& ui_;
    QFrame* Panel1_;
    QLabel* URLLabel1_ = nullptr;
    QLabel* Label2_ = nullptr;
};

}  // namespace quelm::shell

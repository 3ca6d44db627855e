#include "shell_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTest>

namespace quelm::testing {

ModalAnswerer::ModalAnswerer(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
    connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::Poll);
    timer_.start(5);
}

void ModalAnswerer::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible() || modal == last_) return;
    last_ = modal;
    ++count_;
    answer_(modal);
    // A reused dialog that was answered and closed counts as new when it opens again.
    if (last_ != nullptr && !last_->isVisible()) last_ = nullptr;
}

BoxRecorder::BoxRecorder()
    : answerer_([this](QWidget* modal) {
          auto* box = qobject_cast<QMessageBox*>(modal);
          if (box == nullptr) {
              modal->close();
              return;
          }
          BoxSeen seen{box->windowTitle(), box->text(), box->icon(), {}, box->textFormat() == Qt::PlainText,
                       box->windowModality() == Qt::ApplicationModal};
          for (QAbstractButton* button : box->buttons()) seen.buttons.append(button->text());
          boxes_.push_back(seen);
          QTest::keyClick(box, Qt::Key_Escape);
      }) {}

Watchdog::Watchdog() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    timer_.start(10'000);
}

QWidget* FindTopLevel(const QString& objectName) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == objectName) return widget;
    }
    return nullptr;
}

void ClearProgramCursor() {
    while (QGuiApplication::overrideCursor() != nullptr) QGuiApplication::restoreOverrideCursor();
}

QString FromLocal(const std::string& text) {
    return QString::fromLocal8Bit(text);
}

}  // namespace quelm::testing

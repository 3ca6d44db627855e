// The main window's toolbar strip: its buttons in a row, with an etched line
// along its top and its bottom edge.
#pragma once

#include <QWidget>

namespace quelm::shell {

class ToolBarPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 28;

    explicit ToolBarPanel(QWidget* parent);

    // Appends a widget after the ones already there.
    void Append(QWidget* item);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quelm::shell

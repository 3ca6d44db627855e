// The Save dialog: refuses a write-protected file or a file in a
// write-protected folder, and replaces other files without a question.
#pragma once

#include <QFileDialog>

namespace quelm::shell {

class SaveDialog : public QFileDialog {
    Q_OBJECT

public:
    explicit SaveDialog(QWidget* owner);

    void accept() override;
};

}  // namespace quelm::shell

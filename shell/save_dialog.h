// The Save dialog: refuses a write-protected file or a file in a
// write-protected folder, and asks before another existing file is chosen
// when told to.
#pragma once

#include <QFileDialog>

namespace quelm::shell {

class SaveDialog : public QFileDialog {
    Q_OBJECT

public:
    SaveDialog(QWidget* owner, bool confirmsReplacing);

    void accept() override;
};

}  // namespace quelm::shell

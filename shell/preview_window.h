// The picture window of one archive entry: its picture at a chosen zoom, its
// size, its width and height and its slot-0 anchors, or why it has no
// picture. It reads the entry once, when it opens, and changes nothing.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "actions/window_rules.h"
#include "core/directory.h"
#include "images/block_view.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace quelm::shell {

class PictureView;

class PreviewWindow : public QWidget {
    Q_OBJECT

public:
    // A window of the owner's, deleted when it is closed, placed beside the
    // owner. An entry that cannot be read gives a message in the window.
    // With exportPicture, an "Export PNG..." button runs it for a picture.
    PreviewWindow(const std::string& archivePath, const DirectoryEntry& entry, QWidget& owner,
                  std::function<void()> exportPicture = {});

private:
    QWidget* CreateControls(std::function<void()> exportPicture);
    QWidget* CreatePictureArea();
    QWidget* CreateFacts(const window_rules::EntryFacts& facts);
    // The text in place of the picture, whose controls go out of use.
    void ShowInsteadOfPicture(const std::string& text);
    // Draws the picture anew, with or without the attribute checkerboard.
    void ShowPicture();
    void PlaceBesideOwner(const QWidget& owner);

    images::EntryView view_;
    QComboBox* zoom_ = nullptr;
    QCheckBox* showAttribute_ = nullptr;
    QPushButton* exportPicture_ = nullptr;
    QLabel* message_ = nullptr;
    QScrollArea* area_ = nullptr;
    PictureView* picture_ = nullptr;
};

}  // namespace quelm::shell

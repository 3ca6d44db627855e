/*
 * Shows one archive entry's picture, or the reason it has none, in a window of its own. The
 * constructor reads the entry's facts once and stacks, top to bottom, the controls, the facts
 * labels, a message label and a scrolling picture view. It then either draws the picture or shows
 * the reason text in its place, and last moves the window beside its owner. ShowPicture turns
 * view_'s 16-bit pixel words into an RGB32 image through images::ShownColour and hands it to
 * PictureView; the zoom box and the attribute check box both redraw through that view.
 * ShowInsteadOfPicture hides the picture area and turns every control off.
 */
#include "shell/preview_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include "shell/picture_view.h"
#include "shell/window_font.h"

namespace quelm::shell {
namespace {

// The window's starting size comes from window_rules, not from its contents.
constexpr QSize kWindowSize(window_rules::kPreviewWidth, window_rules::kPreviewHeight);

// Entry names and messages are read in the local 8-bit encoding, while the window_rules labels are
// read as UTF-8.
QString Local(std::string_view text) {
    return QString::fromLocal8Bit(text);
}

window_rules::Rect ToRect(const QRect& rect) {
    return {rect.left(), rect.top(), rect.width(), rect.height()};
}

// Labels are plain text, so a name with markup characters shows as it is, and they wrap inside the
// column's width; the label is returned so the caller can keep it.
QLabel* AddLabel(QLayout& layout, const char* name, const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    layout.addWidget(label);
    return label;
}

}  // namespace

PreviewWindow::PreviewWindow(const std::string& archivePath, const DirectoryEntry& entry, QWidget& owner,
                             std::function<void()> exportPicture)
    : QWidget(&owner, Qt::Window) {
    setObjectName(QStringLiteral("previewWindow"));
    // Closing, by Esc or the close box, deletes the window and the widgets it owns.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Local(entry.name));
    setFont(WindowFont());
    resize(kWindowSize);
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(shortcut, &QShortcut::activated, this, &QWidget::close);

    // The archive is read here and nowhere else; later redraws use only view_.
    window_rules::EntryFacts facts = window_rules::ReadEntryFacts(archivePath, entry);
    auto* column = new QVBoxLayout(this);
    column->addWidget(CreateControls(std::move(exportPicture)));
    column->addWidget(CreateFacts(facts));
    // view_ is taken from the facts only after CreateFacts has read them; facts.instead is still
    // read below and is not moved.
    view_ = std::move(facts.view);
    // The message label starts empty and stays at the top left when it is shown.
    message_ = AddLabel(*column, "message", {});
    message_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Stretch factor 1 gives the picture area all the spare height.
    column->addWidget(CreatePictureArea(), 1);

    // A non-empty reason text means there is no picture to draw.
    if (!facts.instead.empty()) {
        ShowInsteadOfPicture(facts.instead);
    } else {
        // The message is hidden before drawing, because ShowPicture can still show it when the
        // image cannot be made.
        message_->hide();
        ShowPicture();
    }
    // Placement runs last, after resize, so the window's final size is known.
    PlaceBesideOwner(owner);
}

QWidget* PreviewWindow::CreatePictureArea() {
    area_ = new QScrollArea;
    area_->setObjectName(QStringLiteral("pictureArea"));
    area_->setWidgetResizable(true);
    picture_ = new PictureView;
    picture_->setObjectName(QStringLiteral("picture"));
    area_->setWidget(picture_);
    return area_;
}

QWidget* PreviewWindow::CreateControls(std::function<void()> exportPicture) {
    auto* controls = new QWidget;
    auto* row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    zoom_ = new QComboBox;
    zoom_->setObjectName(QStringLiteral("zoom"));
    for (const window_rules::ZoomChoice& choice : window_rules::kZoomChoices)
        zoom_->addItem(QString::fromUtf8(choice.label), choice.zoom);
    // The signal is connected only after the box is filled, so adding the first item does not call
    // the lambda while picture_ does not yet exist.
    connect(zoom_, &QComboBox::currentIndexChanged, this,
            [this] { picture_->SetZoom(zoom_->currentData().toInt()); });
    row->addWidget(zoom_);
    showAttribute_ = new QCheckBox(QString::fromUtf8(window_rules::kShowAttribute));
    showAttribute_->setObjectName(QStringLiteral("showAttribute"));
    showAttribute_->setToolTip(QString::fromUtf8(window_rules::kShowAttributeHint));
    // Toggling the check box rebuilds the whole image from view_.
    connect(showAttribute_, &QCheckBox::toggled, this, &PreviewWindow::ShowPicture);
    row->addWidget(showAttribute_, 1);
    // Without an export callback no button is made and exportPicture_ stays null, which
    // ShowInsteadOfPicture checks.
    if (exportPicture) {
        exportPicture_ = new QPushButton(QString::fromUtf8(window_rules::kExportPng));
        exportPicture_->setObjectName(QStringLiteral("exportPicture"));
        connect(exportPicture_, &QPushButton::clicked, this, std::move(exportPicture));
        row->addWidget(exportPicture_);
    }
    return controls;
}

QWidget* PreviewWindow::CreateFacts(const window_rules::EntryFacts& facts) {
    auto* shown = new QWidget;
    auto* column = new QVBoxLayout(shown);
    column->setContentsMargins(0, 0, 0, 0);
    AddLabel(*column, "sizes", QString::fromUtf8(facts.sizes));
    // The anchors label is added only when there is anchor text.
    if (!facts.anchors.empty()) AddLabel(*column, "anchors", QString::fromUtf8(facts.anchors));
    return shown;
}

void PreviewWindow::ShowInsteadOfPicture(const std::string& text) {
    message_->setText(Local(text));
    message_->show();
    // The labels keep together at the top; the room below stays empty.
    if (!area_->isHidden()) static_cast<QBoxLayout*>(layout())->addStretch(1);
    // The area is checked before it is hidden, so a second call adds no second stretch.
    area_->hide();
    zoom_->setEnabled(false);
    showAttribute_->setEnabled(false);
    if (exportPicture_) exportPicture_->setEnabled(false);
}

void PreviewWindow::ShowPicture() {
    // Without a picture there is nothing to draw and the window stays as it is.
    if (!view_.HasPicture()) return;
    QImage image(view_.width, view_.height, QImage::Format_RGB32);
    // A null image, as QImage gives when it cannot allocate the pixels, turns the window into the
    // memory message.
    if (image.isNull()) {
        ShowInsteadOfPicture("There is not enough memory to show the picture.");
        return;
    }
    const bool showAttribute = showAttribute_->isChecked();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // view_.pixels holds one 16-bit word per pixel, row after row; row 2 of a picture 164 wide
        // starts at word 328. The offset is computed in size_t, so a large picture does not
        // overflow int.
        const std::uint16_t* words = &view_.pixels[static_cast<std::size_t>(y) * view_.width];
        for (int x = 0; x < image.width(); ++x)
            line[x] = 0xFF000000U | images::ShownColour(words[x], x, y, showAttribute);
    }
    picture_->SetPicture(std::move(image));
}

void PreviewWindow::PlaceBesideOwner(const QWidget& owner) {
    // This window is already one of the owner's direct children, so one is taken off: with two
    // earlier previews open, three are found and others is 2.
    const auto others = static_cast<int>(owner.findChildren<PreviewWindow*>(Qt::FindDirectChildrenOnly).size()) - 1;
    // This window's frame is not known before it shows; the owner's is alike.
    const QSize framed = size() + owner.frameGeometry().size() - owner.size();
    // An owner of 800 by 600 inside an 816 by 639 frame adds 16 by 39 to this window's size. The
    // rules then get the owner's frame, that size, the count of other previews and the screen's
    // free area.
    const window_rules::Rect at =
        window_rules::PlaceBesideOwner(ToRect(owner.frameGeometry()), {framed.width(), framed.height()}, others,
                                       ToRect(owner.screen()->availableGeometry()));
    // For a top-level window, move sets the frame's top-left, which matches the frame rectangles
    // the rules worked with.
    move(at.left, at.top);
}

}  // namespace quelm::shell

#include "shell/preview_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "shell/picture_view.h"
#include "shell/window_font.h"

namespace quelm::shell {
namespace {

constexpr QSize kWindowSize(320, 451);
constexpr int kGap = 8;        // between the owner and the first picture window
constexpr int kCascade = 24;   // between picture windows opened one after another

QString Local(const std::string& text) {
    return QString::fromLocal8Bit(text);
}

QString AnchorText(const images::AnchorRecord& anchors) {
    return QStringLiteral("Anchors of slot 0: hull x %1, y %2, turret x %3, y %4")
        .arg(anchors.hullX)
        .arg(anchors.hullY)
        .arg(anchors.turretX)
        .arg(anchors.turretY);
}

QLabel* AddLabel(QLayout& layout, const char* name, const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    layout.addWidget(label);
    return label;
}

}  // namespace

PreviewWindow::PreviewWindow(const std::string& archivePath, const DirectoryEntry& entry, QWidget& owner)
    : QWidget(&owner, Qt::Window) {
    setObjectName(QStringLiteral("previewWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Local(entry.name));
    setFont(WindowFont());
    resize(kWindowSize);
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(shortcut, &QShortcut::activated, this, &QWidget::close);

    const std::string failure = ReadEntry(archivePath, entry);
    auto* column = new QVBoxLayout(this);
    column->addWidget(CreateControls());
    column->addWidget(CreateFacts(entry));
    message_ = AddLabel(*column, "message", {});
    message_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    column->addWidget(CreatePictureArea(), 1);

    if (!failure.empty()) {
        ShowInsteadOfPicture("This entry cannot be read: " + failure);
    } else if (!view_.HasPicture()) {
        ShowInsteadOfPicture(view_.noPicture);
    } else {
        message_->hide();
        ShowPicture();
    }
    PlaceBesideOwner(owner);
}

std::string PreviewWindow::ReadEntry(const std::string& archivePath, const DirectoryEntry& entry) {
    try {
        view_ = images::ReadEntryView(archivePath, entry.name, entry.offset, entry.size);
        return {};
    } catch (const std::exception& failure) {
        return failure.what();
    }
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

QWidget* PreviewWindow::CreateControls() {
    auto* controls = new QWidget;
    auto* row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    zoom_ = new QComboBox;
    zoom_->setObjectName(QStringLiteral("zoom"));
    zoom_->addItem(QStringLiteral("Fit"), PictureView::kFit);
    for (const int factor : {1, 2, 4}) zoom_->addItem(QStringLiteral("%1\u00D7").arg(factor), factor);
    connect(zoom_, &QComboBox::currentIndexChanged, this,
            [this] { picture_->SetZoom(zoom_->currentData().toInt()); });
    row->addWidget(zoom_);
    showAttribute_ = new QCheckBox(QStringLiteral("Show transparency"));
    showAttribute_->setObjectName(QStringLiteral("showAttribute"));
    showAttribute_->setToolTip(
        QStringLiteral("A checkerboard where the attribute bit (bit 15) is 0: the game's background, which paint "
                       "programs show as transparent"));
    connect(showAttribute_, &QCheckBox::toggled, this, &PreviewWindow::ShowPicture);
    row->addWidget(showAttribute_, 1);
    return controls;
}

QWidget* PreviewWindow::CreateFacts(const DirectoryEntry& entry) {
    auto* facts = new QWidget;
    auto* column = new QVBoxLayout(facts);
    column->setContentsMargins(0, 0, 0, 0);
    QString size = QStringLiteral("Size: %1 bytes").arg(entry.size);
    if (view_.hasHeader) size += QStringLiteral(", picture %1 \u00D7 %2 pixels").arg(view_.width).arg(view_.height);
    AddLabel(*column, "sizes", size);
    if (view_.hasHeader) AddLabel(*column, "anchors", AnchorText(view_.anchors));
    return facts;
}

void PreviewWindow::ShowInsteadOfPicture(const std::string& text) {
    message_->setText(Local(text));
    message_->show();
    area_->hide();
    zoom_->setEnabled(false);
    showAttribute_->setEnabled(false);
}

void PreviewWindow::ShowPicture() {
    if (!view_.HasPicture()) return;
    QImage image(view_.width, view_.height, QImage::Format_RGB32);
    if (image.isNull()) {
        ShowInsteadOfPicture("There is not enough memory to show the picture.");
        return;
    }
    const bool showAttribute = showAttribute_->isChecked();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const std::uint16_t* words = &view_.pixels[static_cast<std::size_t>(y) * view_.width];
        for (int x = 0; x < image.width(); ++x)
            line[x] = 0xFF000000U | images::ShownColour(words[x], x, y, showAttribute);
    }
    picture_->SetPicture(std::move(image));
}

void PreviewWindow::PlaceBesideOwner(const QWidget& owner) {
    const auto others = static_cast<int>(owner.findChildren<PreviewWindow*>(Qt::FindDirectChildrenOnly).size()) - 1;
    QPoint at = owner.frameGeometry().topRight() + QPoint(kGap, 0) + QPoint(kCascade, kCascade) * (others % 8);
    // This window's frame is not known before it shows; the owner's is alike.
    const QSize framed = size() + owner.frameGeometry().size() - owner.size();
    const QRect screen = owner.screen()->availableGeometry();
    at.setX(std::max(screen.left(), std::min(at.x(), screen.right() + 1 - framed.width())));
    at.setY(std::max(screen.top(), std::min(at.y(), screen.bottom() + 1 - framed.height())));
    move(at);
}

}  // namespace quelm::shell

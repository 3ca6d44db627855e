#include "shell/picture_view.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace quelm::shell {

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
    setBackgroundRole(QPalette::Dark);
    setAutoFillBackground(true);
}

void PictureView::SetPicture(QImage picture) {
    picture_ = std::move(picture);
    SetZoom(zoom_);
}

void PictureView::SetZoom(int zoom) {
    zoom_ = zoom;
    setMinimumSize(zoom_ == kFit ? QSize(1, 1) : picture_.size() * zoom_);
    update();
}

QSize PictureView::ShownSize() const {
    if (zoom_ != kFit) return picture_.size() * zoom_;
    if (picture_.isNull()) return {};
    const int whole = std::min(width() / picture_.width(), height() / picture_.height());
    return whole >= 1 ? picture_.size() * whole : picture_.size().scaled(size(), Qt::KeepAspectRatio);
}

QRect PictureView::PictureRect() const {
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, ShownSize(), rect());
}

void PictureView::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(PictureRect(), picture_);
}

}  // namespace quelm::shell

/*
 * Holds one image and a zoom. SetPicture and SetZoom both reset the minimum size and repaint.
 * Painting scales the image into the size ShownPictureSize gives, centred in the widget.
 */
#include "shell/picture_view.h"

#include <QPainter>
#include <QStyle>

namespace quelm::shell {

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
    setBackgroundRole(QPalette::Dark);
    setAutoFillBackground(true);
}

void PictureView::SetPicture(QImage picture) {
    picture_ = std::move(picture);
    // Reapplies the current zoom, so the minimum size follows the new picture's size.
    SetZoom(zoom_);
}

void PictureView::SetZoom(int zoom) {
    zoom_ = zoom;
    // At kFit the view may shrink freely; a 64x48 picture at zoom 2 asks for at least 128x96.
    setMinimumSize(zoom_ == kFit ? QSize(1, 1) : picture_.size() * zoom_);
    update();
}

QSize PictureView::ShownSize() const {
    const window_rules::Size shown = window_rules::ShownPictureSize({picture_.width(), picture_.height()},
                                                                    {width(), height()}, zoom_);
    return {shown.width, shown.height};
}

QRect PictureView::PictureRect() const {
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, ShownSize(), rect());
}

void PictureView::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    // Smoothing is off, so scaled pixels keep hard edges.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(PictureRect(), picture_);
}

}  // namespace quelm::shell

/*
 * Draws every picture the program shows in code with QPainter: the three toolbar pictures,
 * returned in open, repack, about order, the application icon and the about window's image. The
 * toolbar pictures and the icon start from a transparent square pixmap. The about image is opaque
 * and painted edge to edge. DrawPage and DrawTank draw relative to the position they are given, so
 * callers place them by argument or by transforming the painter.
 */
#include "shell/pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace quelm::shell {
namespace {

QPixmap TransparentPixmap(int size) {
    QPixmap pixmap(size, size);
    // A new pixmap's pixels are uninitialised, so it is cleared to transparent before anything is
    // drawn.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A sheet of paper with a folded top right corner.
void DrawPage(QPainter& painter, const QRect& page) {
    const int fold = 3;
    // The top right corner is cut off along a diagonal fold pixels long; for QRect(4, 4, 8, 11),
    // right is 11, so the cut runs from (8, 4) to (11, 7).
    const QPolygon outline({page.topLeft(), QPoint(page.right() - fold, page.top()),
                            QPoint(page.right(), page.top() + fold), page.bottomRight(), page.bottomLeft()});
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawPolygon(outline);
    // These two lines draw the fold's inner edges, closing the small folded triangle.
    painter.drawLine(page.right() - fold, page.top(), page.right() - fold, page.top() + fold);
    painter.drawLine(page.right() - fold, page.top() + fold, page.right(), page.top() + fold);
}

QPixmap OpenPicture() {
    QPixmap pixmap = TransparentPixmap(kToolbarPictureSize);
    QPainter painter(&pixmap);
    painter.setPen(QColor(255, 210, 0));
    painter.drawLine(1, 1, 3, 3);
    painter.drawLine(7, 0, 7, 2);
    painter.drawLine(13, 1, 11, 3);
    painter.drawLine(0, 7, 2, 7);
    painter.drawLine(14, 8, 15, 8);
    painter.drawLine(1, 14, 3, 12);
    DrawPage(painter, QRect(4, 4, 8, 11));
    return pixmap;
}

QPixmap RepackPicture() {
    QPixmap pixmap = TransparentPixmap(kToolbarPictureSize);
    QPainter painter(&pixmap);
    DrawPage(painter, QRect(0, 0, 6, 8));
    // The diskette: a dark case, a metal shutter and a white label.
    painter.setPen(Qt::black);
    painter.setBrush(QColor(0, 0, 128));
    painter.drawRect(8, 8, 7, 7);
    painter.fillRect(10, 9, 4, 2, QColor(192, 192, 192));
    painter.fillRect(10, 12, 4, 3, Qt::white);
    // The red arrow bending down from the page into the diskette.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::red, 1.5));
    painter.setBrush(Qt::NoBrush);
    QPainterPath bend(QPointF(7.5, 2.5));
    // The control point at (11.5, 2.5) makes the curve leave the page horizontally and arrive
    // pointing down at x 11.5, where the arrowhead's tip at (11.5, 8.5) meets the diskette's top
    // edge at y 8.
    bend.quadTo(11.5, 2.5, 11.5, 6.0);
    painter.drawPath(bend);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::red);
    painter.drawPolygon(QPolygonF({QPointF(9.0, 5.5), QPointF(14.0, 5.5), QPointF(11.5, 8.5)}));
    return pixmap;
}

QPixmap AboutButtonPicture() {
    QPixmap pixmap = TransparentPixmap(kToolbarPictureSize);
    QPainter painter(&pixmap);
    QFont font;
    font.setPixelSize(14);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 220));
    // The two text boxes share column 6, so the brace and the question mark sit one pixel closer.
    painter.drawText(QRect(0, 0, 7, 16), Qt::AlignCenter, QStringLiteral("{"));
    painter.setPen(Qt::red);
    painter.drawText(QRect(6, 0, 10, 16), Qt::AlignCenter, QStringLiteral("?"));
    return pixmap;
}

// A tank seen from the side, facing right, with its lower edge at baseline.
void DrawTank(QPainter& painter, int left, int baseline, const QColor& colour) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 40, 40));
    painter.drawRoundedRect(left, baseline - 14, 96, 14, 7, 7);
    painter.setBrush(QColor(90, 90, 90));
    // Seven 9-wide wheels spaced 13 apart from left + 5 end at left + 92, inside the 96-wide
    // track.
    for (int wheel = 0; wheel < 7; ++wheel) painter.drawEllipse(left + 5 + wheel * 13, baseline - 11, 9, 9);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygon({QPoint(left - 2, baseline - 14), QPoint(left + 6, baseline - 24),
                                  QPoint(left + 92, baseline - 24), QPoint(left + 100, baseline - 14)}));
    painter.drawRoundedRect(left + 26, baseline - 36, 40, 13, 4, 4);
    painter.drawRect(left + 64, baseline - 32, 48, 4);
}

}  // namespace

std::array<QPixmap, 3> ToolbarPictures() {
    return {OpenPicture(), RepackPicture(), AboutButtonPicture()};
}

QPixmap ApplicationIcon() {
    QPixmap pixmap = TransparentPixmap(kApplicationIconSize);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(96, 64, 0), 1));
    painter.setBrush(QColor(224, 192, 96));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 5, 5);
    // The tank drawing spans 116 x 36 units: fit it across the icon's middle.
    painter.translate(1.5, -4.0);
    painter.scale(0.25, 0.25);
    DrawTank(painter, 4, 100, QColor(0, 112, 0));
    return pixmap;
}

QImage AboutPicture() {
    // RGB888 has no alpha channel; the two fills below cover every pixel.
    QImage image(kAboutPictureWidth, kAboutPictureHeight, QImage::Format_RGB888);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 70);
    sky.setColorAt(0, QColor(40, 70, 140));
    sky.setColorAt(1, QColor(200, 170, 120));
    painter.fillRect(0, 0, kAboutPictureWidth, 70, sky);
    painter.fillRect(0, 70, kAboutPictureWidth, kAboutPictureHeight - 70, QColor(110, 90, 50));
    painter.setRenderHint(QPainter::Antialiasing);
    // Baseline 78 puts the tank's lower edge 8 rows below the horizon at 70.
    DrawTank(painter, 20, 78, QColor(85, 100, 45));
    return image;
}

}  // namespace quelm::shell

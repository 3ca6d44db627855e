// A picture at a chosen zoom, its pixels drawn as sharp squares: 1x, 2x, 4x,
// or fitted to the view.
#pragma once

#include <QImage>
#include <QWidget>

#include "actions/window_rules.h"

namespace quelm::shell {

class PictureView : public QWidget {
    Q_OBJECT

public:
    // The zoom that fits the picture into the view: the largest whole factor
    // that fits, or a reduction where even 1x does not.
    static constexpr int kFit = window_rules::kFit;

    explicit PictureView(QWidget* parent = nullptr);

    void SetPicture(QImage picture);
    const QImage& Picture() const { return picture_; }
    // A whole factor, or kFit. At a factor the view asks for the room that the
    // picture takes, so that a scroll area around it can scroll.
    void SetZoom(int zoom);
    // Where the picture is drawn, centred in the view.
    QRect PictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize ShownSize() const;

    QImage picture_;
    int zoom_ = kFit;
};

}  // namespace quelm::shell

// The program's own pictures, drawn in code: the toolbar pictures, the
// application icon and the about window's picture.
#pragma once

#include <QImage>
#include <QPixmap>
#include <array>

namespace quelm::shell {

inline constexpr int kToolbarPictureSize = 16;
inline constexpr int kApplicationIconSize = 32;
inline constexpr int kAboutPictureWidth = 164;
inline constexpr int kAboutPictureHeight = 94;

// The image list of the toolbar: 0 open (a page with rays), 1 repack (a page
// with an arrow into a diskette), 2 about (a question mark beside a brace).
// Transparent where nothing is drawn.
std::array<QPixmap, 3> ToolbarPictures();

// The application and main window icon.
QPixmap ApplicationIcon();

// The about window's picture: a tank on the ground, 24-bit colour.
QImage AboutPicture();

}  // namespace quelm::shell

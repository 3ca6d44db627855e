// An entry's picture as a PNG file, for image viewers, web pages and forums.
#pragma once

#include <string>

#include "images/block_view.h"

namespace quelm::images {

inline constexpr const char* kPngExtension = ".png";

// The PNG file of a viewed entry's picture: 8-bit RGBA, top row first, each
// pixel's colour as the picture window shows it, opaque where its attribute
// bit is set and transparent where the game's background is. Throws
// std::runtime_error for a view without a picture, giving its reason.
std::string EncodePng(const EntryView& view);

}  // namespace quelm::images

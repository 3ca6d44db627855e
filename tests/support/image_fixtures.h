// Image blocks, TGA pictures and the manifest's header line for tests. Blocks
// and pictures come from the encoders, which image_block_test checks against
// headers it composes field by field.
#pragma once

#include <cstdint>
#include <string>

#include "images/image_block.h"
#include "images/manifest.h"

namespace quelm::testing {

// The manifest's header line with its CR LF.
inline const std::string kManifestHeaderLine = std::string(images::kManifestHeader) + "\r\n";

// The block header for the anchors and size, then the pixels.
inline std::string ImageBlock(const images::AnchorRecord& anchors, std::uint16_t width, std::uint16_t height,
                              const std::string& pixels) {
    const auto header = images::EncodeBlockHeader(anchors, width, height);
    return std::string(header.begin(), header.end()) + pixels;
}

// The TGA header for the size, then the pixels, as the unpack writes pictures.
inline std::string TgaPicture(std::uint16_t width, std::uint16_t height, const std::string& pixels) {
    const auto header = images::EncodeTgaHeader(width, height);
    return std::string(header.begin(), header.end()) + pixels;
}

}  // namespace quelm::testing

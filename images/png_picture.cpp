/*
 * Turns a viewed entry's 16-bit pixel words into 8-bit RGBA rows and hands them to
 * stb_image_write, which passes the PNG bytes in pieces to a callback that gathers them into one
 * string.
 */
#include "images/png_picture.h"

#include <stdexcept>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace quelm::images {

namespace {

constexpr int kChannels = 4;

// Collects the encoder's output, which it hands over in pieces.
void Append(void* context, void* data, int size) {
    // context is the string that EncodePng gives to stbi_write_png_to_func.
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

std::vector<unsigned char> RgbaPixels(const EntryView& view) {
    std::vector<unsigned char> rgba;
    rgba.reserve(kChannels * view.pixels.size());
    for (const std::uint16_t word : view.pixels) {
        // The colour's bits 16 to 23 become red, 8 to 15 green, 0 to 7 blue.
        const std::uint32_t colour = PixelColour(word);
        rgba.insert(rgba.end(), {static_cast<unsigned char>(colour >> 16), static_cast<unsigned char>(colour >> 8),
                                 static_cast<unsigned char>(colour),
                                 static_cast<unsigned char>((word & kAttributeBit) ? 0xFF : 0)});
    }
    return rgba;
}

}  // namespace

std::string EncodePng(const EntryView& view) {
    if (!view.HasPicture()) throw std::runtime_error(view.noPicture);
    const std::vector<unsigned char> rgba = RgbaPixels(view);
    std::string png;
    // Rows are packed with no padding, four bytes a pixel; the writer returns 0 on failure.
    if (!stbi_write_png_to_func(Append, &png, view.width, view.height, kChannels, rgba.data(), kChannels * view.width))
        throw std::runtime_error("The PNG encoder failed");
    return png;
}

}  // namespace quelm::images

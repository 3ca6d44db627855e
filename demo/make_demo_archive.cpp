// quelm-demo PATH: writes a small demo archive of tank pictures, so that a
// first run has something to open. Four image entries (two hulls, two
// turrets) in the game's 16-bit pixel format and one sprite entry.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "archive/archive_format.h"
#include "images/image_block.h"
#include "platform/file.h"

namespace {

using quelm::images::AnchorRecord;

constexpr int kSide = 64;

// 16-bit pixels: 5 bits each of red, green and blue, the top bit opaque.
std::uint16_t Colour(int red, int green, int blue) {
    return static_cast<std::uint16_t>(0x8000 | (red >> 3) << 10 | (green >> 3) << 5 | (blue >> 3));
}

struct Picture {
    std::vector<std::uint16_t> pixels = std::vector<std::uint16_t>(kSide * kSide, 0);
    // Rows are stored bottom first, as in the pictures the unpack writes.
    void Fill(int left, int top, int right, int bottom, std::uint16_t colour) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) pixels[static_cast<std::size_t>((kSide - 1 - y) * kSide + x)] = colour;
    }
    void Disc(int cx, int cy, int radius, std::uint16_t colour) {
        for (int y = cy - radius; y <= cy + radius; ++y)
            for (int x = cx - radius; x <= cx + radius; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius) Fill(x, y, x + 1, y + 1, colour);
    }
};

Picture Hull(std::uint16_t body) {
    Picture picture;
    picture.Fill(8, 4, 18, 60, Colour(40, 40, 40));   // left track
    picture.Fill(46, 4, 56, 60, Colour(40, 40, 40));  // right track
    for (int y = 6; y < 60; y += 6) {
        picture.Fill(8, y, 18, y + 1, Colour(90, 90, 90));
        picture.Fill(46, y, 56, y + 1, Colour(90, 90, 90));
    }
    picture.Fill(18, 8, 46, 56, body);
    picture.Fill(22, 10, 42, 14, Colour(200, 200, 160));  // front plate
    return picture;
}

Picture Turret(std::uint16_t body) {
    Picture picture;
    picture.Fill(30, 2, 34, 32, Colour(60, 60, 60));  // barrel
    picture.Disc(32, 38, 14, body);
    picture.Disc(36, 42, 3, Colour(30, 30, 30));  // hatch
    return picture;
}

std::string ImageBlock(const Picture& picture, const AnchorRecord& anchors) {
    auto header = quelm::images::EncodeBlockHeader(anchors, kSide, kSide);
    std::string bytes(header.begin(), header.end());
    for (std::uint16_t pixel : picture.pixels) {
        bytes += static_cast<char>(pixel & 0xFF);
        bytes += static_cast<char>(pixel >> 8);
    }
    return bytes;
}

struct Entry {
    std::string name;
    std::string bytes;
};

void WriteArchive(const std::string& path, const std::vector<Entry>& entries) {
    // The packed layout: each entry's bytes right after the previous one's.
    std::vector<quelm::DirectoryEntry> layout;
    auto offset = static_cast<std::int32_t>(quelm::archive::DataAreaStart(static_cast<std::int64_t>(entries.size())));
    for (const Entry& entry : entries) {
        const auto size = static_cast<std::int32_t>(entry.bytes.size());
        layout.push_back({entry.name, offset, size});
        offset += size;
    }
    quelm::platform::ReplacementFile archive(path);
    std::vector<unsigned char> piece(quelm::platform::kPieceSize);
    quelm::archive::WriteDirectory(archive.Stream(), layout, piece);
    for (const Entry& entry : entries) archive.Stream().Write(entry.bytes.data(), entry.bytes.size());
    archive.Commit();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("Usage: quelm-demo ARCHIVE\n", stderr);
        return 2;
    }
    const std::uint16_t olive = Colour(110, 120, 60), grey = Colour(120, 125, 130);
    const std::vector<Entry> entries = {
        {"hull_olive", ImageBlock(Hull(olive), {32, 32, 32, 28})},
        {"turret_olive", ImageBlock(Turret(olive), {32, 38, 0, 0})},
        {"hull_grey", ImageBlock(Hull(grey), {32, 32, 32, 30})},
        {"turret_grey", ImageBlock(Turret(grey), {32, 38, 0, 0})},
        {"track_spr", std::string(64, '\x11')},
    };
    try {
        WriteArchive(argv[1], entries);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    return 0;
}

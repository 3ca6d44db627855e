// The least a repack must do, for the benchmarks to measure against: read
// every picture once and write the archive from it, each block a header built
// from the manifest's anchors and the picture's pixels, then sync it. It
// assumes pictures of 16-bit pixels as the unpack writes them; no checks,
// no comparison with the entry files, no replacement: a floor, not a tool.
//
// Usage: floor_repack MANIFEST ARCHIVE
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A directory entry is a 256-byte name field, then the offset at byte 256 and the size at byte
// 260, as the loop below writes them.
constexpr std::size_t kDirectoryEntrySize = 264;
constexpr std::size_t kBlockHeaderSize = 484;
constexpr std::size_t kTgaHeaderSize = 18;

// One manifest line: the entry name, its four anchors, and the entry size worked out from its
// picture file.
struct Line {
    std::string name;
    std::int32_t anchors[4];
    std::int32_t size;
};

[[noreturn]] void Fail(const std::string& what) {
    std::perror(what.c_str());
    std::exit(1);
}

void Put32(unsigned char* at, std::int32_t value) { std::memcpy(at, &value, sizeof value); }

void WriteAll(int file, const void* data, std::size_t size) {
    if (::write(file, data, size) != static_cast<ssize_t>(size)) Fail("write");
}

std::vector<Line> ReadManifest(const std::string& path, const std::string& folder) {
    std::ifstream in(path, std::ios::binary);
    std::string text, header;
    // The manifest's first line is a column header and is skipped.
    std::getline(in, header);
    std::vector<Line> lines;
    while (std::getline(in, text)) {
        // Drops the carriage return of CRLF lines, so the last anchor parses and a line holding
        // only "\r" counts as empty.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.empty()) continue;
        std::stringstream fields(text);
        Line line{};
        std::getline(fields, line.name, ',');
        for (std::int32_t& anchor : line.anchors) {
            std::string field;
            std::getline(fields, field, ',');
            anchor = std::stoi(field);
        }
        struct stat status {};
        if (::stat((folder + line.name + ".tga").c_str(), &status) != 0) Fail(line.name);
        // The block header takes the place of the picture's 18-byte header. A picture of 100 x 50
        // 16-bit pixels is 18 + 10000 = 10018 bytes, so its entry is 10018 - 18 + 484 = 10484
        // bytes.
        line.size = static_cast<std::int32_t>(status.st_size - kTgaHeaderSize + kBlockHeaderSize);
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: floor_repack MANIFEST ARCHIVE\n");
        return 2;
    }
    const std::string manifest = argv[1];
    // Keeps the trailing slash. With no slash, find_last_of gives npos, npos + 1 wraps to 0, and
    // the folder is empty, so names are relative to the current folder.
    const std::string folder = manifest.substr(0, manifest.find_last_of('/') + 1);
    const std::vector<Line> lines = ReadManifest(manifest, folder);
    const int archive = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (archive < 0) Fail(argv[2]);
    std::vector<unsigned char> directory(4 + lines.size() * kDirectoryEntrySize);
    Put32(directory.data(), static_cast<std::int32_t>(lines.size()));
    // Entry data follows the directory directly, and offsets accumulate. With two entries, the
    // first starts at 4 + 2 * 264 = 532.
    std::int32_t offset = static_cast<std::int32_t>(directory.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        unsigned char* record = &directory[4 + i * kDirectoryEntrySize];
        // The name is copied without a NUL. The vector's zero fill ends any name shorter than its
        // 256-byte field.
        std::memcpy(record, lines[i].name.data(), lines[i].name.size());
        Put32(record + 256, offset);
        Put32(record + 260, lines[i].size);
        offset += lines[i].size;
    }
    WriteAll(archive, directory.data(), directory.size());
    for (const Line& line : lines) {
        const int picture = ::open((folder + line.name + ".tga").c_str(), O_RDONLY | O_CLOEXEC);
        unsigned char tga[kTgaHeaderSize];
        if (picture < 0 || ::read(picture, tga, sizeof tga) != static_cast<ssize_t>(sizeof tga)) Fail(line.name);
        // The TGA header holds the width at bytes 12-13 and the height at bytes 14-15, low byte
        // first.
        const std::int32_t width = tga[12] | tga[13] << 8, height = tga[14] | tga[15] << 8;
        unsigned char block[kBlockHeaderSize] = {};
        Put32(block + 4, line.size);
        // The block header holds the size at byte 4, then 17 slots of the four anchors from byte
        // 8, then 17 width and height pairs from byte 280.
        for (std::size_t slot = 0; slot < 17; ++slot) {
            for (std::size_t i = 0; i < 4; ++i) Put32(block + 8 + 16 * slot + 4 * i, line.anchors[i]);
            Put32(block + 280 + 8 * slot, width);
            Put32(block + 284 + 8 * slot, height);
        }
        WriteAll(archive, block, sizeof block);
        // With a null offset, copy_file_range reads on from the picture's position, which is just
        // past the 18 bytes read above. It appends the size minus 484 pixel bytes at the archive's
        // position, looping because a call may copy less than asked.
        for (std::size_t left = line.size - kBlockHeaderSize; left > 0;) {
            const ssize_t copied = ::copy_file_range(picture, nullptr, archive, nullptr, left, 0);
            if (copied <= 0) Fail(line.name);
            left -= static_cast<std::size_t>(copied);
        }
        ::close(picture);
    }
    // Flushed to storage so the measured time includes the data reaching the disk.
    if (::fsync(archive) != 0) Fail("fsync");
    ::close(archive);
    return 0;
}

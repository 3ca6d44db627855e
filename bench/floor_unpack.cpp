// The least an unpack must do, for the benchmarks to measure against: every
// entry's bytes copied to a file of its own, the pixels of every image entry
// to its picture behind an 18-byte header, and a manifest line per entry.
// No checks, no replacement beside the target, no locks: a floor, not a tool.
//
// Usage: floor_unpack ARCHIVE FOLDER
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kDirectoryEntrySize = 264;
constexpr std::size_t kNameSize = 256;
constexpr std::size_t kBlockHeaderSize = 484;

// memcpy reads the field at any alignment, in the host's byte order.
std::int32_t Int32At(const unsigned char* at) {
    std::int32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

[[noreturn]] void Fail(const std::string& what) {
    std::perror(what.c_str());
    std::exit(1);
}

// Passing &offset reads from that offset without moving the archive's own position, and writes
// continue at the target's position. The loop runs until SIZE bytes are copied, because a call may
// copy less.
void CopyRange(int from, off_t offset, std::size_t size, int to) {
    while (size > 0) {
        const ssize_t copied = ::copy_file_range(from, &offset, to, nullptr, size, 0);
        if (copied <= 0) Fail("copy_file_range");
        size -= static_cast<std::size_t>(copied);
    }
}

void WriteAll(int file, const void* data, std::size_t size) {
    if (::write(file, data, size) != static_cast<ssize_t>(size)) Fail("write");
}

int Create(int folder, const std::string& name) {
    const int file = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file < 0) Fail(name);
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: floor_unpack ARCHIVE FOLDER\n");
        return 2;
    }
    const int archive = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    if (archive < 0) Fail(argv[1]);
    unsigned char countBytes[4];
    if (::pread(archive, countBytes, 4, 0) != 4) Fail("count");
    const auto count = static_cast<std::size_t>(Int32At(countBytes));
    // The entry count sits at byte 0, and the directory follows it from byte 4.
    std::vector<unsigned char> directory(count * kDirectoryEntrySize);
    if (::pread(archive, directory.data(), directory.size(), 4) != static_cast<ssize_t>(directory.size()))
        Fail("directory");
    ::mkdir(argv[2], 0777);
    const int folder = ::open(argv[2], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) Fail(argv[2]);
    // The columns match each line built below: the name, four anchors, and 1.
    std::string manifest = "Name,HullX,HullY,TurretX,TurretY,Recompile\r\n";
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* record = &directory[i * kDirectoryEntrySize];
        // strnlen stops at 256, so a name that fills its field without a NUL still ends.
        const std::string name(reinterpret_cast<const char*>(record), strnlen(reinterpret_cast<const char*>(record), kNameSize));
        const off_t offset = Int32At(record + kNameSize);
        const auto size = static_cast<std::size_t>(Int32At(record + kNameSize + 4));
        const int entry = Create(folder, name);
        CopyRange(archive, offset, size, entry);
        ::close(entry);
        // Entries whose name contains "spr" get only their raw file, with no picture and no
        // manifest line.
        if (name.find("spr") != std::string::npos) continue;
        unsigned char block[kBlockHeaderSize];
        if (::pread(archive, block, sizeof block, offset) != static_cast<ssize_t>(sizeof block)) Fail("block");
        // Width and height come from slot 0 of the size table, at bytes 280 and 284.
        const std::int32_t width = Int32At(block + 280), height = Int32At(block + 284);
        // TGA image type 2 is uncompressed true-colour; byte 16 gives 16 bits per pixel.
        unsigned char header[18] = {0, 0, 2};
        // Copies the low two bytes of each value on a little-endian host.
        std::memcpy(header + 12, &width, 2);
        std::memcpy(header + 14, &height, 2);
        header[16] = 16;
        header[17] = 1;
        const int picture = Create(folder, name + ".tga");
        WriteAll(picture, header, sizeof header);
        // The pixels are the entry's bytes after its 484-byte header: an entry of 10484 bytes
        // gives 10000.
        CopyRange(archive, offset + static_cast<off_t>(kBlockHeaderSize), size - kBlockHeaderSize, picture);
        ::close(picture);
        manifest += name;
        // The four anchors of slot 0 lie at bytes 8, 12, 16 and 20.
        for (int anchor = 0; anchor < 4; ++anchor) manifest += "," + std::to_string(Int32At(block + 8 + 4 * anchor));
        manifest += ",1\r\n";
    }
    const std::string base(argv[1]);
    const std::size_t start = base.find_last_of('/') + 1;
    // The manifest takes the archive's base name without its extension, so data/pack.azp gives
    // pack.txt in the target folder. With no slash, npos + 1 wraps to 0.
    const int file = Create(folder, base.substr(start, base.rfind('.') - start) + ".txt");
    WriteAll(file, manifest.data(), manifest.size());
    ::close(file);
    return 0;
}

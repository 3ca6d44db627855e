#include "actions/entry_spool.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "core/path_text.h"
#include "platform/paths.h"

namespace quelm::actions {

namespace {

// Few enough bytes that the disk and the system's cache hardly notice them
// beside the archive, which may be up to 2 GiB itself.
constexpr std::int64_t kLargestSpool = std::int64_t{1} << 30;
// Bytes gathered in memory before they go to the scratch file in one write.
constexpr std::size_t kBufferBytes = std::size_t{256} << 10;
// An entry kept costs a second copy of its bytes; one opened and read again
// costs a few system calls, which weigh more only below about this size.
constexpr std::int64_t kLargestEntryKept = 32 * 1024;

// A name that one file has under no other spelling but its case: no folder
// part, no "." or "..", only ASCII letters (whose case every system folds
// alike).
bool PlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return std::ranges::none_of(name, [](char c) {
        return platform::IsPathSeparator(c) || static_cast<unsigned char>(c) >= 0x80;
    });
}

}  // namespace

EntrySpool::EntrySpool(const std::string& folder, std::size_t lines) {
    try {
        scratch_.emplace(platform::File::Scratch(folder));
        buffer_.reserve(kBufferBytes);
        kept_.reserve(lines);
    } catch (const platform::FileError&) {
        // Nothing kept: the entry files are read again instead.
    }
}

void EntrySpool::Keep(std::size_t index, std::span<const std::span<const unsigned char>> parts) {
    const std::int64_t size = std::accumulate(parts.begin(), parts.end(), std::int64_t{0},
                                              [](std::int64_t sum, auto part) { return sum + std::ssize(part); });
    if (!scratch_ || size == 0 || size > kLargestEntryKept || size_ + size > kLargestSpool) return;
    try {
        if (buffer_.size() + static_cast<std::size_t>(size) > kBufferBytes) WriteBuffer();
        for (std::span<const unsigned char> part : parts) buffer_.insert(buffer_.end(), part.begin(), part.end());
    } catch (const platform::FileError&) {
        Drop();  // a full disk, say: the entry files are read again
        return;
    }
    if (kept_.size() <= index) kept_.resize(index + 1);
    kept_[index] = {static_cast<std::uint32_t>(size_), static_cast<std::uint32_t>(size)};
    size_ += size;
}

void EntrySpool::EndKeeping(const DirectoryEntries& entries) {
    if (!scratch_) return;
    try {
        WriteBuffer();
    } catch (const platform::FileError&) {
        Drop();
        return;
    }
    buffer_ = {};  // its memory goes before the directory's is taken
    ended_ = true;
    ForgetRepeatedNames(entries);
}

void EntrySpool::ForgetRepeatedNames(const DirectoryEntries& entries) {
    const auto name = [&](std::uint32_t line) { return entries[line].name.View(); };
    std::vector<std::uint32_t> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::sort(order, [&](std::uint32_t a, std::uint32_t b) { return LessIgnoringCase(name(a), name(b)); });
    const auto same = [&](std::uint32_t a, std::uint32_t b) { return SameIgnoringCase(name(a), name(b)); };
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::uint32_t line = order[i];
        if (line >= kept_.size()) continue;
        const bool repeated = (i > 0 && same(order[i - 1], line)) || (i + 1 < order.size() && same(order[i + 1], line));
        if (repeated || !PlainName(name(line))) kept_[line] = {};
    }
}

std::optional<EntrySpool::Place> EntrySpool::Find(std::size_t index) const {
    if (!ended_ || index >= kept_.size() || kept_[index].size == 0) return std::nullopt;
    return Place{kept_[index].at, kept_[index].size};
}

void EntrySpool::CopyTo(platform::File& archive, const Place& place, std::span<unsigned char> buffer) {
    scratch_->Seek(place.at);
    archive.CopyFrom(*scratch_, place.size, buffer);
}

void EntrySpool::WriteBuffer() {
    scratch_->Write(buffer_.data(), buffer_.size());
    buffer_.clear();
}

void EntrySpool::Drop() noexcept {
    scratch_.reset();
    kept_.clear();
    buffer_ = {};
}

}  // namespace quelm::actions

// An entry's name as the directory keeps it: up to 31 bytes inside the value
// itself, a block of its own only beyond. Names are mostly short, and a
// directory of a million entries then costs no million allocations to list,
// nor as many to free.
#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace quelm {

class EntryName {
public:
    EntryName() noexcept { Clear(); }
    EntryName(std::string_view text) { Assign(text); }
    EntryName(const char* text) : EntryName(std::string_view(text)) {}
    EntryName(const std::string& text) : EntryName(std::string_view(text)) {}
    EntryName(const EntryName& other) {
        if (other.OnHeap())
            Assign(other.View());
        else
            std::memcpy(bytes_, other.bytes_, kBytes);
    }
    EntryName(EntryName&& other) noexcept { TakeFrom(other); }
    EntryName& operator=(const EntryName& other) { return *this = EntryName(other); }
    EntryName& operator=(EntryName&& other) noexcept {
        if (this != &other) {
            Release();
            TakeFrom(other);
        }
        return *this;
    }
    ~EntryName() { Release(); }

    const char* data() const noexcept { return OnHeap() ? HeapPart().text : bytes_; }
    std::size_t size() const noexcept { return OnHeap() ? HeapPart().size : Tag(); }
    bool empty() const noexcept { return size() == 0; }
    const char* begin() const noexcept { return data(); }
    const char* end() const noexcept { return data() + size(); }
    std::string_view View() const noexcept { return {data(), size()}; }
    // Where a std::string_view will do, the name is one without a copy.
    operator std::string_view() const noexcept { return View(); }

    friend bool operator==(const EntryName& name, std::string_view text) noexcept { return name.View() == text; }
    friend std::strong_ordering operator<=>(const EntryName& name, std::string_view text) noexcept {
        return name.View() <=> text;
    }

    // Texts made of a name and a suffix, such as the files of an entry.
    friend std::string operator+(const EntryName& name, std::string_view suffix) {
        std::string joined;
        joined.reserve(name.size() + suffix.size());
        return joined.append(name.View()).append(suffix);
    }

private:
    static constexpr std::size_t kBytes = 32;
    static constexpr std::size_t kTag = kBytes - 1;  // the length of a name held inline
    static constexpr std::size_t kInline = kTag;     // the longest name held inline
    static constexpr unsigned char kOnHeap = 0xFF;

    struct Heap {
        char* text;
        std::size_t size;
    };

    unsigned char Tag() const noexcept { return static_cast<unsigned char>(bytes_[kTag]); }
    void SetTag(std::size_t tag) noexcept { bytes_[kTag] = static_cast<char>(tag); }
    bool OnHeap() const noexcept { return Tag() == kOnHeap; }
    Heap HeapPart() const noexcept {
        Heap heap;
        std::memcpy(&heap, bytes_, sizeof heap);
        return heap;
    }
    void Clear() noexcept { std::memset(bytes_, 0, kBytes); }
    // Inline, as the listing of a million entries makes a name of each.
    void Assign(std::string_view text) {
        Clear();
        if (text.size() > kInline) {
            AssignOnHeap(text);
        } else {
            std::copy(text.begin(), text.end(), bytes_);
            SetTag(text.size());
        }
    }
    void AssignOnHeap(std::string_view text);
    void TakeFrom(EntryName& other) noexcept {
        std::memcpy(bytes_, other.bytes_, kBytes);
        other.Clear();
    }
    void Release() noexcept {
        if (OnHeap()) delete[] HeapPart().text;
    }

    alignas(Heap) char bytes_[kBytes];
};

static_assert(sizeof(EntryName) == 32);

}  // namespace quelm

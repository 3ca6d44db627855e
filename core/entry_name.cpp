/*
 * Long names get their own block; pointer and size then fill the inline bytes.
 */
#include "core/entry_name.h"

namespace quelm {

void EntryName::AssignOnHeap(std::string_view text) {
    const Heap heap{new char[text.size()], text.size()};
    std::copy(text.begin(), text.end(), heap.text);
    std::memcpy(bytes_, &heap, sizeof heap);
    SetTag(kOnHeap);
}

}  // namespace quelm

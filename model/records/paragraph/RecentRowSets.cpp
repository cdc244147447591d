/*
 * Saves writing a table row set again by finding its bytes in use among the eight kept and copying
 * the element that already holds them. copyInto only reads the slots, while keep fills them in
 * turn, overwriting the oldest. A match needs the same store serial and image root as well as
 * equal bytes.
 */
#include "model/records/paragraph/RecentRowSets.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <span>

#include "model/storage/ElementImage.h"

namespace {

std::span<const unsigned char> bytesInUse(const XRows& rows) {
    return {reinterpret_cast<const unsigned char*>(&rows), rowSetBytesInUse(rows)};
}

}  // namespace

bool RecentRowSets::copyInto(CStream& element, const XRows& rows) const {
    const CStream::ImagePlace place = element.getImagePlace();
    if (place.store == nullptr) return false;
    const std::span<const unsigned char> bytes = bytesInUse(rows);
    for (const Kept& each : kept) {
        // The kept element is followed only past this test, so a pointer left from another storage
        // is not touched.
        if (each.element == nullptr || each.root != place.root || each.serial != place.store->serial()) continue;
        if (each.bytes.size() != bytes.size() || std::memcmp(each.bytes.data(), bytes.data(), bytes.size()) != 0) continue;
        return element.appendImageCopy(each.serial, each.root, *each.element);
    }
    return false;
}

void RecentRowSets::keep(const CStream& written, const XRows& rows) noexcept {
    const CStream::ImagePlace place = written.getImagePlace();
    const ImageElement* image = written.getImage();
    if (place.store == nullptr || image == nullptr) return;
    Kept& slot = kept[next];
    next = (next + 1) % kKept;
    const std::span<const unsigned char> bytes = bytesInUse(rows);
    try {
        slot.bytes.assign(bytes.begin(), bytes.end());
    } catch (const std::bad_alloc&) {
        // Otherwise the slot would still name its old element beside bytes that may no longer
        // belong to it.
        slot = Kept{};
        return;
    }
    slot.serial = place.store->serial();
    slot.root = place.root;
    slot.element = image;
}

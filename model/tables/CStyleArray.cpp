#include "model/tables/CStyleArray.h"

#include <algorithm>

#include <new>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/memory/Memory.h"
#include "model/records/PackedRecord.h"

CStyleArray::CStyleArray() : CArray(0, kPointerItemSize) {}

CStyleArray::~CStyleArray() {
    // Each style is read over the one before it in one record (PackedRecord::unpackOver), for the sub-styles
    // it owns; the packed records go after all of them were read.
    XStyle style;
    const PackedRecord* held = nullptr;
    for (std::int32_t i = 1; i <= count; ++i) {
        const PackedRecord* packed = pointerAt<PackedRecord>(i);
        const bool read = held != nullptr ? packed->unpackOver(&style, sizeof style, *held) : packed->unpack(&style, sizeof style);
        held = read ? packed : nullptr;
        if (read) disposeSubStyles(style);
    }
    for (std::int32_t i = 1; i <= count; ++i) delete pointerAt<PackedRecord>(i);
    count = 0;
}

void CStyleArray::add(XStyle* style) {
    throwIfNullObject(style, __LINE__, unit::kCommon);
    OwnedXStyle owned(style);
    auto* packed = new (std::nothrow) PackedRecord();
    throwIfNull(packed, __LINE__, unit::kCommon);
    try {
        // Packing works in a vector of its own: lacking memory there is lacking memory all the same.
        *packed = raisingOutOfMemory(__LINE__, unit::kCommon, [&] { return PackedRecord(owned.get(), sizeof(XStyle)); });
        append(&packed);
    } catch (const CFail&) {
        delete packed;
        rethrowFailure();
    }
    // From here the packed record owns the sub-styles: only the record's own block goes.
    XStyle* block = owned.release();
    freeMemory(block);
}

StyleRecord CStyleArray::get(std::int32_t index) const {
    if (index < 1 || index > count) return nullptr;
    // The kept records' slots are made at the first read: a table that is never read takes none.
    if (unpacked.empty()) raisingOutOfMemory(__LINE__, unit::kCommon, [this] { unpacked.resize(kUnpackedKept); });
    for (const Unpacked& kept : unpacked)
        if (kept.index == index) return kept.record;
    Unpacked& slot = unpacked[nextReplaced];
    const PackedRecord& packed = *pointerAt<PackedRecord>(index);
    if (slot.record != nullptr && slot.record.use_count() == 1) {
        // No reader holds the record this slot gave out last: it takes the new style in place, over the
        // style it holds. The record was made writable (unpackStyleRecord); only what the table hands out
        // is const.
        const std::int32_t heldIndex = slot.index;
        slot.index = 0;
        auto* record = const_cast<XStyle*>(slot.record.get());
        if (heldIndex >= 1 && heldIndex <= count) {
            packed.unpackOver(record, sizeof(XStyle), *pointerAt<PackedRecord>(heldIndex));
        } else {
            packed.unpack(record, sizeof(XStyle));
        }
    } else {
        slot.record = unpackStyleRecord(packed);
    }
    slot.index = index;
    nextReplaced = (nextReplaced + 1) % unpacked.size();
    return slot.record;
}

void CStyleArray::keepUnpacked(std::size_t styles) const {
    const std::size_t kept = std::min(styles, kMostUnpackedKept);
    if (kept <= std::max(unpacked.size(), kUnpackedKept)) return;
    // The slots added are the next replaced: the records kept stay, and the walk fills the new ones first.
    // Lacking memory for them, the table keeps what it kept: a walk then only unpacks more.
    const std::size_t before = unpacked.size();
    try {
        unpacked.resize(kept);
    } catch (const std::bad_alloc&) {
        return;
    }
    nextReplaced = before;
}

bool CStyleArray::anyStyle(const std::function<bool(const XStyle& style)>& test) const {
    // The scratch record shares the sub-styles of each packed record: only its own block is freed.
    struct FreeRecordOnly {
        void operator()(XStyle* record) const { freeMemory(record); }
    };
    std::unique_ptr<XStyle, FreeRecordOnly> scratch(static_cast<XStyle*>(allocMemory(sizeof(XStyle))));
    throwIfNull(scratch.get(), __LINE__, unit::kCommon);
    const PackedRecord* held = nullptr;
    for (std::int32_t i = 1; i <= count; ++i) {
        const PackedRecord* packed = pointerAt<PackedRecord>(i);
        const bool read = held != nullptr ? packed->unpackOver(scratch.get(), sizeof(XStyle), *held)
                                          : packed->unpack(scratch.get(), sizeof(XStyle));
        held = read ? packed : nullptr;
        if (test(*scratch)) return true;
    }
    return false;
}

#include "model/tables/CStyleArray.h"

#include <new>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/memory/Memory.h"
#include "model/records/PackedRecord.h"

CStyleArray::CStyleArray() : CArray(0, kPointerItemSize) {}

CStyleArray::~CStyleArray() {
    for (std::int32_t i = 1; i <= count; ++i) {
        PackedRecord* packed = pointerAt<PackedRecord>(i);
        XStyle style;
        if (packed->unpack(&style, sizeof style)) disposeSubStyles(style);
        delete packed;
    }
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
    for (const Unpacked& kept : unpacked)
        if (kept.index == index) return kept.record;
    Unpacked& slot = unpacked[nextReplaced];
    const PackedRecord& packed = *pointerAt<PackedRecord>(index);
    if (slot.record != nullptr && slot.record.use_count() == 1) {
        // No reader holds the record this slot gave out last: it takes the new style in place. The
        // record was made writable (unpackStyleRecord); only what the table hands out is const.
        slot.index = 0;
        packed.unpack(const_cast<XStyle*>(slot.record.get()), sizeof(XStyle));
    } else {
        slot.record = unpackStyleRecord(packed);
    }
    slot.index = index;
    nextReplaced = (nextReplaced + 1) % kUnpackedKept;
    return slot.record;
}

bool CStyleArray::anyStyle(const std::function<bool(const XStyle& style)>& test) const {
    // The scratch record shares the sub-styles of each packed record: only its own block is freed.
    struct FreeRecordOnly {
        void operator()(XStyle* record) const { freeMemory(record); }
    };
    std::unique_ptr<XStyle, FreeRecordOnly> scratch(static_cast<XStyle*>(allocMemory(sizeof(XStyle))));
    throwIfNull(scratch.get(), __LINE__, unit::kCommon);
    for (std::int32_t i = 1; i <= count; ++i) {
        pointerAt<PackedRecord>(i)->unpack(scratch.get(), sizeof(XStyle));
        if (test(*scratch)) return true;
    }
    return false;
}

#include "model/tables/CStyleArray.h"

#include <new>

#include "foundation/CFail.h"
#include "foundation/memory/Memory.h"
#include "model/records/PackedRecord.h"

namespace {
constexpr const char* kUnit = "BCommon";
}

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
    throwIfNullObject(style, __LINE__, kUnit);
    OwnedXStyle owned(style);
    auto* packed = new (std::nothrow) PackedRecord();
    throwIfNull(packed, __LINE__, kUnit);
    try {
        *packed = PackedRecord(owned.get(), sizeof(XStyle));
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
    StyleRecord record = unpackStyleRecord(*pointerAt<PackedRecord>(index));
    unpacked[nextReplaced] = Unpacked{index, record};
    nextReplaced = (nextReplaced + 1) % kUnpackedKept;
    return record;
}

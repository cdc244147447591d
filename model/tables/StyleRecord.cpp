#include "model/tables/StyleRecord.h"

#include <new>

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/memory/Memory.h"
#include "model/records/PackedRecord.h"

namespace {

// The copy shares the sub-styles of the packed record: only its own block is freed.
void freeCopy(const XStyle* copy) {
    freeMemory(copy);
}
}  // namespace

StyleRecord unpackStyleRecord(const PackedRecord& packed) {
    // Not cleared first: unpacking writes every byte.
    auto* copy = static_cast<XStyle*>(allocMemory(static_cast<std::int32_t>(sizeof(XStyle))));
    throwIfNull(copy, __LINE__, unit::kCommon);
    StyleRecord record;
    try {
        record = StyleRecord(copy, freeCopy);
    } catch (const std::bad_alloc&) {
        freeMemory(copy);
        throwFail(result::kOutOfMemory, __LINE__, unit::kCommon);
    }
    packed.unpack(copy, sizeof(XStyle));
    return record;
}

StyleRecord borrowStyleRecord(const XStyle& record) {
    return StyleRecord(StyleRecord(), &record);
}

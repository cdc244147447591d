#include "export/rtf/head/RTFDefinitionLevels.h"

#include <cstring>

#include "model/records/PackedRecord.h"

const XListLevel& RTFDefinitionLevels::level(const XListDef& definition, int index) {
    const PackedRecord* packed = index >= 0 && index < kListLevels ? definition.levels[index] : nullptr;
    if (packed == nullptr) {
        if (!cleared) std::memset(static_cast<void*>(&record), 0, sizeof record);
        cleared = true;
        held = nullptr;
        return record;
    }
    // Both answer false with the record cleared when the level does not read back.
    const bool read = held != nullptr ? packed->unpackOver(&record, sizeof record, *held) : packed->unpack(&record, sizeof record);
    held = read ? packed : nullptr;
    cleared = !read;
    return record;
}

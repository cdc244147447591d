/*
 * Reads and writes integer members at the address their row gives, and starts whole records from
 * the same rows. initRecord clears the bytes first; applyInitials relies on those zeros, writes
 * just the rows that state a starting value, and calls itself for sub-records.
 */
#include "model/records/FieldValues.h"

#include <cstring>

std::int64_t integerField(const FieldSpec& field, const void* record) {
    const void* at = fieldAddress(field, record);
    switch (field.letter) {
    case 'd': {
        std::int16_t value;
        // Copied by memcpy, so the address need not be aligned; widening keeps the sign.
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    case 'l': {
        std::int32_t value;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    case 'u': {
        // Widened without a sign: four bytes of 0xFF give 4294967295, where letter l gives -1.
        std::uint32_t value;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    default:
        return 0;
    }
}

void setIntegerField(const FieldSpec& field, void* record, std::int64_t value) {
    void* at = fieldAddress(field, record);
    switch (field.letter) {
    case 'd': {
        // The low 16 bits are kept: 40000 is stored as -25536.
        const auto narrow = static_cast<std::int16_t>(value);
        std::memcpy(at, &narrow, sizeof narrow);
        break;
    }
    case 'l': {
        const auto narrow = static_cast<std::int32_t>(value);
        std::memcpy(at, &narrow, sizeof narrow);
        break;
    }
    case 'u': {
        const auto narrow = static_cast<std::uint32_t>(value);
        std::memcpy(at, &narrow, sizeof narrow);
        break;
    }
    default:
        break;
    }
}

namespace {

// Starting values over a record whose bytes are already zero. A sub-record without a starting value of
// its own (given by the row that holds it) takes the starting values of its table, item by item.
void applyInitials(const RecordTable& table, void* record) {
    for (const FieldSpec& field : table.fields) {
        void* at = fieldAddress(field, record);
        // The row's own bytes come first: they fill the whole field, so a sub-table's starting
        // values are not applied over them.
        if (field.initialValue != nullptr) {
            std::memcpy(at, field.initialValue, field.size);
        } else if (field.initial != 0) {
            setIntegerField(field, record, field.initial);
        } else if (field.sub != nullptr) {
            // The size spans all items: 24 bytes in 3 items start them at 0, 8 and 16. itemCount
            // must not be 0.
            const std::uint32_t itemSize = field.size / field.itemCount;
            for (std::uint16_t i = 0; i < field.itemCount; ++i)
                applyInitials(*field.sub, static_cast<unsigned char*>(at) + i * itemSize);
        }
    }
}

}  // namespace

void initRecord(const RecordTable& table, void* record) {
    std::memset(record, 0, table.size);
    applyInitials(table, record);
}

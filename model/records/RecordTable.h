#pragma once
// The rows of a field table and the table itself: how each member of a record is stored, compared and
// started (RecordFields.h tells how the tables are read and walked).
#include <cstdint>
#include <span>

// The change bit of a field that is stored with every record.
constexpr std::int8_t kAlways = -1;

enum class FieldStorage : std::uint8_t {
    kAttribute,    // one attribute of the record's element: key and value letter
    kChild,        // a child element named `element`, holding the attributes of the `sub` table
    kHeldChild,    // a child element named `element`, holding the attributes of the `held` table's record
                   // that the member (a HeldNumber) names
    kHandWritten,  // stored by code of its own; `element` and `key` name what it stores
    kNotStored,    // lives in memory only
};

enum class FieldCompare : std::uint8_t {
    kBytes,   // the member has no padding: equal bytes are equal values
    kWidth,   // a WidthSpec, member by member
    kHeight,  // a HeightSpec, member by member
    kFields,  // each of the `itemCount` items field by field through the `sub` table
    kHeld,    // the held records the two numbers name, field by field through the `held` table
};

struct RecordTable;

struct FieldSpec {
    const char* name;     // the member's name, which is also the dumps' label
    const char* key;      // the stored attribute name (a constant: writers know it by its address), or the key
                          // pattern of a hand-written row; else null
    const char* element;  // the child element's name or name pattern; else null
    char letter;          // the storage value letter of the key (of each item for a hand-written row); else 0
    std::int8_t bit;      // change bit, or kAlways
    FieldStorage storage;
    FieldCompare compare;
    std::uint32_t offset;  // where the member lies in its record
    std::uint32_t size;
    std::uint16_t align;
    std::uint16_t itemCount;       // items of an array member, 1 otherwise
    const RecordTable* sub;        // the table of a sub-record member (children, arrays of records)
    const RecordTable* held;       // the table of the held records a HeldNumber member names; else null
    std::int32_t initial;          // starting value of an integer member (letters d, l, u)
    const void* initialValue;      // starting value of any other member; null: zero, or the sub-table's own
    std::int32_t countOffset;      // an array counted by a 16-bit member of its record: where it lies; else -1
};

struct RecordTable {
    const char* name;  // the record type, which is the key prefix
    std::uint32_t size;
    std::span<const FieldSpec> fields;
};

// Where the member of a row lies in a record.
inline void* fieldAddress(const FieldSpec& field, void* record) {
    return static_cast<unsigned char*>(record) + field.offset;
}
inline const void* fieldAddress(const FieldSpec& field, const void* record) {
    return static_cast<const unsigned char*>(record) + field.offset;
}

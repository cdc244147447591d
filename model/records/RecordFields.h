#pragma once
// Field tables: one table per record type says, field by field, how the record travels through the
// storage and how it behaves in memory. A row gives
//   - the member's name and where it lies in the record (offset, size);
//   - how it is stored: an attribute (key and value letter), a child element holding the fields of a
//     sub-record table, a child element holding a sub-record that the record names by a number into the
//     sub-records held apart (HeldRecords.h: a rare sub-record that every record would otherwise carry),
//     stored by code of its own ("hand-written", named in the row), or not stored;
//   - its change bit, or kAlways for the head fields and for the fields of records without change bits;
//   - how two values compare: byte for byte when the member has no padding, otherwise member by member;
//     an array with a count of its items in use compares those items only (the rest are never stored);
//   - its starting value.
// The record writers and readers, the change marking of a story, the dumps and the defaults and
// comparisons below all walk these tables, so each stored key is written down once, in its table (the
// tables themselves are in the <Record>Fields.cpp files, declared in RecordTables.h and built with
// RecordTableBuilder.h).
//
// A writer walks a table in order:
//     for (const FieldSpec& field : kXFormTable.fields) {
//         if (field.bit != kAlways && testMaskBit(form, field.bit) != 1) continue;
//         switch (field.storage) {
//         case FieldStorage::kAttribute:   // one attribute: field.key with field.letter
//         case FieldStorage::kChild:       // a child element field.element with the attributes of *field.sub
//         case FieldStorage::kHeldChild:   // the same for the held record of *field.held that the member names
//         case FieldStorage::kHandWritten: // the writer's own code for this row (see the row's comment)
//         case FieldStorage::kNotStored:   break;
//         }
//     }
// A reader builds its key list from the attribute rows (attributeFormat) and reads the children by
// their element names; the change marking calls markFieldChanges; the dumps label lines with
// field.name.
#include <cstdint>
#include <cstring>

#include "model/records/FieldValues.h"
#include "model/records/RecordTable.h"

struct HeldNumber;

// Most members are 2 or 4 bytes: compared in place rather than through a call to memcmp, which a
// run's change marking makes for every member of the record.
template <typename Word>
bool sameFieldWord(const void* left, const void* right) {
    Word leftWord;
    Word rightWord;
    std::memcpy(&leftWord, left, sizeof leftWord);
    std::memcpy(&rightWord, right, sizeof rightWord);
    return leftWord == rightWord;
}

inline bool sameFieldBytes(const void* left, const void* right, std::uint32_t size) {
    switch (size) {
    case 2: return sameFieldWord<std::uint16_t>(left, right);
    case 4: return sameFieldWord<std::uint32_t>(left, right);
    case 8: return sameFieldWord<std::uint64_t>(left, right);
    default: return std::memcmp(left, right, size) == 0;
    }
}

// The comparison of equalField by the field's kind: widths, heights, held numbers and sub-records whose
// bytes differ may still hold equal values.
bool equalFieldByKind(const FieldSpec& field, const void* a, const void* b);

// A counted array is equal when its counts are and the items in use are: the items past the count are
// never stored, so they could only make two records differ that read back alike. Equal bytes are equal
// values for a member without padding: nearly every field a record's writers and the change marking
// compare is answered here, in place, and only a difference needs the closer look; for a member compared
// byte for byte, differing bytes are the answer too (the change marking meets such a difference for every
// changed field of every run). A sub-record's bytes hold padding and items a copy leaves unset, so it is
// compared by its fields alone.
inline bool equalField(const FieldSpec& field, const void* a, const void* b) {
    if (field.countOffset < 0 && field.compare != FieldCompare::kFields) {
        const bool same = sameFieldBytes(fieldAddress(field, a), fieldAddress(field, b), field.size);
        if (same || field.compare == FieldCompare::kBytes) return same;
    }
    return equalFieldByKind(field, a, b);
}
// Every field equal; padding is never looked at.
bool equalRecords(const RecordTable& table, const void* a, const void* b);
// Whether the two numbers name equal records of the held table, field by field (HeldRecords.h). A number
// that names nothing held equals only itself, so records of any bytes compare without a failure.
bool equalHeldRecords(const RecordTable& table, HeldNumber a, HeldNumber b);

// The change marking of a run: sets the change bit of every optional field of `record` that differs
// from `previous` (it never clears one) and answers whether any did. The record's change mask is its
// first member.
bool markFieldChanges(const RecordTable& table, void* record, const void* previous);

// The row of the member with this name; null when the table has none.
const FieldSpec* findField(const RecordTable& table, const char* name);

// The key list of the table's attribute rows in table order, "XForm_changeBits %v XForm_uniqueBits %l ...",
// as one attribute read or write takes it. Answers its length, or -1 (and an empty text) when it does not
// fit the buffer.
int attributeFormat(const RecordTable& table, char* buffer, int capacity);

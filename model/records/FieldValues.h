#pragma once
// A record's members read and written through their rows, and a record's starting values (the rows'
// own, RecordTable.h).
#include <cstdint>

#include "model/records/RecordTable.h"

// The value of an integer member (letters d, l, u), widened; 0 for any other row.
std::int64_t integerField(const FieldSpec& field, const void* record);
// Stores an integer member (letters d, l, u), cut to its width; other rows are left alone.
void setIntegerField(const FieldSpec& field, void* record, std::int64_t value);

// Clears every byte of the record, then gives each field its starting value.
void initRecord(const RecordTable& table, void* record);

// The same for a record type that always starts from one table, by copying a starting record made once:
// a long document starts records hundreds of thousands of times, and walking the table field by field
// for each cost more than reading the paragraph the record was for.
template <typename Record>
void initRecordOnce(const RecordTable& table, Record* record) {
    static const Record start = [&table] {
        Record made;
        initRecord(table, &made);
        return made;
    }();
    *record = start;
}

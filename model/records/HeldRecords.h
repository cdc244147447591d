#pragma once
// Sub-records that few records use, held once in a table of their own instead of inside every record.
// A character record carries a form field's data (5 KB of texts) and a field's instruction data, but
// only form-field and field runs fill them: kept inside the record, every run of a document paid for
// them each time the record was copied, cleared or compared. The record holds a HeldNumber instead, a
// number into the held records of the sub-record's table (the row of a held child, RecordTableBuilder.h).
//
// Number 0 names the table's starting record (initRecord), so a cleared or started record needs no look-up.
// Holding a record answers the number of an equal record held before, if any: one form field copied onto
// a thousand runs is held once, and equal numbers name equal records. Each is packed (PackedRecord.h), so
// a document costs what its distinct form fields hold.
//
// The held records belong to the conversion that holds them: a conversion opens a HeldRecordsScope for
// as long as its records may be read (the batch opens one per file, around its import and export), and
// when the last open scope ends every table lets its records go, so a long desktop run or batch keeps
// none of the documents it has finished. A number is therefore only read inside the scope it was held in
// (records travel between threads and engines with their numbers, never from one conversion to the
// next). Records held outside any scope (tests, tools that drive the engines directly) stay until the
// next scope ends. The tables are shared by every thread, under a lock; only records that name a held
// record other than 0 ever take it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "model/records/RecordTable.h"

// A number into the held records of one sub-record table; 0 names the table's starting record.
struct HeldNumber {
    std::uint32_t number;
};
static_assert(std::is_trivially_copyable_v<HeldNumber> && std::has_unique_object_representations_v<HeldNumber>);

// Holds a copy of the record (table.size bytes) and answers its number: 0 for the table's starting
// record, the number of an equal record held before, or a new one. Lacking memory raises CFail 12 in
// unit "BStory".
HeldNumber holdRecord(const RecordTable& table, const void* record);

// Writes the record the number names into `record`, which holds `size` bytes. A number that names
// nothing held (only a record filled by hand or damaged in memory has one), or a size that is not the
// table's, raises CFail 22 in unit "BStory".
void copyHeldRecord(const RecordTable& table, HeldNumber number, void* record, std::size_t size);

// The same without a failure: false (and `record` untouched) for a number that names nothing held or a
// size that is not the table's. For the dumps, which show any bytes a record may hold.
bool findHeldRecord(const RecordTable& table, HeldNumber number, void* record, std::size_t size);

// Whether the number names a record the table holds (0, its starting record, always does). Lacking memory
// for the table's first use raises std::bad_alloc. Held records compare by what they hold
// (equalHeldRecords, RecordFields.h).
bool holdsHeldNumber(const RecordTable& table, HeldNumber number);

// A copy of a held record in a block of its own, for the code that reads or changes it field by field
// and holds it again. Lacking memory raises CFail 12 in unit "BStory".
class HeldCopy {
public:
    HeldCopy(const RecordTable& table, HeldNumber number);
    void* data() { return bytes.get(); }
    const void* data() const { return bytes.get(); }
    // Holds the copy as it now is and answers its number.
    HeldNumber hold() const;

private:
    const RecordTable& table;
    std::unique_ptr<std::max_align_t[]> bytes;
};

// The same for a record type: the copy is a typed value of the caller's.
template <typename Record>
Record heldRecord(const RecordTable& table, HeldNumber number) {
    static_assert(std::is_trivially_copyable_v<Record>);
    Record record;
    copyHeldRecord(table, number, &record, sizeof record);
    return record;
}

// The span of one conversion's held records (see above). Opening and ending a scope never fails; when the
// last open scope ends, the held records of every table are let go and their memory given back.
class HeldRecordsScope {
public:
    HeldRecordsScope() noexcept;
    ~HeldRecordsScope();
    HeldRecordsScope(const HeldRecordsScope&) = delete;
    HeldRecordsScope& operator=(const HeldRecordsScope&) = delete;
};

// How many records the table holds besides its starting one: what a conversion's held records cost.
std::size_t heldRecordCount(const RecordTable& table);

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
// none of the documents it has finished. Records held outside any scope (tests, tools that drive the
// engines directly) stay until the next scope ends. The tables are shared by every thread, under a lock;
// only records that name a held record other than 0 ever take it.
//
// Each letting go starts a new generation of the held records, and a number carries the generation it was
// held in. The next conversion's first records take the very numbers the ended one used, so a number
// kept past its conversion (in a record that outlives the file) would otherwise read another document's
// form field: it is refused instead, with CFail 22 whose reason says that its conversion has ended,
// wherever it is read. Conversions that overlap (a scope opened before the last one ended) share one
// generation, and each reads its own records until the last of them ends.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "model/records/RecordFields.h"

// A number into the held records of one sub-record table, with the generation it was held in; number 0
// names the table's starting record in every generation, and is held as {0, 0}.
struct HeldNumber {
    std::uint32_t number;
    std::uint32_t generation;
    friend bool operator==(const HeldNumber&, const HeldNumber&) = default;
};
static_assert(std::is_trivially_copyable_v<HeldNumber> && std::has_unique_object_representations_v<HeldNumber>);

// Holds a copy of the record (table.size bytes) and answers its number: 0 for the table's starting
// record, the number of an equal record held before, or a new one. Lacking memory raises CFail 12 in
// unit "BStory".
HeldNumber holdRecord(const RecordTable& table, const void* record);

// Writes the record the number names into `record`, which holds `size` bytes. A number of an ended
// conversion raises CFail 22 in unit "BStory" with a reason that says so; a number that names nothing
// held (only a record filled by hand or damaged in memory has one), or a size that is not the table's,
// raises CFail 22 in unit "BStory".
void copyHeldRecord(const RecordTable& table, HeldNumber number, void* record, std::size_t size);

// The same without a failure: false (and `record` untouched) for a number that names nothing held now
// (an ended conversion's among them) or a size that is not the table's. For the dumps, which show any
// bytes a record may hold.
bool findHeldRecord(const RecordTable& table, HeldNumber number, void* record, std::size_t size);

// Whether the two numbers name equal records, field by field (equalRecords). A number that names nothing
// held now (an ended conversion's among them) equals only itself, so records of any bytes compare
// without a failure; reading what it names is what fails.
bool equalHeldRecords(const RecordTable& table, HeldNumber a, HeldNumber b);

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
// last open scope ends, the held records of every table are let go and their memory given back, and the
// numbers held until then are refused from then on.
class HeldRecordsScope {
public:
    HeldRecordsScope() noexcept;
    ~HeldRecordsScope();
    HeldRecordsScope(const HeldRecordsScope&) = delete;
    HeldRecordsScope& operator=(const HeldRecordsScope&) = delete;
};

// How many records the table holds besides its starting one: what a conversion's held records cost.
std::size_t heldRecordCount(const RecordTable& table);

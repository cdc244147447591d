#pragma once
// Writing a record as its differences from a baseline record that its reader starts from: the keys whose
// values differ, and the children whose sub-records differ. A record stored whole but mostly at its
// starting values (a table row set and its cells, say) then costs the storage what it holds, not every
// key of its tables; the reader puts the baseline into the record before it reads, so an absent key or
// child reads back as the baseline's value.
//
// Keys come before children, in table order. Sub-tables may have child rows of their own (written the
// same way); a hand-written row is a slip of the caller (CFail 22). Failures of the storage pass through
// as they are, and what was written before them stays.
#include "model/records/RecordFields.h"
#include "model/storage/CStream.h"

// The attribute keys of the table whose values differ between record and baseline.
void writeDifferingKeys(CStream& element, const RecordTable& table, const void* record, const void* baseline);

// A new child element `name` under the parent holding the differing keys and then the differing children
// of the table; nothing at all when the record equals the baseline.
void writeDifferingRecord(CStream& parent, const char* name, const RecordTable& table, const void* record,
                          const void* baseline);

// The child rows of the table, each through writeDifferingRecord with the row's element and sub-table.
void writeDifferingChildren(CStream& element, const RecordTable& table, const void* record, const void* baseline);

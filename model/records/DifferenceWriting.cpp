/*
 * Compares two records of one table row by row and stores what differs. writeDifferingRecord and
 * writeDifferingChildren call each other, one level of sub-table per round, and equal records end
 * the descent before an element is made.
 */
#include "model/records/DifferenceWriting.h"

#include "model/records/PendingKeys.h"
#include "model/records/RecordKeys.h"
#include "model/records/RecordWriting.h"

void writeDifferingKeys(CStream& element, const RecordTable& table, const void* record, const void* baseline) {
    PendingKeys keys(element);
    for (const FieldSpec& row : table.fields) {
        // Other kinds of row are passed over here without a failure; a hand-written one fails in
        // writeDifferingChildren.
        if (row.storage == FieldStorage::kAttribute && !equalField(row, record, baseline)) keys.add(row, record);
    }
    keys.flush();
}

void writeDifferingRecord(CStream& parent, const char* name, const RecordTable& table, const void* record,
                          const void* baseline) {
    if (equalRecords(table, record, baseline)) return;
    ChildElement child(parent, name);
    writeDifferingKeys(*child, table, record, baseline);
    writeDifferingChildren(*child, table, record, baseline);
}

void writeDifferingChildren(CStream& element, const RecordTable& table, const void* record, const void* baseline) {
    for (const FieldSpec& row : table.fields) {
        if (row.storage == FieldStorage::kHandWritten) failUnknownRow(row);
        if (row.storage != FieldStorage::kChild) continue;
        // One sub-record is compared per row, so a row of several items fails instead of losing
        // those after the first.
        if (row.sub == nullptr || row.itemCount != 1) failUnknownRow(row);
        writeDifferingRecord(element, row.element, *row.sub, fieldAddress(row, record), fieldAddress(row, baseline));
    }
}

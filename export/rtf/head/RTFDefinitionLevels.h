#pragma once
// The levels of one list definition read one after the other into one record, as the list table writes
// them. A level is 12 KB, nearly all of it the zeros of its paragraph rule's unused table cells: unpacked
// whole for each of the nine levels of every list, clearing them cost more than writing the list table.
// Each level is unpacked over the one before (PackedRecord::unpackOver), which writes only what the two
// keep; the record holds exactly what definitionLevel would answer.
#include "model/tables/ListRecords.h"

class PackedRecord;

class RTFDefinitionLevels {
public:
    RTFDefinitionLevels() = default;
    RTFDefinitionLevels(const RTFDefinitionLevels&) = delete;
    RTFDefinitionLevels& operator=(const RTFDefinitionLevels&) = delete;

    // The definition's level `index`, as definitionLevel gives it; valid until the next call. The
    // definition's packed levels must stay as they are while this reads them.
    const XListLevel& level(const XListDef& definition, int index);

private:
    XListLevel record;
    // What the record holds: the level unpacked into it last, or null when it holds zeros or nothing yet.
    const PackedRecord* held = nullptr;
    bool cleared = false;
};

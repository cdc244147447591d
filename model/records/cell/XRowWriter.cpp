/*
 * Writes a cell as its differences from the fresh cell, then offers its colours, and turns a CFail
 * into a result code.
 */
#include "model/records/cell/XRowWriter.h"

#include "foundation/CFail.h"
#include "model/records/DifferenceWriting.h"
#include "model/records/RecordKeys.h"
#include "model/records/RecordTables.h"
#include "model/records/RecordWriting.h"

std::int16_t writeXRow(CStream* parent, const char* name, const XRow* cell, XParamBlock* block) {
    if (parent == nullptr || name == nullptr || cell == nullptr) return result::kNullObject;
    return failureCode([&] {
        // The fresh set's defRow equals each of its cells, so this one comparison serves both.
        writeDifferingRecord(*parent, name, kXRowTable, cell, &freshRowSet().defRow);
        registerRecordColors(kXRowTable, cell, false, block);
    });
}

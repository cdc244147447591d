#include "model/records/cell/XRowReader.h"

#include "foundation/CFail.h"
#include "model/records/RecordKeys.h"
#include "model/records/PresentChild.h"
#include "model/records/RecordTables.h"

std::int16_t readXRow(CStream* parent, const char* name, XRow* cell) {
    if (parent == nullptr || name == nullptr || cell == nullptr) return result::kNullObject;
    // A row set stores only the cells that differ from the fresh one, so an absent cell is common: it
    // answers 12, as the element look-up would, without a failure raised and caught for each.
    bool present = false;
    const std::int16_t code = failureCode([&] {
        present = readPresentChild(*parent, name, [&](CStream& element) {
            readRecordKeys(element, kXRowTable, cell);
            readChildRecords(element, kXRowTable, cell);  // "TCBORDERS", "TCMAR"
        });
    });
    return present || code != result::kSuccess ? code : result::kOutOfMemory;
}

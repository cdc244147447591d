#include "model/records/section/XPageWriter.h"

#include <cstring>

#include "foundation/CFail.h"
#include "model/records/RecordKeys.h"
#include "model/records/RecordTables.h"
#include "model/records/RecordWriting.h"

namespace {

// "COLUMNS": one width and space pair per column slot, "XColumn_columnWidth03 %d XColumn_columnSpace03
// %d" for slot 3, width first; every slot is written, in use or not.
void writeColumns(CStream& element, const FieldSpec& row, const XPage& page) {
    ChildElement columns(element, row.element);
    for (int i = 0; i < kColumnSlots; ++i)
        columns->writeValues(nullptr, 0, IndexedName(row.key, i).c_str(), page.columnWidth[i], page.columnSpace[i]);
}

// The column slots hold what the baseline's hold: the reader, which passes an absent "COLUMNS" by, keeps
// the baseline's.
bool columnsEqual(const XPage& page, const XPage& baseline) {
    return std::memcmp(page.columnWidth, baseline.columnWidth, sizeof page.columnWidth) == 0 &&
           std::memcmp(page.columnSpace, baseline.columnSpace, sizeof page.columnSpace) == 0;
}

}  // namespace

std::int16_t writeXPage(CStream* element, const XPage* page, XParamBlock* block, const XPage* baseline) {
    if (element == nullptr || page == nullptr) return result::kNullObject;
    return failureCode([&] {
        // Looked up once: every story writes its first section record.
        static const FieldSpec& columns = tableRow(kXPageTable, "columnWidth");
        const auto handWritten = [&](const FieldSpec& row, CStream& where, const void*) {
            if (&row != &columns) failUnknownRow(row);
            if (baseline == nullptr || !columnsEqual(*page, *baseline)) writeColumns(where, row, *page);
        };
        writeRecordRows(*element, kXPageTable, page, true, handWritten, baseline);
        registerRecordColors(kXPageTable, page, true, block);
    });
}

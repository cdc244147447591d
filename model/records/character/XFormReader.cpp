#include "model/records/character/XFormReader.h"

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "model/BoundedCount.h"
#include "model/records/RecordKeys.h"
#include "model/records/RecordTables.h"
#include "model/storage/IndexedName.h"

namespace {

// The entries "FFDDLIST%03d" beside "FFDATA", each with one key; the first absent entry ends the list.
// The count stays in the record as it was stored; only the entries looked up are bounded by the array.
// The entries read before a failure stay, as the form-field data is held again however the reading ends.
void readDropDownEntries(CStream& element, XForm& form) {
    if (form.ffData.number == 0) return;  // the starting data has no entries: most runs need no look-up
    static const FieldSpec& row = tableRow(kXffDataTable, "dd_listEntry");  // looked up once
    // Data without a first entry stored (all but a drop-down list's) would end the reading before it
    // changes anything, so its 5 KB are not copied out and held again for nothing.
    if (!element.hasChild(IndexedName(row.element, 0).c_str())) return;
    XffData data = xformFormFieldData(form);
    const int count = boundedCount(data.dd_listEntryNum, kDropDownEntries);
    if (count == 0) return;
    const std::int16_t code = failureCode([&] {
        for (int i = 0; i < count; ++i) {
            CStream entry(&element, IndexedName(row.element, i).c_str(), 0);
            entry.readAttribute(row.key, row.letter, StorageTarget::textBuffer(data.dd_listEntry[i], kDropDownEntryBytes));
        }
    });
    setXFormFormFieldData(form, data);
    if (code != result::kSuccess) throwFail(code, __LINE__, unit::kStory);
}

}  // namespace

std::int16_t readXForm(CStream* element, XForm* form) {
    if (element == nullptr || form == nullptr) return result::kNullObject;
    const std::int16_t keys = failureCode([&] { readRecordKeys(*element, kXFormTable, form); });
    if (keys != result::kSuccess) return keys;

    readChildRecords(*element, kXFormTable, form);  // "FIELD", "FFDATA"
    failureCode([&] { readDropDownEntries(*element, *form); });
    // "CELLSTYLE" carries no keys: there is nothing to read from it.
    return result::kSuccess;
}

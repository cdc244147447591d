/*
 * Starts, copies, releases and compares character records, and picks a run's font and language
 * from its script hint. Rare field data goes through numbers kept in the record, while the picture
 * is a raw pointer whose owner depends on which copy was made.
 */
#include "model/records/character/XForm.h"

#include "foundation/CFail.h"
#include "model/records/PictureOwnership.h"
#include "model/records/RecordFields.h"
#include "model/records/RecordTables.h"
#include "model/records/SameBytes.h"

void initXForm(XForm* form) {
    initRecordOnce(kXFormTable, form);
}

XForm* copyXForm(XForm* dst, const XForm* src) {
    *dst = *src;
    return dst;
}

XForm* copyXFormDeep(XForm* dst, const XForm* src) {
    // A record copied onto itself already owns its picture; cloning it would orphan the original.
    if (dst == src) return dst;
    copyXForm(dst, src);
    if (dst->picData == nullptr) return dst;
    try {
        dst->picData = clonePicture(dst->picData);
    } catch (const CFail& failure) {
        if (failure.error != result::kOutOfMemory) throw;
        // Null rather than the pointer copied above: with that left in place, disposing of both
        // records would release the source's picture twice.
        dst->picData = nullptr;
    }
    return dst;
}

void disposeXForm(XForm* form) {
    if (form != nullptr) disposePicture(form->picData);
}

bool equalXForm(const XForm& a, const XForm& b) {
    return equalRecords(kXFormTable, &a, &b);
}

const std::int16_t& fontFieldOfHint(const XForm& form, std::int16_t hint) {
    switch (hint) {
    case 1:
        return form.txtFontAscii;
    case 3:
        return form.txtFontCs;
    case 4:
        return form.txtFontEa;
    default:
        return form.txtFontHAnsi;
    }
}

std::int16_t& fontFieldOfHint(XForm& form, std::int16_t hint) {
    // The cast is allowed because form came in as non-const, and it keeps the mapping in a single
    // switch.
    return const_cast<std::int16_t&>(fontFieldOfHint(static_cast<const XForm&>(form), hint));
}

std::int16_t selectFontByHint(const XForm& form) {
    return fontFieldOfHint(form, form.txtHint);
}

std::int16_t selectLanguageByHint(const XForm& form) {
    switch (form.txtHint) {
    case 3:
        return form.txtLangCs;
    case 4:
        return form.txtLangEa;
    default:
        return form.txtLangVal;
    }
}

std::int16_t runHint(const XForm& form) {
    return form.txtHint;
}

XField xformField(const XForm& form) {
    // Answers a copy, so changing it leaves the run as it was until setXFormField is called.
    return heldRecord<XField>(kXFieldTable, form.field);
}

void setXFormField(XForm& form, const XField& field) {
    // Replaces the number in this record alone; a run copied from it earlier keeps its old number.
    form.field = holdRecord(kXFieldTable, &field);
}

XffData xformFormFieldData(const XForm& form) {
    return heldRecord<XffData>(kXffDataTable, form.ffData);
}

void setXFormFormFieldData(XForm& form, const XffData& data) {
    form.ffData = holdRecord(kXffDataTable, &data);
}

XField* copyXField(XField* dst, const XField* src) {
    *dst = *src;
    return dst;
}

XCellStyle* copyCellStyle(XCellStyle* dst, const XCellStyle* src) {
    *dst = *src;
    return dst;
}

bool equalXField(const XField& a, const XField& b) {
    // XField has no padding (2 + 2 + 512 = 516 bytes), so no undefined byte can make equal fields
    // differ.
    return sameBytes(a, b);
}

bool equalXffData(const XffData& a, const XffData& b) {
    // Without padding too, as it holds only 16-bit members and char arrays of even length.
    return sameBytes(a, b);
}

bool equalCellStyle(const XCellStyle& a, const XCellStyle& b) {
    // The two 16-bit values sit together between 32-bit ones, 8 + 4 + 16 = 28 bytes, which leaves
    // no padding here either.
    return sameBytes(a, b);
}

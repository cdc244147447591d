/*
 * Holds one run's formatting records and its text, at most 256 units, until it is replayed. The
 * character record is held either plain or packed, and form() can answer only while it is plain.
 * After release() neither is held, so reuse() must come before the records are read again. Null
 * records and text past the capacity are refused by raising kNullObject.
 */
#include "export/rtf/CRTFBuffer.h"

#include <memory>
#include <utility>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"

CRTFBuffer::CRTFBuffer(std::int16_t direction, std::shared_ptr<const XForm> form, std::shared_ptr<const XRule> paragraph)
    : runForm(std::move(form)), runRule(std::move(paragraph)), runDirection(direction) {
    if (runForm == nullptr || runRule == nullptr) throwFail(result::kNullObject, __LINE__, unit::kRtfExport);
}

CRTFBuffer::~CRTFBuffer() = default;

void CRTFBuffer::release() {
    runForm.reset();
    packedRunForm.reset();
    runRule.reset();
    continuation = false;
    borrowing = false;
    units.clear();
}

void CRTFBuffer::reuse(std::int16_t direction, std::shared_ptr<const XForm> form, std::shared_ptr<const XRule> paragraph) {
    // Checked before release(), so a refused call leaves the old run whole.
    if (form == nullptr || paragraph == nullptr) throwFail(result::kNullObject, __LINE__, unit::kRtfExport);
    // Clears the flags and text too; the parameters hold their own references, so passing this
    // run's current records is fine.
    release();
    runForm = std::move(form);
    runRule = std::move(paragraph);
    runDirection = direction;
}

std::shared_ptr<const XForm> keptFormRecord(const XForm& source) {
    // The record owns its picture: the model's deep copy, released with the record.
    std::unique_ptr<XForm> copy(new XForm{});
    copyXFormDeep(copy.get(), &source);
    // The model's deep copy drops a picture it has no memory for; a buffered run never loses one.
    if (source.picData != nullptr && copy->picData == nullptr) throwFail(result::kOutOfMemory, __LINE__, unit::kRtfExport);
    // The deleter must run disposeXForm before delete, since the copy owns its picture. The
    // const_cast is sound because the record was created non-const above.
    return std::shared_ptr<const XForm>(copy.release(), [](const XForm* kept) {
        XForm* owned = const_cast<XForm*>(kept);
        disposeXForm(owned);
        delete owned;
    });
}

std::shared_ptr<const XForm> borrowingFormRecord(const XForm& source) {
    // The fields byte for byte; the picture stays the request's, which disposes it.
    return std::make_shared<const XForm>(source);
}

void CRTFBuffer::ownPicture(std::shared_ptr<const XForm> form) {
    if (form == nullptr) throwFail(result::kNullObject, __LINE__, unit::kRtfExport);
    runForm = std::move(form);
    borrowing = false;
}

const XForm& CRTFBuffer::form() const {
    if (runForm == nullptr) throwFail(result::kNullObject, __LINE__, unit::kRtfExport);
    return *runForm;
}

void CRTFBuffer::holdFormPacked(std::shared_ptr<const PackedRecord> packed) {
    // A packed run reports no picture, so packing again just replaces the packed record.
    if (packed == nullptr || picture() != nullptr) throwFail(result::kNullObject, __LINE__, unit::kRtfExport);
    packedRunForm = std::move(packed);
    runForm.reset();
}

void CRTFBuffer::holdFormUnpacked(std::shared_ptr<const XForm> form) {
    if (form == nullptr) throwFail(result::kNullObject, __LINE__, unit::kRtfExport);
    runForm = std::move(form);
    packedRunForm.reset();
}

void CRTFBuffer::append(char16_t unit) {
    if (isFull()) throwFail(result::kNullObject, __LINE__, unit::kRtfExport);
    appendRaisingOutOfMemory(units, &unit, 1, __LINE__, unit::kRtfExport);
}

void CRTFBuffer::append(const char16_t* more, std::int16_t count) {
    // With 250 units held room() is 6, so a count of 7 raises before anything is stored.
    if (count < 0 || count > room()) throwFail(result::kNullObject, __LINE__, unit::kRtfExport);
    appendRaisingOutOfMemory(units, more, static_cast<std::size_t>(count), __LINE__, unit::kRtfExport);
}

void CRTFBuffer::replaceLast(char16_t unit) {
    // An empty run stays empty.
    if (!units.empty()) units.back() = unit;
}

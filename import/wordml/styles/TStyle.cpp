/*
 * Holds a style's record open or packed, turns conditional part names into kinds and keeps a table
 * style's parts, one of each kind. A style starts open; pack() and unpack() move its content
 * between record and packed. The held pointer follows each move, so form(), rule() and page() fail
 * instead of reaching a record that is gone.
 */
#include "import/wordml/styles/TStyle.h"

#include "engine/LetterPage.h"
#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/NameCompare.h"

namespace {

constexpr struct {
    const char* type;
    std::int16_t kind;
} kPartKinds[] = {
    {"firstRow", tablepart::kFirstRow},
    {"lastRow", tablepart::kLastRow},
    {"firstCol", tablepart::kFirstColumn},
    {"lastCol", tablepart::kLastColumn},
    {"band1Vert", tablepart::kBand1Vertical},
    {"band2Vert", tablepart::kBand2Vertical},
    {"band1Horz", tablepart::kBand1Horizontal},
    {"band2Horz", tablepart::kBand2Horizontal},
    {"neCell", tablepart::kNorthEastCell},
    {"nwCell", tablepart::kNorthWestCell},
    {"seCell", tablepart::kSouthEastCell},
    {"swCell", tablepart::kSouthWestCell},
    {"wholeTable", tablepart::kWholeTable},
};

}  // namespace

std::int16_t tableStylePartKind(const char* type) {
    if (type == nullptr) return 0;
    for (const auto& row : kPartKinds) {
        if (compareNames(type, row.type) == 0) return row.kind;
    }
    return 0;
}

void TStyleList::addPart(std::unique_ptr<TStyle> part) {
    // A type missing from kPartKinds has kind 0, so such a part is read in full and then destroyed
    // here.
    if (part == nullptr || part->partKind == 0 || findPart(part->partKind) != nullptr) return;
    parts.push_back(std::move(part));
}

TStyle* TStyleList::partAt(std::size_t position) const {
    return position < parts.size() ? parts[position].get() : nullptr;
}

TStyle* TStyleList::findPart(std::int16_t kind) const {
    for (const auto& part : parts) {
        if (part->partKind == kind) return part.get();
    }
    return nullptr;
}

// held can copy its pointer from record only because record is declared before it in the class:
// members are initialised in declaration order.
TStyle::TStyle(std::int16_t kind) : record(newXStyle()), held(record.get()), partKind(kind) {
    initXForm(&held->styleForm);
    initXRule(&held->styleRule);
    initXPage(&held->stylePage, kLetterPageCode);
}

void TStyle::pack() {
    if (record == nullptr) return;
    packed = PackedRecord(record.get(), sizeof(XStyle));
    held = nullptr;
    // Any sub-style pointer travels in the packed bytes: only the record's own block goes.
    XStyle* block = record.release();
    freeMemory(block);
}

void TStyle::unpack() {
    if (record != nullptr || packed.empty()) return;
    // Not cleared first: unpacking writes every byte.
    record.reset(static_cast<XStyle*>(allocMemory(static_cast<std::int32_t>(sizeof(XStyle)))));
    throwIfNull(record.get(), __LINE__, unit::kWordMLImport);
    packed.unpack(record.get(), sizeof(XStyle));
    // Emptied so that, once record is handed to the style table, another unpack() does nothing and
    // publishStyles() skips the style on its null record.
    packed = PackedRecord();
    held = record.get();
}

XStyle& TStyle::heldRecord() const {
    throwIfNullObject(held, __LINE__, unit::kWordMLImport);
    return *held;
}

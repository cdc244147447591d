#include "model/records/RecordWriting.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/FieldMask.h"
#include "foundation/SourceUnits.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/TextFormat.h"
#include "model/params/ParamBlockTables.h"
#include "model/params/XParamBlock.h"
#include "model/records/BaselineRows.h"
#include "model/records/ChangedRows.h"
#include "model/records/HeldRecords.h"
#include "model/records/MadeOncePerTable.h"
#include "model/records/PendingKeys.h"
#include "model/records/RecordKeys.h"
#include "model/records/ValueRecords.h"
#include "model/tables/CColorArray.h"

namespace {

// The writer's code for a table that has no hand-written rows.
constexpr auto failOnHandWrittenRow = [](const FieldSpec& row, CStream&, const void*) { failUnknownRow(row); };

// The child element of a held child row, holding the record its number names.
void writeHeldChildRecord(CStream& parent, const FieldSpec& row, const void* record, HandWrittenRow handWritten) {
    HeldNumber number;
    std::memcpy(&number, fieldAddress(row, record), sizeof number);
    const HeldCopy held(*row.held, number);
    ChildElement child(parent, row.element);
    writeRecordRows(*child, *row.held, held.data(), false, handWritten);
}

// Rows that can hold a colour: colour, border and shading attributes, and single sub-records. The held
// records hold none (a form field's data, a field's instruction).
bool mayHoldColors(const FieldSpec& row) {
    if (row.storage == FieldStorage::kAttribute) return row.letter == 'C' || row.letter == 'B' || row.letter == 'S';
    return row.storage == FieldStorage::kChild && row.sub != nullptr && row.itemCount == 1;
}

// The rows that may hold colours, in member order (a record's colours are registered in the order its
// members lie, which is not always its key order). A record has a handful of them among dozens of rows:
// they are picked and sorted once per table (ColorRows).
constexpr std::size_t kMaxColorRows = 32;

std::size_t colorRowsInMemberOrder(const RecordTable& table, const FieldSpec* (&rows)[kMaxColorRows]) {
    std::size_t count = 0;
    for (const FieldSpec& row : table.fields) {
        if (!mayHoldColors(row)) continue;
        if (count == kMaxColorRows) throwFail(result::kNullObject, __LINE__, unit::kStory);  // a table slip, never data
        std::size_t place = count++;
        while (place > 0 && rows[place - 1]->offset > row.offset) {
            rows[place] = rows[place - 1];
            --place;
        }
        rows[place] = &row;
    }
    return count;
}

// A table's colour attributes, its single sub-records' included, in the order the record's members lie:
// each with the row of the table itself whose change bit decides whether it is taken, and its place in
// the record. Made once per table (madeOncePerTable), so a record's colours are offered in one pass
// rather than by a walk that looks up the table of each sub-record again at every record.
struct ColorRows {
    struct Entry {
        const FieldSpec* gate;   // the table's own row: the attribute itself, or the child row holding it
        const FieldSpec* color;  // the colour, border or shading attribute
        std::size_t offset;      // its place in the table's record
    };

    explicit ColorRows(const RecordTable& table) {
        const FieldSpec* rows[kMaxColorRows] = {};
        const std::size_t count = colorRowsInMemberOrder(table, rows);
        for (std::size_t i = 0; i < count; ++i) add(*rows[i], *rows[i], 0);
        for (const Entry& entry : entries) {
            if (entry.gate->bit == kAlways) {
                someGateAlways = true;
            } else {
                setMaskBit(gateBits, entry.gate->bit);
            }
        }
    }

    // Whether a record of changes alone offers none of these colours: none of its gates is always taken
    // and none of their change bits is set, as for most runs, which change a size or a font.
    bool noneTaken(const void* record) const {
        if (someGateAlways) return false;
        const auto* mask = static_cast<const std::uint8_t*>(record);
        for (std::size_t i = 0; i < sizeof gateBits; ++i)
            if ((mask[i] & gateBits[i]) != 0) return false;
        return true;
    }

    std::vector<Entry> entries;

private:
    std::uint8_t gateBits[kFieldMaskBits / 8] = {};  // the change bits of the gates, as a mask
    bool someGateAlways = false;

    // A sub-record's rows are all taken once its child row is: they go in under that row.
    void add(const FieldSpec& gate, const FieldSpec& row, std::size_t base) {
        if (row.storage == FieldStorage::kAttribute) {
            entries.push_back({&gate, &row, base + row.offset});
            return;
        }
        const FieldSpec* subRows[kMaxColorRows] = {};
        const std::size_t count = colorRowsInMemberOrder(*row.sub, subRows);
        for (std::size_t i = 0; i < count; ++i) add(gate, *subRows[i], base + row.offset);
    }
};

void registerRowColors(const FieldSpec& row, const void* member, XParamBlock* block) {
    switch (row.letter) {
    case 'C':
        addColor(static_cast<const RGBColor*>(member), block);
        break;
    case 'B':
        addBorderColor(static_cast<const BorderSpec*>(member), block);
        break;
    case 'S':
        addShadingColors(static_cast<const ShadingSpec*>(member), block);
        break;
    default:
        break;
    }
}

// Whether the colour table would take the colour of a colour or border row without a change
// (CColorArray::answersAtOnce): a story's first run offers a dozen borders of the automatic colour, and a
// note's runs the colours of the run before, each once per run of thousands.
bool tableAnswersAtOnce(const FieldSpec& row, const void* member, const CColorArray& colors) {
    switch (row.letter) {
    case 'C':
        return colors.answersAtOnce(*static_cast<const RGBColor*>(member));
    case 'B':
        return colors.answersAtOnce(static_cast<const BorderSpec*>(member)->borderTint);
    default:
        return false;
    }
}

// A row that the reader gets from the baseline when its key or element is absent: the readers of the
// hand-written rows (a paragraph's level text, tab stops and row set, a run's cell style) pass over an
// element that is not there, as they do for keys and children.
bool equalsBaseline(const FieldSpec& row, const void* record, const void* baseline) {
    const bool stored = row.storage == FieldStorage::kAttribute || row.storage == FieldStorage::kChild ||
                        row.storage == FieldStorage::kHeldChild || row.storage == FieldStorage::kHandWritten;
    return stored && row.bit != kAlways && equalField(row, record, baseline);
}

// Where a table's optional rows (those with a change bit) begin: the head rows lie before them.
struct OptionalBytes {
    explicit OptionalBytes(const RecordTable& table) {
        start = table.size;
        for (const FieldSpec& row : table.fields)
            if (row.bit != kAlways && row.offset < start) start = row.offset;
    }
    std::uint32_t start = 0;
};

// A story's first run is written against the fresh record and mostly equals it: when every byte from the
// first optional row on is the baseline's, every optional row equals the baseline's, and no row needs a
// closer look. Bytes that differ without the values differing (padding, cells past a count) only send the
// record to the look row by row.
bool optionalBytesEqual(const RecordTable& table, const void* record, const void* baseline) {
    const OptionalBytes& optional = raisingOutOfMemory(__LINE__, unit::kStory, [&]() -> const OptionalBytes& { return madeOncePerTable<OptionalBytes>(table); });
    const std::size_t start = optional.start;
    return std::memcmp(static_cast<const unsigned char*>(record) + start,
                       static_cast<const unsigned char*>(baseline) + start, table.size - start) == 0;
}

void writeRow(CStream& element, const FieldSpec& row, const void* record, HandWrittenRow handWritten) {
    switch (row.storage) {
    case FieldStorage::kAttribute:
        writeRecordKey(element, row, record);
        break;
    case FieldStorage::kChild:
        writeChildRecord(element, row, record, handWritten);
        break;
    case FieldStorage::kHeldChild:
        writeHeldChildRecord(element, row, record, handWritten);
        break;
    case FieldStorage::kHandWritten:
        handWritten(row, element, record);
        break;
    case FieldStorage::kNotStored:
        break;
    }
}

}  // namespace

ChildElement::ChildElement(CStream& parent, const char* name, std::source_location where) {
    stream = new (std::nothrow) CStream(&parent, name, 1);
    throwIfNull(stream, static_cast<std::int32_t>(where.line()), unit::kStory);
}

ChildElement::~ChildElement() {
    disposeObject(stream);
}

void writeRecordRows(CStream& element, const RecordTable& table, const void* record, bool onlyChanged,
                     HandWrittenRow handWritten, const void* baseline) {
    const bool atBaseline = baseline != nullptr && optionalBytesEqual(table, record, baseline);
    // The keys wait for the next row that is not one, so that a run of them goes to the element at once.
    PendingKeys keys(element);
    const auto writeTaken = [&](const FieldSpec& row) {
        const bool key = row.storage == FieldStorage::kAttribute;
        if (!key) keys.flush();
        if (baseline != nullptr && (atBaseline ? row.bit != kAlways : equalsBaseline(row, record, baseline))) return;
        if (key) keys.add(row, record);
        else writeRow(element, row, record, handWritten);
    };
    if (onlyChanged || atBaseline) {
        const ChangedRows& index = raisingOutOfMemory(__LINE__, unit::kStory, [&]() -> const ChangedRows& { return madeOncePerTable<ChangedRows>(table); });
        ChangedRows::Picked picked;
        // At the baseline only the head rows are written, whatever the change bits say.
        if (atBaseline ? index.pickHead(picked) : index.pick(record, picked)) {
            for (std::size_t i = 0; i < picked.count; ++i) writeTaken(table.fields[picked.rows[i]]);
            keys.flush();
            return;
        }
    }
    if (baseline != nullptr) {
        // A first run, every bit set: only its keys that differ from the baseline's are looked at.
        const BaselineRows& index = raisingOutOfMemory(__LINE__, unit::kStory, [&]() -> const BaselineRows& { return madeOncePerTable<BaselineRows>(table); });
        if (index.isUsable()) {
            BaselineRows::Picked picked;
            index.pick(record, baseline, picked);
            picked.forEach([&](std::size_t i) {
                if (rowIsStored(table.fields[i], record, onlyChanged)) writeTaken(table.fields[i]);
            });
            keys.flush();
            return;
        }
    }
    for (const FieldSpec& row : table.fields) {
        if (rowIsStored(row, record, onlyChanged)) writeTaken(row);
    }
    keys.flush();
}

void writeRecordRows(CStream& element, const RecordTable& table, const void* record, bool onlyChanged) {
    writeRecordRows(element, table, record, onlyChanged, failOnHandWrittenRow);
}

void writeChildRecord(CStream& parent, const FieldSpec& row, const void* record, HandWrittenRow handWritten) {
    if (row.storage != FieldStorage::kChild || row.sub == nullptr) failUnknownRow(row);
    ChildElement child(parent, row.element);
    writeRecordRows(*child, *row.sub, fieldAddress(row, record), false, handWritten);
}

void writeChildRecord(CStream& parent, const FieldSpec& row, const void* record) {
    writeChildRecord(parent, row, record, failOnHandWrittenRow);
}

void registerRecordColors(const RecordTable& table, const void* record, bool onlyChanged, XParamBlock* block) {
    if (block == nullptr) return;
    const ColorRows& colorRows = raisingOutOfMemory(__LINE__, unit::kStory, [&]() -> const ColorRows& { return madeOncePerTable<ColorRows>(table); });
    if (onlyChanged && colorRows.noneTaken(record)) return;
    const auto* bytes = static_cast<const unsigned char*>(record);
    const CColorArray* colors = block->colors;
    for (const ColorRows::Entry& entry : colorRows.entries) {
        if (!rowIsStored(*entry.gate, record, onlyChanged)) continue;
        const unsigned char* member = bytes + entry.offset;
        if (colors != nullptr && tableAnswersAtOnce(*entry.color, member, *colors)) continue;
        registerRowColors(*entry.color, member, block);
    }
}

void failUnknownRow(const FieldSpec& /*row*/) {
    throwFail(result::kNullObject, __LINE__, unit::kStory);
}

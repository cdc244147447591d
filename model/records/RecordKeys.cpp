#include "model/records/RecordKeys.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/FieldMask.h"
#include "foundation/SourceUnits.h"
#include "model/records/HeldRecords.h"
#include "model/records/MadeOncePerTable.h"
#include "model/records/PendingKeys.h"
#include "model/records/PresentChild.h"

namespace {

// A table's attribute rows by their keys, made once per table: a run element carries a few of a record's
// dozens of keys, and looking each key up among the element's attributes cost more than the reading.
class KeyIndex {
public:
    explicit KeyIndex(const RecordTable& table) {
        for (std::size_t i = 0; i < table.fields.size(); ++i) {
            const FieldSpec& row = table.fields[i];
            if (row.storage != FieldStorage::kAttribute || row.key == nullptr) continue;
            // A key that two rows share is read by each: such a table keeps the row-by-row reading.
            if (!rows.emplace(row.key, i).second) usable = false;
        }
    }
    bool isUsable() const { return usable; }
    // The row of the key, or -1. The storage keeps one copy of each attribute name, so a key met before
    // comes again at the same address: found there, it is only checked against the row's own key (an
    // address may hold another name once a document is freed), which spares hashing it again.
    std::ptrdiff_t rowOf(const char* key) {
        Recent& recent = recentKeys[(reinterpret_cast<std::uintptr_t>(key) >> 4) % kRecentKeys];
        if (recent.key == key && std::strcmp(recent.rowKey, key) == 0) return recent.row;
        const auto found = rows.find(key);
        if (found == rows.end()) return -1;
        recent = Recent{key, found->first.data(), static_cast<std::ptrdiff_t>(found->second)};
        return recent.row;
    }

    // The row of a packed attribute's name (PackedAttributes.h) by its number among the names of the
    // PackedAttributes with that serial: a storage's few hundred names are each looked up by their text
    // once, then known by their number, which spares the check of the text at every key read.
    // The name's text is asked of keyOf(), only for a number met the first time.
    template <typename KeyOf>
    std::ptrdiff_t rowOfNumbered(std::uint64_t owner, std::uint32_t number, KeyOf&& keyOf) {
        numberNamesOf(owner);
        return rowOfNumber(number, keyOf);
    }
    // rowOfNumbered in two steps, for the many names of one element: the names are those of `owner` ...
    void numberNamesOf(std::uint64_t owner) {
        if (owner == numberedOwner) return;
        numberedRows.clear();
        numberedOwner = owner;
    }
    // ... and then each is looked up by its number.
    template <typename KeyOf>
    std::ptrdiff_t rowOfNumber(std::uint32_t number, KeyOf&& keyOf) {
        if (number < numberedRows.size() && numberedRows[number] != kNotLookedUp) return numberedRows[number];
        const std::ptrdiff_t row = rowOf(keyOf());
        if (number < kMostNumberedNames) {
            if (number >= numberedRows.size()) {
                raisingOutOfMemory(__LINE__, unit::kStory, [&] { numberedRows.resize(number + 1, kNotLookedUp); });
            }
            numberedRows[number] = static_cast<std::int32_t>(row);
        }
        return row;
    }

private:
    static constexpr std::int32_t kNotLookedUp = -2;
    // Names numbered past this (a storage that holds more names than any the program writes) are looked
    // up by their text every time.
    static constexpr std::uint32_t kMostNumberedNames = 1U << 16;

    struct Recent {
        const char* key = nullptr;
        const char* rowKey = nullptr;
        std::ptrdiff_t row = -1;
    };
    static constexpr std::size_t kRecentKeys = 64;

    std::unordered_map<std::string_view, std::size_t> rows;
    std::array<Recent, kRecentKeys> recentKeys{};
    std::uint64_t numberedOwner = 0;          // the serial numberedRows holds the rows for; none is 0
    std::vector<std::int32_t> numberedRows;  // by name number: the row, -1 for none, or kNotLookedUp
    bool usable = true;
};

// The value of an attribute of the element (its text, or an image's attribute) and the table row whose
// key it is.
template <typename Value>
struct KeyHit {
    std::size_t row;
    Value value;
};

// The element's attributes that are keys of the table, one per row and kept in table order as they are
// found. The first attribute of a name is the row's own (a tree built in memory may repeat a name), so a
// later one is passed over; the hits then never outnumber the table's rows. An element carries a few of
// its table's keys, so they fit a small buffer, and insertion keeps them in order cheaply.
template <typename Value>
class KeyHits {
    using Hit = KeyHit<Value>;

public:
    explicit KeyHits(std::size_t rows) {
        if (rows > local.size()) raisingOutOfMemory(__LINE__, unit::kStory, [&] { spilled.resize(rows); });
    }
    void add(std::size_t row, Value value) {
        Hit* hits = data();
        std::size_t at = count;
        while (at > 0 && hits[at - 1].row > row) --at;
        if ((at > 0 && hits[at - 1].row == row) || count == capacity()) return;
        for (std::size_t i = count; i > at; --i) hits[i] = hits[i - 1];
        hits[at] = Hit{row, value};
        ++count;
    }
    const Hit* begin() { return data(); }
    const Hit* end() { return data() + count; }

private:
    std::size_t capacity() const { return spilled.empty() ? local.size() : spilled.size(); }
    Hit* data() { return spilled.empty() ? local.data() : spilled.data(); }

    std::array<Hit, 64> local;  // only the first `count` are ever read: left uncleared
    std::vector<Hit> spilled;
    std::size_t count = 0;
};

void readRowByRow(CStream& element, const RecordTable& table, void* record) {
    for (const FieldSpec& row : table.fields) {
        if (row.storage != FieldStorage::kAttribute) continue;
        element.readAttribute(row.key, row.letter, StorageTarget::forMember(row.letter, fieldAddress(row, record), row.size));
    }
}

// An image's attributes (ElementImage.h), each name once, found in one walk by their numbers and read in
// table order as the library's would be: as binary values, without a text made or parsed. A writer sets
// them in table order, and then they are read as they come; others are put in order first.
void readImageKeys(CStream& element, const RecordTable& table, void* record, KeyIndex& index) {
    const ImageElement* image = element.getImage();
    const std::uint64_t owner = element.imageNamesSerial();
    // No attribute takes fewer bytes than a name, a letter and an int16.
    const std::size_t most = image->attributeBytes / 7 + 1;
    std::array<KeyHit<ImageAttribute>, 64> local;  // only the first `count` are ever read: left uncleared
    std::vector<KeyHit<ImageAttribute>> spilled;
    if (most > local.size()) raisingOutOfMemory(__LINE__, unit::kStory, [&] { spilled.resize(most); });
    KeyHit<ImageAttribute>* hits = spilled.empty() ? local.data() : spilled.data();
    std::size_t count = 0;
    bool inOrder = true;
    std::ptrdiff_t lastRow = -1;
    index.numberNamesOf(owner);
    ElementImages::visitAttributes(image, [&](const ImageAttribute& attribute) {
        const std::ptrdiff_t row = index.rowOfNumber(attribute.name, [&] { return element.imageName(attribute.name); });
        if (row < 0) return;
        if (row <= lastRow) inOrder = false;
        lastRow = row;
        hits[count++] = KeyHit<ImageAttribute>{static_cast<std::size_t>(row), attribute};
    });
    if (!inOrder) {
        // Insertion keeps hits of one row in the order met, as a stable sort would, without the temporary
        // buffer a stable sort asks for: an element carries only a few of its table's keys.
        for (std::size_t i = 1; i < count; ++i) {
            for (std::size_t j = i; j > 0 && hits[j].row < hits[j - 1].row; --j) std::swap(hits[j], hits[j - 1]);
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        const FieldSpec& row = table.fields[hits[i].row];
        const ImageAttribute& attribute = hits[i].value;
        void* member = fieldAddress(row, record);
        // A number under the row's own letter is its bytes (readImageMember's first look, spared a call).
        if (attribute.binary != nullptr && attribute.letter == row.letter && readBinaryMember(row.letter, attribute.binary, member, row.size))
            continue;
        element.readImageMember(attribute, row.letter, member, row.size);
    }
}

}  // namespace

void readRecordKeys(CStream& element, const RecordTable& table, void* record) {
    KeyIndex& index = raisingOutOfMemory(__LINE__, unit::kStory, [&]() -> KeyIndex& { return madeOncePerTable<KeyIndex>(table); });
    if (element.getImage() != nullptr) {
        if (index.isUsable()) readImageKeys(element, table, record, index);
        else readRowByRow(element, table, record);
        return;
    }
    const xmlNode* node = element.getNode();
    if (node == nullptr || node->type != XML_ELEMENT_NODE || !index.isUsable()) {
        readRowByRow(element, table, record);
        return;
    }
    // One walk over the attributes finds each row's own (the first of its name), then the rows are read
    // in table order, as reading them one by one would.
    KeyHits<const char*> hits(table.fields.size());
    bool joined = false;
    visitAttributes(node, [&](const char* name, const char* value, const AttributeNameNumber& known) {
        if (name == nullptr) return;
        const std::ptrdiff_t row = known.owner != 0 ? index.rowOfNumbered(known.owner, known.number, [name] { return name; }) : index.rowOf(name);
        if (row < 0) return;
        if (value == nullptr) joined = true;
        hits.add(static_cast<std::size_t>(row), value);
    });
    // A value made of several nodes (only a foreign file has them) is joined by the reader by name.
    if (joined) {
        readRowByRow(element, table, record);
        return;
    }
    for (const KeyHit<const char*>& hit : hits) {
        const FieldSpec& row = table.fields[hit.row];
        element.readAttributeValue(hit.value, row.letter, StorageTarget::forMember(row.letter, fieldAddress(row, record), row.size));
    }
}

void writeRecordKey(CStream& element, const FieldSpec& row, const void* record) {
    // A table's keys are constants of the program: found by their address once met.
    element.writeMember(row.key, row.letter, fieldAddress(row, record), row.size);
}

void writeRecordKeys(CStream& element, const RecordTable& table, const void* record, bool onlyChanged) {
    PendingKeys keys(element);
    for (const FieldSpec& row : table.fields) {
        if (row.storage == FieldStorage::kAttribute && rowIsStored(row, record, onlyChanged)) keys.add(row, record);
    }
    keys.flush();
}

namespace {

// A held child: read on top of the held record the member names, then held again, also when the reading
// stopped part way, so the fields read before the failure stay as they do in a record of its own.
std::int16_t readHeldChildRecord(CStream& element, const FieldSpec& row, void* record) {
    void* member = fieldAddress(row, record);
    HeldNumber number;
    std::memcpy(&number, member, sizeof number);
    std::int16_t code = result::kSuccess;
    const std::int16_t held = failureCode([&] {
        HeldCopy copy(*row.held, number);
        code = failureCode([&] {
            CStream child(&element, row.element, 0);
            readRecordKeys(child, *row.held, copy.data());
            readChildRecords(child, *row.held, copy.data());
        });
        number = copy.hold();
        std::memcpy(member, &number, sizeof number);
    });
    return code != result::kSuccess ? code : held;
}

}  // namespace

std::int16_t readChildRecord(CStream& element, const FieldSpec& row, void* record) {
    const bool held = row.storage == FieldStorage::kHeldChild && row.held != nullptr;
    if (!held && (row.storage != FieldStorage::kChild || row.sub == nullptr)) return result::kNullObject;
    // Most run elements lack most children (a run stores only what changed): an absent child answers 12,
    // as the element look-up would fail, without raising a failure for it.
    if (held) return element.hasChild(row.element) ? readHeldChildRecord(element, row, record) : result::kOutOfMemory;
    bool present = false;
    const std::int16_t code = failureCode([&] {
        present = readPresentChild(element, row.element, [&](CStream& child) {
            void* member = fieldAddress(row, record);
            readRecordKeys(child, *row.sub, member);
            readChildRecords(child, *row.sub, member);
        });
    });
    return present || code != result::kSuccess ? code : result::kOutOfMemory;
}

void readChildRecords(CStream& element, const RecordTable& table, void* record) {
    // A run element nearly always stores keys alone: without children, no row finds its element.
    if (!element.hasChildren()) return;
    for (const FieldSpec& row : table.fields) {
        if (row.storage == FieldStorage::kChild || row.storage == FieldStorage::kHeldChild)
            readChildRecord(element, row, record);
    }
}

const FieldSpec& tableRow(const RecordTable& table, const char* name) {
    const FieldSpec* row = findField(table, name);
    throwIfNullObject(row, __LINE__, unit::kStory);
    return *row;
}

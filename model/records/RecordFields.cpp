#include "model/records/RecordFields.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/FailureCode.h"
#include "foundation/FieldMask.h"
#include "foundation/SourceUnits.h"
#include "model/records/HeldRecords.h"
#include "model/records/MadeOncePerTable.h"
#include "model/records/RowsByWord.h"
#include "model/records/ValueRecords.h"

namespace {

std::int16_t itemsInUse(const FieldSpec& field, const void* record) {
    std::int16_t count;
    std::memcpy(&count, static_cast<const unsigned char*>(record) + field.countOffset, sizeof count);
    return count;
}

bool sameItems(const FieldSpec& field, const void* left, const void* right, std::uint16_t count) {
    const std::uint32_t itemSize = field.size / field.itemCount;
    if (field.compare == FieldCompare::kBytes) return std::memcmp(left, right, std::size_t{count} * itemSize) == 0;
    for (std::uint16_t i = 0; i < count; ++i) {
        const auto* leftItem = static_cast<const unsigned char*>(left) + i * itemSize;
        const auto* rightItem = static_cast<const unsigned char*>(right) + i * itemSize;
        if (!equalRecords(*field.sub, leftItem, rightItem)) return false;
    }
    return true;
}

// A paragraph record's row set has 65 cells of which a row uses a few: comparing all of them was most of
// the cost of marking a run's changes.
bool equalItemsInUse(const FieldSpec& field, const void* a, const void* b) {
    const std::int16_t count = itemsInUse(field, a);
    if (count != itemsInUse(field, b)) return false;
    const auto inUse = static_cast<std::uint16_t>(std::clamp<int>(count, 0, field.itemCount));
    return sameItems(field, fieldAddress(field, a), fieldAddress(field, b), inUse);
}

}  // namespace

bool equalFieldByKind(const FieldSpec& field, const void* a, const void* b) {
    if (field.countOffset >= 0) return equalItemsInUse(field, a, b);
    const void* left = fieldAddress(field, a);
    const void* right = fieldAddress(field, b);
    switch (field.compare) {
    case FieldCompare::kBytes:
        return sameFieldBytes(left, right, field.size);
    case FieldCompare::kWidth:
        return equalWidthSpec(*static_cast<const WidthSpec*>(left), *static_cast<const WidthSpec*>(right));
    case FieldCompare::kHeight:
        return equalHeightSpec(*static_cast<const HeightSpec*>(left), *static_cast<const HeightSpec*>(right));
    case FieldCompare::kHeld: {
        HeldNumber leftNumber;
        HeldNumber rightNumber;
        std::memcpy(&leftNumber, left, sizeof leftNumber);
        std::memcpy(&rightNumber, right, sizeof rightNumber);
        return equalHeldRecords(*field.held, leftNumber, rightNumber);
    }
    // A sub-record's bytes hold padding and may hold the items past a count, which a copy leaves unset:
    // only its fields are looked at.
    case FieldCompare::kFields: {
        const std::uint32_t itemSize = field.size / field.itemCount;
        for (std::uint16_t i = 0; i < field.itemCount; ++i) {
            const auto* leftItem = static_cast<const unsigned char*>(left) + i * itemSize;
            const auto* rightItem = static_cast<const unsigned char*>(right) + i * itemSize;
            if (!equalRecords(*field.sub, leftItem, rightItem)) return false;
        }
        return true;
    }
    }
    return false;
}

bool equalRecords(const RecordTable& table, const void* a, const void* b) {
    for (const FieldSpec& field : table.fields)
        if (!equalField(field, a, b)) return false;
    return true;
}

bool equalHeldRecords(const RecordTable& table, HeldNumber a, HeldNumber b) {
    if (a == b) return true;
    if (!holdsHeldNumber(table, a) || !holdsHeldNumber(table, b)) return false;
    const HeldCopy left(table, a);
    const HeldCopy right(table, b);
    return equalRecords(table, left.data(), right.data());
}

namespace {

// Sets the change bit of the field when it differs; answers whether it did.
bool markFieldChange(const FieldSpec& field, void* record, const void* previous) {
    if (field.bit == kAlways || equalField(field, record, previous)) return false;
    setMaskBit(record, field.bit);
    return true;
}

}  // namespace

bool markFieldChanges(const RecordTable& table, void* record, const void* previous) {
    const RowsByWord& index = raisingOutOfMemory(__LINE__, unit::kStory, [&]() -> const RowsByWord& { return madeOncePerTable<RowsByWord>(table); });
    bool changed = false;
    const auto mark = [&](std::uint16_t row) { changed = markFieldChange(table.fields[row], record, previous) || changed; };
    if (!index.isUsable()) {
        for (const FieldSpec& field : table.fields) changed = markFieldChange(field, record, previous) || changed;
        return changed;
    }
    // Runs differ in a word or two: the words are looked at a block at a time, and one by one only in a
    // block that differs. The head words (the mask among them) hold no row to mark and are passed over.
    const std::size_t words = index.words();
    const std::size_t blocksEnd = index.blocksEnd();
    std::size_t word = index.firstMarkedWord();
    for (; word < blocksEnd; word += kRecordBlockWords) {
        if (sameRecordBlock(record, previous, word)) continue;
        for (std::size_t each = word; each < word + kRecordBlockWords; ++each)
            if (differingWordBits(record, previous, each) != 0) index.forRowsOf(each, mark);
    }
    // The words past the last whole block, the last of them perhaps shorter than a word.
    for (; word < words; ++word)
        if (!sameRecordWord(record, previous, table.size, word)) index.forRowsOf(word, mark);
    index.forRowsApart(mark);
    return changed;
}

const FieldSpec* findField(const RecordTable& table, const char* name) {
    for (const FieldSpec& field : table.fields)
        if (std::strcmp(field.name, name) == 0) return &field;
    return nullptr;
}

int attributeFormat(const RecordTable& table, char* buffer, int capacity) {
    if (buffer == nullptr || capacity <= 0) return -1;
    int length = 0;
    for (const FieldSpec& field : table.fields) {
        if (field.storage != FieldStorage::kAttribute) continue;
        const int written = std::snprintf(buffer + length, static_cast<std::size_t>(capacity - length), "%s%s %%%c",
                                          length == 0 ? "" : " ", field.key, field.letter);
        if (written < 0 || written >= capacity - length) {
            buffer[0] = '\0';
            return -1;
        }
        length += written;
    }
    buffer[length] = '\0';
    return length;
}

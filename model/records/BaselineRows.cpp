/*
 * Narrows down which rows of a record table need a look when a record is set against a baseline,
 * by comparing eight-byte words instead of single rows. The constructor splits the rows into those
 * picked every time and those filed under each word they touch; pick() starts from the first group
 * and adds the rows of every word that differs. Too many rows, or a row reaching outside the
 * record, clears usable and ends the construction early.
 */
#include "model/records/BaselineRows.h"

#include "model/records/RowsByWord.h"

namespace {

constexpr std::uint32_t kWordBytes = 8;

// A key whose equal bytes are an equal value, small enough to be compared by its words: any other row is
// looked at whatever its bytes.
bool comparedByWords(const FieldSpec& row) {
    return row.storage == FieldStorage::kAttribute && row.bit != kAlways && row.countOffset < 0 && row.size != 0 &&
           row.size <= BaselineRows::kLargestWordKey;
}

}  // namespace

BaselineRows::BaselineRows(const RecordTable& table) : recordSize(table.size) {
    if (table.fields.size() > kMostRows) {
        usable = false;
        return;
    }
    // Rounded up so that a partial last word counts: a record of 20 bytes has 3 words.
    std::vector<std::vector<std::uint16_t>> byWord((table.size + kWordBytes - 1) / kWordBytes);
    for (std::size_t i = 0; i < table.fields.size(); ++i) {
        const FieldSpec& row = table.fields[i];
        if (!comparedByWords(row)) {
            alwaysLooked.add(i);
            continue;
        }
        // Tested by subtraction, after the offset is known to lie inside, so that no sum of offset
        // and size can overflow.
        if (row.offset >= table.size || row.size > table.size - row.offset) {
            usable = false;
            return;
        }
        // A row at offset 6 of size 4 ends at byte 9 and is filed under words 0 and 1, so a change
        // in either picks it. Size 0 was sent to alwaysLooked above, so the - 1 cannot wrap.
        const std::uint32_t last = (row.offset + row.size - 1) / kWordBytes;
        for (std::uint32_t word = row.offset / kWordBytes; word <= last; ++word) byWord[word].push_back(static_cast<std::uint16_t>(i));
    }
    for (std::size_t word = 0; word < byWord.size(); ++word) {
        if (byWord[word].empty()) continue;
        words.push_back(WordRows{static_cast<std::uint32_t>(word), static_cast<std::uint32_t>(keys.size())});
        keys.insert(keys.end(), byWord[word].begin(), byWord[word].end());
    }
    // A closing entry that only marks where the last word's keys end: words with 3 and 2 keys give
    // first values 0, 3 and 5. The loop in pick() stops before it, so its word number is not
    // compared.
    words.push_back(WordRows{0, static_cast<std::uint32_t>(keys.size())});
}

void BaselineRows::pick(const void* record, const void* baseline, Picked& picked) const {
    picked = alwaysLooked;
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if (sameRecordWord(record, baseline, recordSize, words[i].word)) continue;
        for (std::uint32_t key = words[i].first; key < words[i + 1].first; ++key) picked.add(keys[key]);
    }
}

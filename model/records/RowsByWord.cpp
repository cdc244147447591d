/*
 * Builds an index from the 8-byte words of a record to the table rows that overlap them. The
 * constructor first checks that the rows fit the record and measures how many words to index, then
 * gathers rows word by word and flattens the lists into one array with start offsets. If a check
 * fails, isUsable turns false and no word can be looked up.
 */
#include "model/records/RowsByWord.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::uint32_t kWordBytes = 8;

// Whether a row of a larger record is indexed by its words: a small one whose equal bytes are an equal
// value whatever lies elsewhere (a counted array's count lies apart from it).
bool indexedInLargerRecord(const FieldSpec& row) {
    return row.size != 0 && row.size <= RowsByWord::kLargestWordRow && row.countOffset < 0;
}

}  // namespace

RowsByWord::RowsByWord(const RecordTable& table) {
    // Row indices are stored in 16 bits, which bounds the number of rows.
    if (table.size == 0 || table.fields.size() > std::numeric_limits<std::uint16_t>::max()) {
        usable = false;
        return;
    }
    const bool larger = table.size > kLargestRecord;
    std::size_t wordCount = 0;
    for (const FieldSpec& row : table.fields) {
        if (row.size == 0) continue;
        // Testing the offset first keeps the subtraction from wrapping; head rows are checked too.
        if (row.offset >= table.size || row.size > table.size - row.offset) {
            usable = false;
            return;
        }
        if (row.bit == kAlways) continue;
        if (!larger || indexedInLargerRecord(row)) {
            // Rounds the row's end up to whole words: offset 12 and size 8 give 27 / 8 = 3 words,
            // starting at word 1.
            wordCount = std::max<std::size_t>(wordCount, (row.offset + row.size + kWordBytes - 1) / kWordBytes);
            leadingWords = std::min<std::size_t>(leadingWords, row.offset / kWordBytes);
        }
    }
    // When no row is indexed, leadingWords is still SIZE_MAX, and this brings it to 0.
    leadingWords = std::min(leadingWords, wordCount);
    std::vector<std::vector<std::uint16_t>> byWord(wordCount);
    for (std::size_t i = 0; i < table.fields.size(); ++i) {
        const FieldSpec& row = table.fields[i];
        if (row.bit == kAlways) continue;  // a head row carries no change bit to mark
        if (larger && !indexedInLargerRecord(row)) {
            rowsApart.push_back(static_cast<std::uint16_t>(i));
            continue;
        }
        if (row.size == 0) continue;
        const std::size_t last = (row.offset + row.size - 1) / kWordBytes;
        for (std::size_t word = row.offset / kWordBytes; word <= last; ++word)
            byWord[word].push_back(static_cast<std::uint16_t>(i));
    }
    firstRow.reserve(wordCount + 1);
    for (const auto& each : byWord) {
        firstRow.push_back(static_cast<std::uint32_t>(rows.size()));
        rows.insert(rows.end(), each.begin(), each.end());
    }
    // The closing offset gives the last word an end, since forRowsOf reads firstRow[word + 1].
    firstRow.push_back(static_cast<std::uint32_t>(rows.size()));
    endOfBlocks = leadingWords;
    while (endOfBlocks + kRecordBlockWords <= wordCount && blockIsWhole(table.size, endOfBlocks)) endOfBlocks += kRecordBlockWords;
}

#pragma once
// A small record's rows with a change bit, by the 8-byte words of the record they lie in, made once per
// table (madeOncePerTable). A run's change marking compares the record with the run before: the words that
// differ are found first, and only the rows lying in them are compared, where a walk over every row
// compared dozens of fields to find the one or two that changed. Equal bytes are equal values for every
// kind of row, so a row whose words are all equal needs no look.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/records/RecordTable.h"

class RowsByWord {
public:
    // A record up to this size has every row with a change bit indexed by its words. A larger one (a
    // paragraph record, whose row set's cells are most of its 11 KB, a section record) has only its small
    // keys indexed, over the words up to the last of them: its large and counted rows (the row set, the tab
    // stops) are compared row by row, as most of their words lie in items past the count, which no
    // comparison reads.
    static constexpr std::uint32_t kLargestRecord = 512;
    // The largest key of a larger record indexed by its words.
    static constexpr std::uint32_t kLargestWordRow = 64;

    explicit RowsByWord(const RecordTable& table);

    // Whether the table is indexed (its rows lie within it).
    bool isUsable() const { return usable; }
    std::size_t words() const { return firstRow.empty() ? 0 : firstRow.size() - 1; }
    // The words before the first that holds a row with a change bit: the change mask and the other head
    // fields, which differ from run to run and are never marked, so they need no comparison.
    std::size_t firstMarkedWord() const { return leadingWords; }
    // Where the blocks of kRecordBlockWords words from firstMarkedWord end: the first word from which no
    // whole block lies within both the indexed words and the record. Found once, so that the marking's
    // loop over the blocks tests one bound.
    std::size_t blocksEnd() const { return endOfBlocks; }
    // Calls visit(row) for each indexed row that overlaps word `word`, in table order.
    template <typename Visit>
    void forRowsOf(std::size_t word, Visit&& visit) const {
        for (std::uint32_t i = firstRow[word]; i < firstRow[word + 1]; ++i) visit(rows[i]);
    }
    // Calls visit(row) for each row that is not indexed, which a comparison looks at whatever its words.
    template <typename Visit>
    void forRowsApart(Visit&& visit) const {
        for (const std::uint16_t row : rowsApart) visit(row);
    }

private:
    bool usable = true;
    std::vector<std::uint32_t> firstRow;  // word -> its first entry in `rows`; one more for the end
    std::vector<std::uint16_t> rows;      // row indices, word by word
    std::vector<std::uint16_t> rowsApart;  // rows of a larger record compared one by one
    std::size_t leadingWords = SIZE_MAX;   // firstMarkedWord
    std::size_t endOfBlocks = 0;           // blocksEnd
};

// Whether two records of `size` bytes hold the same bytes in their 8-byte word `word` (the last word may
// be shorter). Inline: the change marking asks it for every word of every run.
inline bool sameRecordWord(const void* a, const void* b, std::uint32_t size, std::size_t word) {
    const std::size_t start = word * 8;
    const auto* left = static_cast<const unsigned char*>(a) + start;
    const auto* right = static_cast<const unsigned char*>(b) + start;
    if (size - start < 8) return std::memcmp(left, right, size - start) == 0;
    std::uint64_t leftWord;
    std::uint64_t rightWord;
    std::memcpy(&leftWord, left, sizeof leftWord);
    std::memcpy(&rightWord, right, sizeof rightWord);
    return leftWord == rightWord;
}

constexpr std::size_t kRecordBlockWords = 4;

// The bits of the two records' 8-byte word `word` that differ; the word must lie whole within both.
inline std::uint64_t differingWordBits(const void* a, const void* b, std::size_t word) {
    std::uint64_t left;
    std::uint64_t right;
    std::memcpy(&left, static_cast<const unsigned char*>(a) + word * 8, sizeof left);
    std::memcpy(&right, static_cast<const unsigned char*>(b) + word * 8, sizeof right);
    return left ^ right;
}

// Whether the block of kRecordBlockWords words from word `first` lies whole within a record of `size`
// bytes.
inline bool blockIsWhole(std::uint32_t size, std::size_t first) {
    return std::size_t{size} >= (first + kRecordBlockWords) * 8;
}

// Whether the records hold the same bytes in the whole block of kRecordBlockWords words from word
// `first`. The words are read one by one into registers: gathered into arrays first, they went through
// the stack, and this runs for every block of every run.
inline bool sameRecordBlock(const void* a, const void* b, std::size_t first) {
    static_assert(kRecordBlockWords == 4, "the block is compared word by word below");
    return (differingWordBits(a, b, first) | differingWordBits(a, b, first + 1) | differingWordBits(a, b, first + 2) |
            differingWordBits(a, b, first + 3)) == 0;
}

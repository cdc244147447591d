#pragma once
// The rows a record written against a baseline (writeRecordRows, RecordWriting.h) may store: a key whose
// bytes equal the baseline's is left out, so only the keys lying in 8-byte words that differ from the
// baseline's need a look, beside the rows that are always looked at (head rows, children, hand-written
// rows, counted arrays whose count lies apart, and keys too large to be compared by words).
//
// A story's first run has every change bit set and is written against the fresh record, which it mostly
// equals: a document of 30,000 notes starts 30,000 stories, and the walk that compared each of a table's
// dozens of rows with the baseline's cost more than writing the few keys that differ. Made once per table
// (madeOncePerTable); the rows picked are answered in table order.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/records/RecordFields.h"

class BaselineRows {
public:
    // Most rows a table may have to be indexed; a larger one is walked row by row.
    static constexpr std::size_t kMostRows = 256;
    // The largest key compared by its words.
    static constexpr std::uint32_t kLargestWordKey = 64;

    // The rows picked, one bit per row of the table.
    class Picked {
    public:
        void add(std::size_t row) { bits[row / 64] |= std::uint64_t{1} << (row % 64); }
        // Calls visit(row) for each row picked, in table order.
        template <typename Visit>
        void forEach(Visit&& visit) const;

    private:
        friend class BaselineRows;
        std::array<std::uint64_t, kMostRows / 64> bits{};
    };

    explicit BaselineRows(const RecordTable& table);

    // Whether the table is indexed (few enough rows, each within the record).
    bool isUsable() const { return usable; }
    // Fills `picked` with the rows always looked at and the keys lying in the words where record and
    // baseline differ. Every row left out is a key whose bytes, and so whose value, equal the baseline's.
    void pick(const void* record, const void* baseline, Picked& picked) const;

private:
    struct WordRows {
        std::uint32_t word;   // a word of the record that holds keys
        std::uint32_t first;  // where its keys begin in `keys`; they end where the next word's begin
    };

    bool usable = true;
    std::uint32_t recordSize = 0;
    Picked alwaysLooked;
    std::vector<WordRows> words;  // ascending, one more at the end for the end of `keys`
    std::vector<std::uint16_t> keys;
};

template <typename Visit>
void BaselineRows::Picked::forEach(Visit&& visit) const {
    for (std::size_t block = 0; block < bits.size(); ++block) {
        for (std::uint64_t rest = bits[block]; rest != 0; rest &= rest - 1)
            visit(block * 64 + static_cast<std::size_t>(std::countr_zero(rest)));
    }
}

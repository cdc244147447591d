#pragma once
// The rows a run's writer takes: its head rows and the rows whose change bits are set. A run carries a few
// changed fields among its table's dozens of rows, so they are found through the bits set, not by a test
// at every row. The index is made once per table (madeOncePerTable) and answers the rows in table order,
// as the walk over the whole table takes them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/FieldMask.h"
#include "model/records/RecordFields.h"

class ChangedRows {
public:
    // Most rows a pick holds: a run with more changed fields is walked row by row.
    static constexpr std::size_t kMostPicked = 24;

    struct Picked {
        std::array<std::uint16_t, kMostPicked> rows;  // indices into the table's fields, ascending
        std::size_t count = 0;
    };

    explicit ChangedRows(const RecordTable& table);

    // Fills `picked` with the head rows and the rows of the bits set in the record's change mask (its
    // first member). Answers false, with `picked` to be ignored, when the table or the record does not fit
    // the index; the caller then walks the table row by row.
    bool pick(const void* record, Picked& picked) const;
    // The head rows alone, as pick answers them.
    bool pickHead(Picked& picked) const;

private:
    // The rows of the bits set, in bit order and so in table order, after the head rows already picked;
    // answers false when they do not fit.
    bool pickInOrder(const std::uint8_t* mask, Picked& picked) const;

    bool usable = true;
    bool hasBits = false;  // a table without change bits has no mask to read
    std::vector<std::uint16_t> headRows;
    std::array<std::vector<std::uint16_t>, kFieldMaskBits> rowsOfBit;
};

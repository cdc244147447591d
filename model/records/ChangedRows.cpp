#include "model/records/ChangedRows.h"

#include <bit>
#include <limits>

ChangedRows::ChangedRows(const RecordTable& table) {
    if (table.fields.size() > std::numeric_limits<std::uint16_t>::max()) {
        usable = false;
        return;
    }
    for (std::size_t i = 0; i < table.fields.size(); ++i) {
        const std::int8_t bit = table.fields[i].bit;
        const auto row = static_cast<std::uint16_t>(i);
        if (bit == kAlways) {
            headRows.push_back(row);
        } else if (bit >= 0 && bit < kFieldMaskBits) {
            rowsOfBit[static_cast<std::size_t>(bit)].push_back(row);
        } else {
            usable = false;  // the walk row by row fails such a bit where it meets it
        }
    }
    for (const auto& rows : rowsOfBit) hasBits = hasBits || !rows.empty();
    // The bits met in order give the rows in table order when every head row comes before every row with
    // a bit and the rows ascend with the bits, as the tables' builder makes them (the n-th optional field
    // carries bit n); any other table is walked row by row.
    int previous = headRows.empty() ? -1 : headRows.back();
    for (const auto& rows : rowsOfBit) {
        for (const std::uint16_t row : rows) {
            if (row <= previous) usable = false;
            previous = row;
        }
    }
    if (headRows.size() > kMostPicked || (hasBits && table.size < kFieldMaskBits / 8)) usable = false;
}

bool ChangedRows::pickHead(Picked& picked) const {
    if (!usable) return false;
    picked.count = 0;
    for (const std::uint16_t row : headRows) picked.rows[picked.count++] = row;
    return true;
}

bool ChangedRows::pick(const void* record, Picked& picked) const {
    if (!pickHead(picked)) return false;
    if (!hasBits) return true;
    return pickInOrder(static_cast<const std::uint8_t*>(record), picked);
}

bool ChangedRows::pickInOrder(const std::uint8_t* mask, Picked& picked) const {
    std::uint64_t bits = maskWord(mask);
    constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
    while (bits != 0) {
        const int bit = std::countl_zero(bits);
        bits &= ~(kTopBit >> bit);
        // More rows than room (a story's first run has every bit set): the walk row by row takes it.
        const auto& rows = rowsOfBit[static_cast<std::size_t>(bit)];
        if (picked.count + rows.size() > kMostPicked) return false;
        for (const std::uint16_t row : rows) picked.rows[picked.count++] = row;
    }
    return true;
}

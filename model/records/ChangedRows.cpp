#include "model/records/ChangedRows.h"

#include <bit>
#include <cstring>
#include <limits>

namespace {

void insertInOrder(ChangedRows::Picked& picked, std::uint16_t row) {
    std::size_t at = picked.count++;
    while (at > 0 && picked.rows[at - 1] > row) {
        picked.rows[at] = picked.rows[at - 1];
        --at;
    }
    picked.rows[at] = row;
}

}  // namespace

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
    std::uint64_t wholeMask;
    std::memcpy(&wholeMask, record, sizeof wholeMask);
    // More bits set than room left (a story's first run has every bit set): the rows would hardly fit,
    // and the walk row by row takes such a run.
    if (static_cast<std::size_t>(std::popcount(wholeMask)) > kMostPicked - picked.count) return false;
    const auto* mask = static_cast<const std::uint8_t*>(record);
    for (int byte = 0; byte < kFieldMaskBits / 8; ++byte) {
        if (mask[byte] == 0) continue;
        // Bit n of the mask is bit 7 - n % 8 of its byte; the order the bits are met in does not matter.
        for (unsigned bits = mask[byte]; bits != 0; bits &= bits - 1) {
            const int bit = byte * 8 + 7 - std::countr_zero(bits);
            const auto& rows = rowsOfBit[static_cast<std::size_t>(bit)];
            if (picked.count + rows.size() > kMostPicked) return false;
            for (const std::uint16_t row : rows) insertInOrder(picked, row);
        }
    }
    return true;
}

#include "import/spreadsheet/sheets/PlacedSharedStrings.h"

#include <algorithm>
#include <limits>
#include <new>

void PlacedSharedStrings::add(const CellPosition& position, std::uint64_t bytes) noexcept {
    if (incomplete) return;
    const std::uint64_t place = (static_cast<std::uint64_t>(position.row) << 32) | static_cast<std::uint32_t>(position.column);
    try {
        notes.push_back({place, notes.size(), bytes});
    } catch (const std::bad_alloc&) {
        // The notes kept so far are of no use now: their room goes back at once.
        incomplete = true;
        decltype(notes)().swap(notes);
    }
}

std::uint64_t PlacedSharedStrings::total() {
    constexpr std::uint64_t kUnknown = std::numeric_limits<std::uint64_t>::max();
    if (incomplete) return kUnknown;
    // Sorted by place, then by the part's order, so the last of each run is the cell that wins.
    std::sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) {
        return a.place != b.place ? a.place < b.place : a.order < b.order;
    });
    std::uint64_t sum = 0;
    for (std::size_t index = 0; index < notes.size(); ++index) {
        const bool lastAtItsPlace = index + 1 == notes.size() || notes[index + 1].place != notes[index].place;
        if (!lastAtItsPlace) continue;
        const std::uint64_t bytes = notes[index].bytes;
        sum = bytes > kUnknown - sum ? kUnknown : sum + bytes;
    }
    return sum;
}

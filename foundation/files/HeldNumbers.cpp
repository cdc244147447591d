#include "foundation/files/HeldNumbers.h"

#include <algorithm>

namespace {
// For the search of the first run that starts after a number.
template <typename Run>
bool heldRunStartsAfter(std::int32_t number, const Run& run) {
    return number < run.first;
}
}  // namespace

void HeldNumbers::prepareFor(std::u16string_view searchKey) {
    if (key != searchKey) {
        runs.clear();
        key.assign(searchKey);
    }
    runs.reserve(runs.size() + 1);
}

std::int64_t HeldNumbers::firstNotHeldFrom(std::int32_t number) const {
    const auto after = std::upper_bound(runs.begin(), runs.end(), number, heldRunStartsAfter<Run>);
    // Only the last run that starts at or before the number can hold it; runs never touch, so the number
    // after that run is not held.
    if (after == runs.begin() || number > (after - 1)->last) return number;
    return static_cast<std::int64_t>((after - 1)->last) + 1;
}

void HeldNumbers::hold(std::int32_t number) noexcept {
    const auto after = std::upper_bound(runs.begin(), runs.end(), number, heldRunStartsAfter<Run>);
    if (after != runs.begin() && number <= (after - 1)->last) return;
    const bool joinsBefore = after != runs.begin() && static_cast<std::int64_t>((after - 1)->last) + 1 == number;
    const bool joinsAfter = after != runs.end() && static_cast<std::int64_t>(number) + 1 == after->first;
    if (joinsBefore && joinsAfter) {
        (after - 1)->last = after->last;
        runs.erase(after);
    } else if (joinsBefore) {
        (after - 1)->last = number;
    } else if (joinsAfter) {
        after->first = number;
    } else {
        runs.insert(after, Run{number, number});  // within the room prepareFor made
    }
}

void HeldNumbers::forgetAll() noexcept {
    runs.clear();
}

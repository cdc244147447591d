/*
 * Saves and restores embedding states, last in first out, within a fixed capacity.
 */
#include "export/rtf/text/CRTFStack.h"

#include <new>

void CRTFStack::push(std::int16_t state) {
    if (static_cast<std::int16_t>(entries.size()) == kCapacity) {
        ++overflow;
        return;
    }
    try {
        entries.push_back(state);
    } catch (const std::bad_alloc&) {
        ++overflow;
    }
}

std::int16_t CRTFStack::pop() {
    // Uncounted pushes came last, so their pops are answered first, without removing a stored
    // state.
    if (overflow > 0) {
        --overflow;
        return entries.empty() ? 0 : entries.back();
    }
    if (entries.empty()) return 0;
    const std::int16_t state = entries.back();
    entries.pop_back();
    return state;
}

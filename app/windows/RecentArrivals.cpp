#include "app/windows/RecentArrivals.h"

#include <algorithm>

void RecentArrivals::arrived(std::uint32_t id) {
    const auto held = std::find(ids.begin(), ids.end(), id);
    if (held != ids.end()) {
        // Moving within the vector needs no memory, so it cannot fail half way.
        std::rotate(held, held + 1, ids.end());
        return;
    }
    ids.push_back(id);
}

void RecentArrivals::removed(std::uint32_t id) {
    std::erase(ids, id);
}

void RecentArrivals::clear() {
    ids.clear();
}

std::uint32_t RecentArrivals::oldest() const {
    return ids.empty() ? 0 : ids.front();
}

std::vector<std::uint32_t> RecentArrivals::newestFirst(std::size_t count) const {
    const std::size_t shown = std::min(count, ids.size());
    return {ids.rbegin(), ids.rbegin() + static_cast<std::ptrdiff_t>(shown)};
}

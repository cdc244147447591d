#pragma once
// The order in which the recent files arrived, by their file ids. An entry's id says nothing of its age:
// a list hands out the smallest id that no entry holds, so once an entry has gone its id comes back for a
// later file. The main window keeps this order beside its list, to know which entry is the oldest (the
// one a full list lets go) and which are the newest (the ones the File menu shows).
#include <cstddef>
#include <cstdint>
#include <vector>

class RecentArrivals {
public:
    // The id becomes the newest; an id already held moves there. May raise std::bad_alloc, and then
    // leaves the order as it was.
    void arrived(std::uint32_t id);
    // Forgets the id; nothing happens when it is not held.
    void removed(std::uint32_t id);
    void clear();

    // The id that arrived first, 0 when none is held.
    std::uint32_t oldest() const;
    // Up to count ids, the newest first.
    std::vector<std::uint32_t> newestFirst(std::size_t count) const;
    // Every id, the oldest first.
    const std::vector<std::uint32_t>& oldestFirst() const { return ids; }

private:
    std::vector<std::uint32_t> ids;  // the oldest first
};

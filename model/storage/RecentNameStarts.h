#pragma once
// The numbers of the starts of element names (ElementImages::startNumber, "FORM" of "FORM012") met lately
// on this thread, by the store that numbered them and their bytes.
//
// A dozen starts ("TEXT", "ROWSARRAY", "FRAME", "TBLBORDERS" ...) come back in turn thousands of times while
// a document converts: too many for a few remembered in each store, and a larger table in each store would
// cost memory for every one of a storage's many stores. One table a thread costs none of that. A store is
// named by its serial, which no other store of the process shares, so a start is never answered with the
// number another store gave it; a name's number never changes within its store.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace recentnamestarts {

// The longest start remembered; a longer one is looked up each time.
inline constexpr std::size_t kLongestStart = 23;

// The number remembered for the start in the store of the serial; none when it is not remembered.
std::optional<std::uint32_t> find(std::uint64_t serial, const char* start, std::size_t length);
// Remembers the number of the start in the store of the serial, in place of what its slot remembered.
void remember(std::uint64_t serial, const char* start, std::size_t length, std::uint32_t number);

}  // namespace recentnamestarts

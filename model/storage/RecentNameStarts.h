#pragma once
// The numbers of the starts of element names (ElementImages::startNumber, "FORM" of "FORM012") met lately
// on this thread, by the store that numbered them and their bytes.
//
// A dozen starts ("TEXT", "ROWSARRAY", "FRAME", "TBLBORDERS" ...) come back in turn thousands of times while
// a document converts: too many for a few remembered in each store, and a larger table in each store would
// cost memory for every one of a storage's many stores. One table a thread costs none of that. A store is
// named by its serial, which no other store of the process shares, so a start is never answered with the
// number another store gave it; a name's number never changes within its store. Starts asked for and not
// found (a child most elements lack) are remembered too, until the store numbers another name.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace recentnamestarts {

// The longest start remembered; a longer one is looked up each time.
inline constexpr std::size_t kLongestStart = 23;

// What the thread remembers of a start in a store: its number, or that the store's names did not hold it.
struct Recall {
    bool remembered = false;
    std::optional<std::uint32_t> number;  // none: not among the names (when remembered)
};

// What is remembered of the start in the store of the serial, whose names number `numbered` names now: a
// start remembered as absent is remembered only while no name was numbered since.
Recall recall(std::uint64_t serial, const char* start, std::size_t length, std::size_t numbered);
// Remembers the number of the start in the store of the serial, in place of what its slot remembered.
void remember(std::uint64_t serial, const char* start, std::size_t length, std::uint32_t number);
// Remembers that the store's names, numbering `numbered` names, do not hold the start.
void rememberAbsent(std::uint64_t serial, const char* start, std::size_t length, std::size_t numbered);

}  // namespace recentnamestarts

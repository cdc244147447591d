#pragma once
// The run kinds (a run's txtData) of a bookmark's marks: the start's run holds the bookmark's name, the
// end's closes the bookmark opened last. Neither is text a reader sees.
#include <cstdint>

constexpr std::int32_t kBookmarkStartRun = 28;
constexpr std::int32_t kBookmarkEndRun = 29;

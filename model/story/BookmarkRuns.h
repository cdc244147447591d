#pragma once
// The run kinds (a run's txtData) of a bookmark's marks: the start's run holds the bookmark's name, and so
// does the end's, which ends that bookmark; an end run of unit 29 alone, as older storages hold, ends the
// bookmark opened last. Each mark is a run of its own (the importers tag each with its element), also
// where several stand at one place. Neither is text a reader sees.
#include <cstdint>

constexpr std::int32_t kBookmarkStartRun = 28;
constexpr std::int32_t kBookmarkEndRun = 29;

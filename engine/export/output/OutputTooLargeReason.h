#pragma once
// The words for an output file that would grow past what it may hold. Two limits refuse one: this
// program's (OutputSizeLimit.h, answered by SizeLimitedFile as kOutputPastSizeLimit) and the system's,
// whose write answers EFBIG (the largest file its file system holds, or the process's file size limit
// under `ulimit -f`). Both are told in one form, so the person sees one cause with the figure where there
// is one:
//   "the output would be larger than 4 GiB, the most this program writes for a file converted from this one"
//   "the output would be larger than this system allows a file to be"
// A file refused so is not written again into another folder: it would be just as large there.
#include <cstdint>
#include <string>

// True when the write's code says the file would grow past either limit.
bool isOutputTooLarge(std::int16_t code);
// The reason for such a code; limit is the program's limit the file was held to.
std::u16string outputTooLargeReason(std::int16_t code, std::uint64_t limit);

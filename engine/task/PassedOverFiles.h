#pragma once
// The files of other kinds a folder walk passed over (earlier outputs, PDFs, read-me texts): they are
// no failures, so the batch tells only how many there were, once, on the terminal, in its summary and in
// its log.
#include <cstdint>
#include <string>

#include "foundation/files/CFile.h"

// "14 files of other kinds were passed over", or for one, "1 file of another kind was passed over".
std::u16string passedOverFilesText(std::int32_t count);

// The same sentence as a line of the batch's report log; nothing for a count of 0.
void logPassedOverFiles(CFile& log, std::int32_t count);

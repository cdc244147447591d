#pragma once
// A worker's account of its file, as it hands it to the run that started it, and the run's account
// gathered from its files' in their order. The account crosses between processes as text: one field a
// line, "name value", a name's line once for each entry of a list. A failed file's line holds its
// failure whole: its kind's word, its reason alone, its detail and the sentence it is told by, so that
// the run's report tells a worker's failure as its own. Names and reasons keep every unit, the bytes of a
// file name that is not UTF-8 among them (platform/files/FileName.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "app/conversion/ConversionLauncher.h"

// The fields are reached through one table for writing, reading and adding, so the account is taken by
// value: a file's account is small.
std::string outcomeText(BatchOutcome outcome);
// The account the text holds; false (outcome as far as read) when the text is not one.
bool outcomeFromText(std::string_view text, BatchOutcome& outcome);

// Adds a file's account to the run's, after the files before it: the counts add up, the lists follow
// one another, and the run is stopped when the file was.
void addFileOutcome(BatchOutcome& run, BatchOutcome file);

// The account of a file a stop left unconverted: counted and named as left, the run stopped.
BatchOutcome leftFileOutcome(const std::u16string& shown);

// A worker's account of one file: where the lines it printed for the file end in its standard output and
// error, then its status (0 when it converted), then the batch's end, as text.
struct JobFileEnd {
    std::uint64_t outputEnd = 0;
    std::uint64_t errorsEnd = 0;
    int status = 1;
    BatchOutcome outcome;
};
std::string jobFileEndText(std::uint64_t outputEnd, std::uint64_t errorsEnd, int status, const std::string& outcome);
// The account the text holds; false when the text is not one.
bool jobFileEndFromText(std::string_view text, JobFileEnd& end);

// A worker's status and account of one file, as text.
std::string jobAccountText(int status, const std::string& outcome);
struct JobAccount {
    int status = 1;
    BatchOutcome outcome;
};
// The account the text holds; false when the text is not one (a worker ended before it wrote it whole).
bool jobAccountFromText(std::string_view text, JobAccount& account);

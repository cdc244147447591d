#pragma once
// A worker's account of its file, as it hands it to the run that started it, and the run's account
// gathered from its files' in their order. The account crosses between processes as text: one field a
// line, "name value", a name's line once for each entry of a list. Names and reasons keep every unit,
// the bytes of a file name that is not UTF-8 among them (platform/files/FileName.h).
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

// A worker's account of one file: its status (0 when it converted) before the batch's end as text.
std::string jobAccountText(int status, const std::string& outcome);
struct JobAccount {
    int status = 1;
    BatchOutcome outcome;
};
// The account the text holds; false when the text is not one (a worker ended before it wrote it whole).
bool jobAccountFromText(std::string_view text, JobAccount& account);

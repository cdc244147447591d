#pragma once
// The lines a batch's log gets when a signal stopped the batch, made ahead for the batch's last resort
// (platform/process/StopWatchdog.h), which cannot format text when it ends the program.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CFile;

// What stopped the batch, as its log tells it: Stop, or the signal (its name, "SIGTERM"; null for Stop).
void logBatchStopped(CFile& log, const char* signal);
// A file the stopped batch leaves unconverted, by the name it is shown by.
void logLeftFile(CFile& log, std::u16string_view shownName);

// What the log says of a batch stopped by the signal (its name, "SIGTERM"): the line as the log holds it,
// or empty when memory runs short. The file in hand is named on standard error.
std::string batchStoppedLogLine(const char* signal);

// The lines that name the files a stopped batch leaves, as its log gets them, made ahead for the last
// resort: made once for every file of the batch when the files are collected, and shown to the last resort
// from the file in hand on as the batch goes, so that a stop that only the last resort could end leaves
// the log as the batch's own stop would.
class LeftFileLogLines {
public:
    LeftFileLogLines() = default;
    // The last resort forgets them.
    ~LeftFileLogLines();
    LeftFileLogLines(const LeftFileLogLines&) = delete;
    LeftFileLogLines& operator=(const LeftFileLogLines&) = delete;

    // The lines of the files, by the names they are shown by, in the order the batch converts them, all
    // left so far. When memory runs short the last resort names no file.
    void prepare(const std::vector<std::u16string>& shownNames);
    // The batch has this many files left, the file in hand among them: the lines of the files before are
    // no longer the last resort's to write.
    void leave(std::int32_t filesLeft);
    // The last resort names no file from here on.
    void forget();

private:
    std::string text;
    std::vector<std::size_t> starts;  // where each file's line begins in the text
};

// The log of a batch that Stop (or a signal standing for it) ended: what stopped it, and a line for each
// file it left unconverted, the one it interrupted first, so the log has a line for every file.
#include "engine/task/BatchStopLog.h"

#include <algorithm>
#include <new>

#include "engine/task/ReportLog.h"
#include "platform/process/StopWatchdog.h"

namespace {
constexpr std::uint16_t kStoppedLine = 30010;          // "# The batch was stopped with Stop.\n"
constexpr std::uint16_t kStoppedBySignalLine = 30011;  // "# The batch was stopped by %s.\n"
constexpr std::uint16_t kLeftFileLine = 30012;         // "# The file '%s' was not converted: the batch was stopped.\n"
}  // namespace

void logBatchStopped(CFile& log, const char* signal) {
    if (signal != nullptr) {
        printResourceLine(log, kStoppedBySignalLine, signal);
    } else {
        printResourceLine(log, kStoppedLine);
    }
}

void logLeftFile(CFile& log, std::u16string_view shownName) {
    printResourceLine(log, kLeftFileLine, logName(shownName).c_str());
}

std::string batchStoppedLogLine(const char* signal) {
    return resourceLineText(kStoppedBySignalLine, signal);
}

LeftFileLogLines::~LeftFileLogLines() {
    forget();
}

void LeftFileLogLines::prepare(const std::vector<std::u16string>& shownNames) {
    forget();
    try {
        text.clear();
        starts.clear();
        starts.reserve(shownNames.size());
        for (const std::u16string& name : shownNames) {
            starts.push_back(text.size());
            text += resourceLineText(kLeftFileLine, logName(name).c_str());
        }
    } catch (const std::bad_alloc&) {
        return;
    }
    platform::prepareStopLogFiles(text);
}

void LeftFileLogLines::leave(std::int32_t filesLeft) {
    const auto left = static_cast<std::size_t>(std::clamp<std::int64_t>(filesLeft, 0, static_cast<std::int64_t>(starts.size())));
    const std::size_t firstLeft = starts.size() - left;
    platform::leaveStopLogFilesFrom(firstLeft < starts.size() ? starts[firstLeft] : text.size());
}

void LeftFileLogLines::forget() {
    platform::forgetStopLogFiles();
}

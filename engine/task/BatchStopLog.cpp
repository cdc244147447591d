// The log of a batch that Stop (or a signal standing for it) ended: what stopped it, and a line for each
// file it left unconverted, the one it interrupted first, so the log has a line for every file.
#include "engine/task/BatchStopLog.h"

#include <algorithm>
#include <new>

#include "engine/task/ReportLog.h"
#include "platform/process/StopWatchdog.h"
#include "resources/UIStringIds.h"

void logBatchStopped(CFile& log, const char* signal) {
    if (signal != nullptr) {
        printResourceLine(log, uistring::kBatchStoppedBySignalLogLine, signal);
    } else {
        printResourceLine(log, uistring::kBatchStoppedLogLine);
    }
}

void logLeftFile(CFile& log, std::u16string_view shownName) {
    printResourceLine(log, uistring::kFileLeftByStopLogLine, logName(shownName).c_str());
}

std::string batchStoppedLogLine(const char* signal) {
    return resourceLineText(uistring::kBatchStoppedBySignalLogLine, signal);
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
            text += resourceLineText(uistring::kFileLeftByStopLogLine, logName(name).c_str());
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

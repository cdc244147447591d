// The log of a batch that Stop (or a signal standing for it) ended: what stopped it, and a line for each
// file it left unconverted, the one it interrupted first, so the log has a line for every file.
#include "engine/task/BatchStopLog.h"

#include "engine/task/CImportTask.h"
#include "engine/task/ProgressWindow.h"
#include "engine/task/ReportLog.h"

namespace {
constexpr std::uint16_t kStoppedLine = 30010;          // "# The batch was stopped with Stop.\n"
constexpr std::uint16_t kStoppedBySignalLine = 30011;  // "# The batch was stopped by %s.\n"
constexpr std::uint16_t kLeftFileLine = 30012;         // "# The file '%s' was not converted: the batch was stopped.\n"
}  // namespace

void CImportTask::logStop(const CTypeArray* collected) {
    if (task.reportLog == nullptr) return;
    CFile& log = *task.reportLog;
    const char* signal = progressWindow != nullptr ? progressWindow->stopCause() : nullptr;
    if (signal != nullptr) {
        printResourceLine(log, kStoppedBySignalLine, signal);
    } else {
        printResourceLine(log, kStoppedLine);
    }
    if (fileInterrupted) printResourceLine(log, kLeftFileLine, logName(interruptedName).c_str());
    for (std::int32_t i = 1; collected != nullptr && i <= collected->getCount(); ++i)
        printResourceLine(log, kLeftFileLine, logName(shownNameOf(*collected->fileSpecAt(i))).c_str());
}

std::string batchStoppedLogLine(const char* signal) {
    return resourceLineText(kStoppedBySignalLine, signal);
}

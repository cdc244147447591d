#include "app/jobs/JobLog.h"

#include <string>

#include "app/conversion/ConversionLauncher.h"
#include "app/conversion/LogFile.h"
#include "engine/task/BatchStopLog.h"
#include "engine/task/PassedOverFiles.h"
#include "engine/task/ReportLog.h"
#include "foundation/memory/Memory.h"
#include "resources/UIStringIds.h"

namespace {
// The text without the worker's own start: the time, whose own line break ends the first line, and
// " - conversion Started..." on the second.
std::string withoutStartLine(const std::string& text) {
    const std::size_t timeEnd = text.find('\n');
    const std::size_t end = timeEnd == std::string::npos ? timeEnd : text.find('\n', timeEnd + 1);
    return end == std::string::npos ? std::string() : text.substr(end + 1);
}

}  // namespace

JobLog::~JobLog() {
    disposeObject(log);
}

void JobLog::open(ConversionLauncher& launcher) {
    log = launcher.openLogFile();
    keepsLog = log != nullptr;
    if (log != nullptr) logBatchStart(*log);
}

void JobLog::addFileLines(const std::string& workerLog, bool stopping) {
    if (log == nullptr) return;
    std::string lines = withoutStartLine(workerLog);
    if (stopping) {
        // The stop's lines come once, at the run's end, for all the files it left.
        for (const char* signal : {"SIGINT", "SIGTERM", "SIGHUP"}) {
            const std::string stopLine = batchStoppedLogLine(signal);
            if (const std::size_t at = lines.find(stopLine); at != std::string::npos) lines.erase(at);
        }
    }
    fileLines += lines;
}

void JobLog::finish(int passedOver, const char* signal, const std::vector<std::u16string>& leftNames) {
    if (log == nullptr) return;
    logPassedOverFiles(*log, passedOver);
    writeBytes(fileLines);
    if (signal == nullptr) return;
    writeBytes(batchStoppedLogLine(signal));
    for (const std::u16string& name : leftNames)
        writeBytes(resourceLineText(uistring::kFileLeftByStopLogLine, logName(name).c_str()));
}

void JobLog::writeBytes(const std::string& bytes) {
    if (bytes.empty()) return;
    static_cast<void>(log->write(bytes.data(), static_cast<std::int32_t>(bytes.size()), kFromEnd, 0));
}

#include "app/jobs/JobWorker.h"

#include <cstdlib>

#include "app/conversion/ConversionLauncher.h"
#include "app/jobs/JobOutcome.h"
#include "platform/files/FileName.h"
#include "platform/process/WorkerFolder.h"
#include "platform/process/WorkerProcess.h"

bool JobWorker::thisStartIsOne() {
    const char* worker = std::getenv(kJobWorkerVariable);
    return worker != nullptr && *worker != '\0';
}

void JobWorker::adapt(LauncherServices& services) {
    if (!thisStartIsOne()) return;
    services.outcomeTaken = [this](const BatchOutcome& outcome) { account = outcomeText(outcome); };
    services.logFolder = &logFolder;
}

void JobWorker::convertHandedOutFiles(const std::function<int(const HandedFile&)>& convertOne,
                                      const std::function<bool()>& ended) {
    std::string folder;
    HandedFile file;
    while (!ended() && platform::readHandedOutField(folder) && platform::readHandedOutField(file.argument) &&
           platform::readHandedOutField(file.destination) && platform::readHandedOutField(file.shown)) {
        if (!platform::pointStandardStreamsAt(folder + kJobOutputName, folder + kJobErrorsName)) return;
        const std::u16string logPath = platform::fileNameFromBytes(folder + kJobLogFolderName);
        assignWString(logFolder, logPath.c_str());
        account = outcomeText(BatchOutcome{});
        const int status = convertOne(file);
        // Stopped, the file in hand has no account; the line that says so follows the batch.
        if (ended()) return;
        platform::pointStandardStreamsAt("/dev/null", "/dev/null");
        static_cast<void>(platform::writeWorkerFile(folder + kJobOutcomeName, jobAccountText(status, account)));
        platform::tellParentFileDone();
    }
}

#include "app/jobs/UntakenEntries.h"

#include "app/FailureReport.h"
#include "app/windows/StandardErrorText.h"

BatchOutcome tellUntakenEntries(const std::vector<SetAsideEntry>& entries) {
    BatchOutcome account;
    for (const SetAsideEntry& entry : entries) {
        if (!entry.untaken()) continue;
        const std::u16string detail = failureDetailText(*entry.failure);
        writeToStandardError(entry.told.c_str(), detail.c_str());
        FailedFile failed = failedFileOf(&*entry.failure, entry.told);
        account.failures.push_back(failed);
        account.untoldFailures.push_back(std::move(failed));
        account.failuresToldEach = true;
    }
    return account;
}

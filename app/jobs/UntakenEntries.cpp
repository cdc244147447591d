#include "app/jobs/UntakenEntries.h"

#include "app/FailureReport.h"
#include "app/windows/StandardErrorText.h"

BatchOutcome tellUntakenEntries(const std::vector<SetAsideEntry>& entries) {
    BatchOutcome account;
    for (const SetAsideEntry& entry : entries) {
        if (!entry.untaken()) continue;
        const std::u16string detail = failureDetailText(*entry.failure);
        writeToStandardError(entry.reason.c_str(), detail.c_str());
        account.failures.push_back(entry.reason);
        account.untoldFailures.push_back(entry.reason);
        account.untoldFailureDetails.push_back(detail);
        account.failuresToldEach = true;
    }
    return account;
}

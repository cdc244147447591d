#include "engine/task/MemoryBudgetFailure.h"

#include "engine/translators/TranslatorRequest.h"
#include "foundation/memory/MemoryBudget.h"
#include "foundation/text/TextFormat.h"
#include "resources/UIStringIds.h"

namespace {
// Whether a failure raised after the conversion passed the budget is told as it was raised: a Stop or a
// cancel is the person's, and damage, a size refused or a password found in the file is the file's own,
// whatever memory it had.
bool toldAsRaised(const CFail& raised) {
    if (raised.error == result::kStopQuietly || raised.error == result::kErrCancelled) return true;
    return isDamageKind(raised.kind) || raised.kind == FailureKind::tooLarge || raised.kind == FailureKind::protectedFile;
}
}  // namespace

std::u16string memoryBudgetReason() {
    return formatUniResourceToString(uistring::kMemoryBudgetReason, memoryBudgetText().c_str());
}

CFail memoryBudgetFailure(const CFail& raised) {
    if (toldAsRaised(raised)) return raised;
    return failureOfKind(result::kOutOfMemory, FailureKind::outOfMemory, raised.line, raised.fileName,
                         memoryBudgetReason());
}

void raiseIfMemoryBudgetPassed(std::int32_t line, const char* unit) {
    if (conversionPassedBudget()) throwFailOfKind(result::kOutOfMemory, FailureKind::outOfMemory, line, unit, memoryBudgetReason());
}

#include "engine/task/MemoryBudgetFailure.h"

#include <memory>

#include "foundation/memory/MemoryBudget.h"
#include "foundation/text/TextFormat.h"

namespace {
constexpr std::uint16_t kMemoryBudgetReason = 30950;  // "it would need more than %s of memory"
}  // namespace

std::u16string memoryBudgetReason() {
    return formatUniResourceToString(kMemoryBudgetReason, memoryBudgetText().c_str());
}

CFail memoryBudgetFailure(const CFail& raised) {
    CFail failure(result::kOutOfMemory, raised.line, raised.fileName);
    failure.reason = std::make_shared<const std::u16string>(memoryBudgetReason());
    return failure;
}

void raiseIfMemoryBudgetPassed(std::int32_t line, const char* unit) {
    if (conversionPassedBudget()) throwFailWithReason(result::kOutOfMemory, line, unit, memoryBudgetReason());
}

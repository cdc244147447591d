#include "app/MemoryBudgetVariable.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/memory/MemoryBudget.h"
#include "foundation/text/TextFormat.h"
#include "foundation/encoding/Utf8Codec.h"
#include "resources/UIStringIds.h"

void applyMemoryBudgetVariable() {
    const char* value = std::getenv("VOSTRANDIMEKO_MEMORY_BUDGET");
    const MemoryBudgetSetting setting = memoryBudgetFromText(value);
    setMemoryBudget(setting.bytes);
    if (setting.valid()) return;
    const std::uint16_t message = setting.problem == MemoryBudgetProblem::tooLarge ? uistring::kMemoryBudgetTooLarge
                                                                                   : uistring::kMemoryBudgetNotANumber;
    const std::u16string told = formatUniResourceToString(message, value, memoryBudgetText().c_str());
    std::fprintf(stderr, "vostrandimeko: %s\n", utf16ToUtf8String(told).c_str());
    std::fflush(stderr);
}

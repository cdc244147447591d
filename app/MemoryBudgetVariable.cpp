#include "app/MemoryBudgetVariable.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/memory/MemoryBudget.h"
#include "foundation/text/TextFormat.h"
#include "foundation/encoding/Utf8Codec.h"

namespace {
constexpr std::uint16_t kBudgetNotANumber = 30951;  // "VOSTRANDIMEKO_MEMORY_BUDGET is \"%s\", which is not ..."
constexpr std::uint16_t kBudgetTooLarge = 30952;    // "... which is more MiB than the program can count: ..."
}  // namespace

void applyMemoryBudgetVariable() {
    const char* value = std::getenv("VOSTRANDIMEKO_MEMORY_BUDGET");
    const MemoryBudgetSetting setting = memoryBudgetFromText(value);
    setMemoryBudget(setting.bytes);
    if (setting.valid()) return;
    const std::uint16_t message =
        setting.problem == MemoryBudgetProblem::tooLarge ? kBudgetTooLarge : kBudgetNotANumber;
    const std::u16string told = formatUniResourceToString(message, value, memoryBudgetText().c_str());
    std::fprintf(stderr, "vostrandimeko: %s\n", utf16ToUtf8String(told).c_str());
    std::fflush(stderr);
}

#include "foundation/memory/MemoryBudget.h"

#include <atomic>
#include <cctype>
#include <limits>

namespace {

constexpr int kMebibyteShift = 20;
constexpr std::uint64_t kMebibytesInGigabyte = 1024;
// Room enough that the bytes fit in the signed counters with any conversion's allocations on top.
constexpr std::uint64_t kMostMebibytes = std::uint64_t{1} << 40;

std::atomic<std::uint64_t> budgetBytes{kDefaultMemoryBudgetBytes};
std::atomic<std::int64_t> countedBytes{0};
// What was held when the conversion in hand started.
std::atomic<std::int64_t> conversionBaseline{0};
std::atomic<bool> budgetPassed{false};

// The digits of a positive whole number, blanks around them allowed; 0 when there are none, when anything
// else stands there, or when the number is out of range.
std::uint64_t wholeMebibytes(const char* text) {
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    std::uint64_t number = 0;
    const char* digits = text;
    while (std::isdigit(static_cast<unsigned char>(*text))) {
        number = number * 10 + static_cast<std::uint64_t>(*text - '0');
        if (number > kMostMebibytes) return 0;
        ++text;
    }
    if (text == digits) return 0;
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    return *text == '\0' ? number : 0;
}

}  // namespace

MemoryBudgetSetting memoryBudgetFromText(const char* value) {
    if (value == nullptr || *value == '\0') return {};
    const std::uint64_t mebibytes = wholeMebibytes(value);
    if (mebibytes == 0) return {kDefaultMemoryBudgetBytes, false};
    return {mebibytes << kMebibyteShift, true};
}

void setMemoryBudget(std::uint64_t bytes) {
    budgetBytes.store(bytes, std::memory_order_relaxed);
}

std::uint64_t memoryBudget() {
    return budgetBytes.load(std::memory_order_relaxed);
}

std::string memoryBudgetText() {
    const std::uint64_t mebibytes = memoryBudget() >> kMebibyteShift;
    if (mebibytes % kMebibytesInGigabyte == 0) return std::to_string(mebibytes / kMebibytesInGigabyte) + " GB";
    return std::to_string(mebibytes) + " MiB";
}

bool chargeMemory(std::size_t bytes) {
    if (bytes > static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max() / 2)) {
        budgetPassed.store(true, std::memory_order_relaxed);
        return false;
    }
    const auto amount = static_cast<std::int64_t>(bytes);
    const std::int64_t held = countedBytes.fetch_add(amount, std::memory_order_relaxed) + amount;
    const std::int64_t conversionHolds = held - conversionBaseline.load(std::memory_order_relaxed);
    if (conversionHolds > static_cast<std::int64_t>(memoryBudget())) {
        countedBytes.fetch_sub(amount, std::memory_order_relaxed);
        budgetPassed.store(true, std::memory_order_relaxed);
        return false;
    }
    return true;
}

void chargeHeldMemory(std::size_t bytes) {
    countedBytes.fetch_add(static_cast<std::int64_t>(bytes), std::memory_order_relaxed);
}

bool conversionCouldHold(std::size_t bytes) {
    if (!chargeMemory(bytes)) return false;
    releaseMemory(bytes);
    return true;
}

void releaseMemory(std::size_t bytes) {
    countedBytes.fetch_sub(static_cast<std::int64_t>(bytes), std::memory_order_relaxed);
}

void startConversionBudget() {
    conversionBaseline.store(countedBytes.load(std::memory_order_relaxed), std::memory_order_relaxed);
    budgetPassed.store(false, std::memory_order_relaxed);
}

bool conversionPassedBudget() {
    return budgetPassed.load(std::memory_order_relaxed);
}

std::int64_t countedMemoryBytes() {
    return countedBytes.load(std::memory_order_relaxed);
}

std::int64_t conversionMemoryBytes() {
    return countedMemoryBytes() - conversionBaseline.load(std::memory_order_relaxed);
}

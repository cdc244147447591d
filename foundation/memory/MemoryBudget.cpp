#include "foundation/memory/MemoryBudget.h"

#include <atomic>
#include <cctype>
#include <memory>

#include "foundation/memory/ConversionMemoryBudget.h"
#include "foundation/memory/ProgramMemoryCount.h"
#include "foundation/memory/ThreadMemoryBudget.h"
#include "platform/process/ProcessMemory.h"

namespace {

constexpr int kMebibyteShift = 20;
constexpr std::uint64_t kMebibytesInGigabyte = 1024;
// Room enough that the bytes fit in the signed counters with any conversion's allocations on top.
constexpr std::uint64_t kMostMebibytes = std::uint64_t{1} << 40;

// The budget each conversion starts with.
std::atomic<std::uint64_t> memoryBudgetForConversions{kDefaultMemoryBudgetBytes};

// The number of MiB a value's text names: its digits, blanks around them allowed.
struct BudgetMebibytesRead {
    bool whole = false;      // digits and nothing else stand there
    bool tooLarge = false;   // past kMostMebibytes, however many digits follow
    std::uint64_t number = 0;
};

BudgetMebibytesRead readBudgetMebibytes(const char* text) {
    BudgetMebibytesRead read;
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    const char* digits = text;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
        if (read.tooLarge) continue;  // the rest is read only to tell a number from other text
        read.number = read.number * 10 + static_cast<std::uint64_t>(*text - '0');
        read.tooLarge = read.number > kMostMebibytes;
    }
    const bool anyDigits = text != digits;
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    read.whole = anyDigits && *text == '\0';
    return read;
}

}  // namespace

MemoryBudgetSetting memoryBudgetFromText(const char* value) {
    if (value == nullptr || *value == '\0') return {};
    const BudgetMebibytesRead read = readBudgetMebibytes(value);
    if (!read.whole || read.number == 0) return {kDefaultMemoryBudgetBytes, MemoryBudgetProblem::notAWholeNumber};
    if (read.tooLarge) return {kDefaultMemoryBudgetBytes, MemoryBudgetProblem::tooLarge};
    return {read.number << kMebibyteShift, MemoryBudgetProblem::none};
}

void setMemoryBudget(std::uint64_t bytes) {
    memoryBudgetForConversions.store(bytes, std::memory_order_relaxed);
}

std::uint64_t memoryBudget() {
    return memoryBudgetForConversions.load(std::memory_order_relaxed);
}

std::string memoryBudgetText() {
    const std::uint64_t mebibytes = memoryBudget() >> kMebibyteShift;
    if (mebibytes % kMebibytesInGigabyte == 0) return std::to_string(mebibytes / kMebibytesInGigabyte) + " GB";
    return std::to_string(mebibytes) + " MiB";
}

bool chargeMemory(std::size_t bytes) {
    return memoryBudgetOfThisThread().charge(bytes);
}

void chargeHeldMemory(std::size_t bytes) {
    memoryBudgetOfThisThread().chargeHeld(bytes);
}

bool conversionCouldHold(std::size_t bytes) {
    return memoryBudgetOfThisThread().couldHold(bytes);
}

bool conversionHasRoomFor(std::size_t bytes) {
    return memoryBudgetOfThisThread().hasRoomFor(bytes);
}

void releaseMemory(std::size_t bytes) {
    memoryBudgetOfThisThread().release(bytes);
}

void startConversionBudget() {
    putMemoryBudgetOnThisThread(newConversionMemoryBudget(memoryBudget(), platform::heldMemoryBytes(), platform::heldMemoryBytes));
}

bool residentMemoryWithinBudget() {
    ConversionMemoryBudget& budget = memoryBudgetOfThisThread();
    // The program's own has no limit: no need to read what the process holds.
    return !budget.limited() || budget.residentWithin(platform::heldMemoryBytes());
}

bool conversionPassedBudget() {
    return memoryBudgetOfThisThread().passed();
}

std::int64_t countedMemoryBytes() {
    return programCountedBytes(programsOwnMemoryBudget());
}

std::int64_t conversionMemoryBytes() {
    return memoryBudgetOfThisThread().countedBytes();
}

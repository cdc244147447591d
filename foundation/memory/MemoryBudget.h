#pragma once
// The memory budget of a conversion: the most that one file's conversion may hold at once, counted by
// the memory layer (Memory.h, and through it the arrays that hold a document's data) and by the XML
// library's allocator (package/xml/CountedXmlMemory.h). A document that would need more is refused at the
// allocation that would pass the budget, with the budget as its reason, instead of growing until the
// system runs out of memory minutes later. Counting is thread-safe: parts may be read on several threads.
#include <cstddef>
#include <cstdint>
#include <string>

// 2 GB, unless VOSTRANDIMEKO_MEMORY_BUDGET names another number of MiB.
constexpr std::uint64_t kDefaultMemoryBudgetBytes = std::uint64_t{2048} << 20;

// A value of the environment variable read: the budget it gives, or the default and false for a value that
// is no positive whole number of MiB. Unset and empty are the default, and valid.
struct MemoryBudgetSetting {
    std::uint64_t bytes = kDefaultMemoryBudgetBytes;
    bool valid = true;
};
MemoryBudgetSetting memoryBudgetFromText(const char* value);

void setMemoryBudget(std::uint64_t bytes);
std::uint64_t memoryBudget();
// The budget as the reason tells it: "2 GB" for whole gigabytes, else "200 MiB".
std::string memoryBudgetText();

// Counts bytes about to be taken: false, with nothing counted, when the conversion would then hold more
// than the budget (and the conversion is marked as having passed it).
bool chargeMemory(std::size_t bytes);
// Counts bytes already taken, whatever the budget: the budget is then passed only by what they overshoot.
void chargeHeldMemory(std::size_t bytes);
// Whether the conversion could take bytes more now, for work that will need at least that much: false
// marks the conversion as having passed the budget, so it is refused before the work rather than during it.
bool conversionCouldHold(std::size_t bytes);
// Uncounts bytes given back.
void releaseMemory(std::size_t bytes);

// A new conversion starts: what is held now (the program's own, or what an earlier file left) is not
// its, and it has not passed the budget.
void startConversionBudget();
// Whether an allocation of the conversion was refused for the budget.
bool conversionPassedBudget();
// The bytes counted as held now by the whole program, and by the conversion in hand.
std::int64_t countedMemoryBytes();
std::int64_t conversionMemoryBytes();

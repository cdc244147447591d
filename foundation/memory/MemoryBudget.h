#pragma once
// The memory budget of a conversion: the most that one file's conversion may hold at once, counted by
// the memory layer (Memory.h, and through it the arrays that hold a document's data) and by the XML
// library's allocator (package/xml/CountedXmlMemory.h). A document that would need more is refused at the
// allocation that would pass the budget, with the budget as its reason, instead of growing until the
// system runs out of memory minutes later. Counting is thread-safe: parts may be read on several threads.
//
// Each conversion has a budget of its own (ConversionMemoryBudget.h), put on its thread while it runs
// (ConversionBudgetScope.h) and adopted by the threads that work for it (ThreadMemoryBudget.h): the
// functions below count against the budget of the thread that calls them, or against the program's own,
// which has no limit, on a thread that works for no conversion. What the counting misses is caught by a
// second guard on the process's resident memory, checked at every Stop poll (residentMemoryWithinBudget
// below) and by a watchdog thread while the conversion runs (ResidentMemoryWatchdog.h).
#include <cstddef>
#include <cstdint>
#include <string>

// 2 GB, unless VOSTRANDIMEKO_MEMORY_BUDGET names another number of MiB.
constexpr std::uint64_t kDefaultMemoryBudgetBytes = std::uint64_t{2048} << 20;

// Why a value of the environment variable gives no budget.
enum class MemoryBudgetProblem : std::uint8_t {
    none,
    notAWholeNumber,  // anything but a whole number of MiB above 0 (blanks around it allowed)
    tooLarge,         // a whole number of MiB past what the memory counters can hold
};

// A value of the environment variable read: the budget it gives, or the default and the problem for a
// value that gives none. Unset and empty are the default, and valid.
struct MemoryBudgetSetting {
    std::uint64_t bytes = kDefaultMemoryBudgetBytes;
    MemoryBudgetProblem problem = MemoryBudgetProblem::none;

    bool valid() const { return problem == MemoryBudgetProblem::none; }
};
MemoryBudgetSetting memoryBudgetFromText(const char* value);

// The budget each conversion started from now on has.
void setMemoryBudget(std::uint64_t bytes);
std::uint64_t memoryBudget();
// The budget as the reason tells it: "2 GB" for whole gigabytes, else "200 MiB".
std::string memoryBudgetText();

// Counts bytes about to be taken: false, with nothing counted, when the conversion would then hold more
// than the budget (and the conversion is marked as having passed it), or when it has passed it already
// (for any bytes but none).
bool chargeMemory(std::size_t bytes);
// Counts bytes already taken, whatever the budget: the budget is then passed only by what they overshoot.
void chargeHeldMemory(std::size_t bytes);
// Whether the conversion could take bytes more now, for work that will need at least that much: false
// marks the conversion as having passed the budget, so it is refused before the work rather than during it.
bool conversionCouldHold(std::size_t bytes);
// Whether the conversion has room for bytes more now, asked without consequence: false marks nothing, for
// a bound that may be far above what the work needs.
bool conversionHasRoomFor(std::size_t bytes);
// Uncounts bytes given back.
void releaseMemory(std::size_t bytes);

// Puts a new conversion's budget on this thread, until the next is put there: what is held now (the
// program's own, or what an earlier file left) is not its, and it has not passed the budget. The
// process's resident size now is noted for residentMemoryWithinBudget, as the allowance for the program
// itself. No watchdog watches it: a conversion of the program uses ConversionBudgetScope.h, which also
// ends the budget with the conversion.
void startConversionBudget();
// The second guard, on the memory the process really holds: the counted layers miss what libraries take
// for themselves and what the heap keeps around blocks, which lets a conversion pass its budget by up to a
// third unseen. True while the resident size is at most the one noted at the conversion's start plus
// the budget (always on a thread that works for no conversion); false marks the conversion as having
// passed the budget. It reads /proc once, so it is for a poll every few milliseconds (StopPoll.h), not
// for every allocation. Under AddressSanitizer the bytes its allocator holds stand in for the resident
// size (platform::heldMemoryBytes).
bool residentMemoryWithinBudget();
// Whether the conversion of this thread passed the budget: an allocation refused for it, or a resident
// guard tripped.
bool conversionPassedBudget();
// The bytes counted as held now by the whole program (gathered from every budget when asked:
// ProgramMemoryCount.h), and by the conversion of this thread (by the program's own outside any conversion).
std::int64_t countedMemoryBytes();
std::int64_t conversionMemoryBytes();

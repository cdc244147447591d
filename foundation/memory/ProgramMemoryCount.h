#pragma once
// What the whole program holds by the counts of its memory layers: the program's own budget's count, the
// count of every conversion's budget alive, and what ended conversions left counted (blocks they took
// that outlived them, which whoever frees them uncounts from another budget).
//
// An allocation counts against one budget only, the one its thread works for: a second, program-wide
// counter kept on every allocation cost as much again, and the program's total is asked for seldom. It is
// gathered when asked instead, from the budgets made here.
#include <cstdint>
#include <memory>

#include "foundation/memory/ConversionMemoryBudget.h"

// A conversion's budget (ConversionMemoryBudget's constructor), counted in the program's total while it
// lives and, for what it leaves counted, after it ends.
std::shared_ptr<ConversionMemoryBudget> newConversionMemoryBudget(std::uint64_t budgetBytes, std::uint64_t heldAtStart,
                                                                  ConversionMemoryBudget::HeldMemoryReader readHeld = {});

// The program's total: the program's own count (programsOwn), each live budget made above and what the
// ended ones left. Exact when no other thread allocates meanwhile.
std::int64_t programCountedBytes(const ConversionMemoryBudget& programsOwn);

#pragma once
// One conversion's memory budget while it runs: a budget of its own (ConversionMemoryBudget.h), of the
// bytes set for conversions (setMemoryBudget, MemoryBudget.h), measured from what the process holds when
// it starts; put on the conversion's thread, and watched by a ResidentMemoryWatchdog until it ends (one of
// its own, or the batch's, which watches each file's in turn). What the conversion left held and frees
// later (ReleaseAfterStop.h) is still counted against this budget, never against the next conversion's.
#include <memory>
#include <optional>

#include "foundation/memory/ConversionMemoryBudget.h"
#include "foundation/memory/ResidentMemoryWatchdog.h"
#include "foundation/memory/ThreadMemoryBudget.h"

class ConversionBudgetScope {
public:
    // Watched by a watchdog of its own. readHeld tells what the process holds (platform::heldMemoryBytes
    // unless a test stands in for it): once at the start, then for the watchdog.
    explicit ConversionBudgetScope(ResidentMemoryWatchdog::HeldMemoryReader readHeld = {});
    // Watched by watchdog, which goes on to the next conversion's budget after this one; what the process
    // holds at the start is read as watchdog reads it.
    explicit ConversionBudgetScope(ResidentMemoryWatchdog& watchdog);
    ~ConversionBudgetScope() { end(); }
    ConversionBudgetScope(const ConversionBudgetScope&) = delete;
    ConversionBudgetScope& operator=(const ConversionBudgetScope&) = delete;

    // Whether the conversion passed its budget: an allocation refused for it, or the process's memory
    // found past it.
    bool passed() const { return budget->passed(); }
    // Ends the conversion's budget before the scope does: the watchdog stops watching it and the thread
    // counts against what it counted against before, so that telling how the conversion ended is never
    // refused memory for a budget it passed. Ending again does nothing.
    void end();

private:
    std::shared_ptr<ConversionMemoryBudget> budget;
    std::optional<AdoptedMemoryBudget> adopted;
    std::optional<ResidentMemoryWatchdog> ownWatchdog;
    ResidentMemoryWatchdog* sharedWatchdog = nullptr;
};

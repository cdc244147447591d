#include "platform/process/HeapReturnBetweenFiles.h"

#include <malloc.h>

#include <algorithm>
#include <utility>

#include "platform/process/ProcessMemory.h"

namespace platform {
namespace {
constexpr std::uint64_t kMostHeldAbove = std::uint64_t{64} << 20;
constexpr std::uint64_t kBudgetShareHeldAbove = 16;
}  // namespace

void giveBackFreedHeap() {
    malloc_trim(0);
}

HeapReturnBetweenFiles::HeapReturnBetweenFiles(std::uint64_t budgetBytes, std::function<std::uint64_t()> readHeld,
                                               std::function<void()> giveBack)
    : readHeld(readHeld ? std::move(readHeld) : heldMemoryBytes),
      giveBack(giveBack ? std::move(giveBack) : giveBackFreedHeap),
      slack(std::min(kMostHeldAbove, budgetBytes / kBudgetShareHeldAbove)),
      noted(this->readHeld()) {}

bool HeapReturnBetweenFiles::fileEnded() {
    const std::uint64_t held = readHeld();
    if (held <= noted || held - noted <= slack) return false;
    giveBack();
    // What is still held after giving back is the program's (what lives on, libraries' pages): the next
    // file is measured from there, and giving back again for it alone would free nothing.
    noted = readHeld();
    return true;
}

}  // namespace platform

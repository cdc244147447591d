#pragma once
// The XML library's allocations count against the memory budget (foundation/memory/MemoryBudget.h): a
// document's parsed tree is most of what a conversion holds. Installed once, first thing in the program,
// before the library is used at all: a block the library took before would be freed by the wrong function.
// An allocation the budget refuses is one the library sees fail; it ends the read with a lack of memory.

// Installs the counted allocator; later calls do nothing. False when the library refused it.
bool installCountedXmlMemory();

#pragma once
// The memory budget of each conversion is 2 GB unless VOSTRANDIMEKO_MEMORY_BUDGET gives another number
// of MiB (the preferences do not hold it). A value that is no positive whole number, or a number too large
// to count, is told once, on standard error, with why, and the default is kept.

// Reads the variable and sets the budget.
void applyMemoryBudgetVariable();

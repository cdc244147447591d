#pragma once
// The entries a run's folder walks could not take (a name longer than the program holds, a folder met
// again inside itself: engine/task/SetAsideEntry.h). A batch of one job tells each as it collects its
// files; a run that walks its items itself first (several jobs, a script's run that decides each
// file's fate) tells them here, the same way, before any file converts: each its line and the failure's
// detail on standard error, quiet or not, and each a failed file of the run's account.
#include <vector>

#include "app/conversion/ConversionLauncher.h"
#include "engine/task/SetAsideEntry.h"

// Tells the entries not taken (those passed over are no failures, and are left alone); answers the
// account they add to the run's, with a failed file for each.
BatchOutcome tellUntakenEntries(const std::vector<SetAsideEntry>& entries);

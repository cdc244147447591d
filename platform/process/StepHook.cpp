/*
 * Keeps one process-wide hook in an atomic pointer, which reachStep loads once and calls unless it
 * is null.
 */
#include "platform/process/StepHook.h"

#include <atomic>

namespace platform {

namespace {

std::atomic<StepHook> installedStepHook{nullptr};

}  // namespace

void installStepHook(StepHook hook) {
    installedStepHook.store(hook);
}

void reachStep(const char* step) {
    if (const StepHook hook = installedStepHook.load()) hook(step);
}

}  // namespace platform

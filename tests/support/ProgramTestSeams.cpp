// Linked into the test build of the program (vostrandimeko-test) only: where VOSTRANDIMEKO_BLOCK_STEP
// names a step of the conversion, that step blocks for ten minutes without a poll, as a library call that
// never returns would. The tests of the last resort, which ends a program told to stop that does not,
// start this build; the shipped program reads no such variable.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/process/StepHook.h"

namespace {

void blockTheStepTestsName(const char* step) {
    static const char* const named = std::getenv("VOSTRANDIMEKO_BLOCK_STEP");
    if (named == nullptr || std::strcmp(named, step) != 0) return;
    std::this_thread::sleep_for(std::chrono::minutes(10));
}

// Installed before main runs, so every step of every conversion meets it.
[[maybe_unused]] const bool hookInstalled = (platform::installStepHook(&blockTheStepTestsName), true);

}  // namespace

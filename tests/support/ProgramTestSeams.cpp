// Linked into the test build of the program (vostrandimeko-test) only: where VOSTRANDIMEKO_BLOCK_STEP
// names a step of the conversion, that step blocks for ten minutes without a poll, as a library call that
// never returns would; where VOSTRANDIMEKO_KILL_AT_STEP names one, the process is killed there (SIGKILL),
// as the system ends a program at any moment. The tests of the last resort, which ends a program told to
// stop that does not, and of a run of several jobs whose worker dies at each step start this build; the
// shipped program reads no such variable.
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/process/StepHook.h"

namespace {

bool names(const char* variable, const char* step) {
    const char* named = std::getenv(variable);
    return named != nullptr && std::strcmp(named, step) == 0;
}

void holdUpTheStepTestsName(const char* step) {
    if (names("VOSTRANDIMEKO_KILL_AT_STEP", step)) ::raise(SIGKILL);
    if (names("VOSTRANDIMEKO_BLOCK_STEP", step)) std::this_thread::sleep_for(std::chrono::minutes(10));
}

// Installed before main runs, so every step of every conversion meets it.
[[maybe_unused]] const bool hookInstalled = (platform::installStepHook(&holdUpTheStepTestsName), true);

}  // namespace

// Linked into the test build of the program (vostrandimeko-test) only: where VOSTRANDIMEKO_BLOCK_STEP
// names a step of the conversion, that step blocks for ten minutes without a poll, as a library call that
// never returns would; where VOSTRANDIMEKO_KILL_AT_STEP names one, the process is killed there (SIGKILL),
// as the system ends a program at any moment; where VOSTRANDIMEKO_COMMAND_AT_STEP names one, the shell
// command VOSTRANDIMEKO_STEP_COMMAND runs there, each time, before the step goes on (a folder swapped for a
// link at the moment that matters, with no timing to guess). The tests of the last resort, which ends a
// program told to stop that does not, of a run of several jobs whose worker dies at each step, and of a
// walk whose folders change under it start this build; the shipped program reads no such variable.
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
    if (names("VOSTRANDIMEKO_COMMAND_AT_STEP", step)) {
        if (const char* command = std::getenv("VOSTRANDIMEKO_STEP_COMMAND")) static_cast<void>(std::system(command));
    }
    if (names("VOSTRANDIMEKO_KILL_AT_STEP", step)) ::raise(SIGKILL);
    if (names("VOSTRANDIMEKO_BLOCK_STEP", step)) std::this_thread::sleep_for(std::chrono::minutes(10));
}

// Installed before main runs, so every step of every conversion meets it.
[[maybe_unused]] const bool hookInstalled = (platform::installStepHook(&holdUpTheStepTestsName), true);

}  // namespace

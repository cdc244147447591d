#pragma once
// Named steps of a conversion ("writing") that a test build of the program can hold up, to show what
// happens when a step never returns (a library call that hangs): the last resort that ends a stopped
// program. The shipped program installs no hook, and reaching a step costs one look at a pointer.

namespace platform {

using StepHook = void (*)(const char* step);

// Called once, before the program starts its work; nullptr takes the hook away.
void installStepHook(StepHook hook);

// The conversion has reached the step: the installed hook, if any, is called with its name.
void reachStep(const char* step);

}  // namespace platform

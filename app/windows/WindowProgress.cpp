#include "app/windows/WindowProgress.h"

#include <new>

#include "foundation/FailureCode.h"
#include "platform/process/Interrupt.h"

WindowProgress* WindowProgress::open() {
    WindowProgress* progress = nullptr;
    failureCode([&] { progress = new (std::nothrow) WindowProgress(); });
    return progress;
}

const char* WindowProgress::stopCause() const {
    if (const char* signal = platform::interruptSignalName()) return signal;
    return platform::terminationSignalName();
}

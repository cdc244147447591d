#include "model/story/ProgressReporter.h"

#include "foundation/CFail.h"
#include "foundation/Clock.h"

bool ProgressReporter::due() {
    const double now = tickCount();
    // The clock wraps like a 32-bit counter: a time before the last status is a new round, not the past.
    if (shown && now - kIntervalMilliseconds <= lastShown && now >= lastShown) return false;
    lastShown = now;
    shown = true;
    return true;
}

void ProgressReporter::stopIfRequested(ProgressSink* sink, const char* unit) {
    if (sink != nullptr && sink->poll() != 0) throwFail(result::kStopQuietly, __LINE__, unit);
}

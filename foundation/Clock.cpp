#include "foundation/Clock.h"

#include <cstdint>
#include <mutex>

#include "platform/process/Clock.h"

namespace {

// A wrapping 32-bit millisecond reading carried on in 64 bits: each step from the previous reading is taken
// in unsigned 32-bit arithmetic, so a wrap between two readings is a step forward like any other, and a
// difference of two readings in doubles is the time between them.
class ContinuedCount {
public:
    double next(std::uint32_t reading) {
        const std::lock_guard lock(guard);
        if (!started) {
            total = reading;
            started = true;
        } else {
            total += static_cast<std::uint32_t>(reading - last);
        }
        last = reading;
        return static_cast<double>(total);
    }

private:
    std::mutex guard;
    bool started = false;
    std::uint32_t last = 0;
    std::uint64_t total = 0;
};

ContinuedCount& workTicks() {
    static ContinuedCount count;
    return count;
}

}  // namespace

double tickCount() {
    return static_cast<double>(platform::millisecondClock());
}

double workTickCount() {
    return workTicks().next(static_cast<std::uint32_t>(platform::millisecondClock() - platform::personWaitMilliseconds()));
}

const std::tm* currentLocalTime() {
    static std::tm shared{};
    shared = platform::localTimeNow();
    return &shared;
}

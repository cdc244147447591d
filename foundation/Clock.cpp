#include "foundation/Clock.h"

#include "platform/process/Clock.h"

double tickCount() {
    return static_cast<double>(platform::millisecondClock());
}

double workTickCount() {
    return static_cast<double>(static_cast<std::uint32_t>(platform::millisecondClock() - platform::personWaitMilliseconds()));
}

const std::tm* currentLocalTime() {
    static std::tm shared{};
    shared = platform::localTimeNow();
    return &shared;
}

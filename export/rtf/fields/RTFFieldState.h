#pragma once
// The field state of one story, kept by its extruder between buffered runs and updated by the emitter's
// control codes and run groups.
#include <cstdint>

// The depths count one a field: a story of more field starts than ends (40,000 that a damaged document
// never ends) must not wrap them, which lost every separator after the 32,767th.
struct RTFFieldState {
    std::int32_t fieldDepth;      // fields whose start is written and whose end is not
    std::int32_t resultDepth;     // of those, the fields past their result separator
    std::int16_t runGroupClosed;  // a field literal took over the run's group: its "}" is not written
};

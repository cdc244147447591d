/*
 * A process-wide countdown, unsynchronised, that arming restarts and each armed query advances
 * until one write is told to fail.
 */
#include "model/storage/AttributeWriteFailure.h"

namespace {

bool armed = false;
std::int64_t remaining = 0;
std::int64_t counted = 0;

}  // namespace

void failNthAttributeWrite(std::int64_t n) {
    armed = n > 0;
    remaining = n;
    counted = 0;
}

void disarmAttributeWriteFailure() {
    // The count stays readable after disarming.
    armed = false;
}

bool attributeWriteShouldFail() {
    if (!armed) return false;
    ++counted;
    // Armed with 3, remaining goes 2, 1, 0: the third call fails.
    if (--remaining > 0) return false;
    armed = false;
    return true;
}

bool attributeWriteFailureArmed() {
    return armed;
}

std::int64_t attributeWritesCountedSinceArmed() {
    return counted;
}

/*
 * Turns what a progress window is told into UTF-8 text and counters that a test can read
 * afterwards. A chosen file line sets the stop flag, which the next poll hands back.
 */
#include "tests/support/RecordingProgress.h"

#include "foundation/encoding/Utf8Codec.h"
#include "foundation/language/UIStrings.h"

namespace testsupport {

namespace {
std::string formatted(std::uint16_t stringId, std::span<const UniFormatValue> values) {
    return utf16ToUtf8String(formatUniResourceCoreToString(stringId, values));
}
}  // namespace

void RecordingProgress::setStatus(std::uint16_t stringId, std::span<const UniFormatValue> values) {
    events.push_back("status " + formatted(stringId, values));
}

std::int16_t RecordingProgress::poll() {
    ++polls;
    return stopRequested;
}

void RecordingProgress::setCount(std::int32_t value) {
    count = value;
    counts.push_back(value);
}

void RecordingProgress::setFileLine(std::uint16_t stringId, std::span<const UniFormatValue> values) {
    const std::string line = formatted(stringId, values);
    events.push_back("file " + line);
    // Compared without the "file " prefix. The flag stays set until clearStop.
    if (!stopAtFileLine.empty() && line == stopAtFileLine) stopRequested = 1;
}

}  // namespace testsupport

#include "model/story/StoryUnitLimit.h"

#include <atomic>

#include "foundation/encoding/Utf8Codec.h"

namespace {

std::atomic<std::int32_t> testLimit{0};

// The count with its thousands apart, as the program's messages write counts: "2,147,483,647".
std::string groupedDigits(std::int32_t count) {
    const std::string digits = std::to_string(count);
    std::string grouped;
    for (std::size_t index = 0; index < digits.size(); ++index) {
        if (index > 0 && (digits.size() - index) % 3 == 0 && digits[index - 1] != '-') grouped += ',';
        grouped += digits[index];
    }
    return grouped;
}

}  // namespace

std::int32_t storyUnitLimit() {
    const std::int32_t limit = testLimit.load(std::memory_order_relaxed);
    return limit > 0 ? limit : kMostStoryUnits;
}

void setStoryUnitLimitForTesting(std::int32_t units) {
    testLimit.store(units > 0 ? units : 0, std::memory_order_relaxed);
}

std::u16string storyTooLongReason(const std::string& sheetName, std::int32_t limit) {
    const std::string most = groupedDigits(limit);
    if (!sheetName.empty()) {
        return utf8ToUtf16String("the sheet \"" + sheetName + "\" would hold more than " + most +
                                 " characters, the most one sheet can hold");
    }
    return utf8ToUtf16String("one part of its text (the body, a table, a note, a comment, a header, a footer or a "
                             "text box) would hold more than " + most + " characters, the most one part can hold");
}

#pragma once
// A sheet story's text as a test of its in-band records reads it: every run's units, each record followed
// by what it carries in brackets, so that a case shows where the records stand and what they stand for.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/records/character/XForm.h"
#include "tests/model/story/StoryTestSupport.h"

namespace storytest {

// carried(form, run, start, storyLength) answers what a run carries when it is a record ("3" for three
// tabs), no value for any other run.
template <typename Carried>
std::u16string storyWithRecords(const LoadedStory& stored, Carried carried) {
    const std::u16string text = stored.textString();
    const auto size = static_cast<std::int32_t>(text.size());
    std::u16string shown;
    // Each run reaches to the next one's start; the last entry marks the end of the text.
    for (std::int32_t index = 0; index < stored.formCount; ++index) {
        const XForm& form = stored.forms[index];
        const std::int32_t start = std::min(form.position, size);
        const std::int32_t end = index + 1 < stored.formCount ? std::min(stored.forms[index + 1].position, size) : size;
        if (end <= start) continue;
        const std::u16string_view run(text.data() + start, static_cast<std::size_t>(end - start));
        shown += run;
        if (const std::optional<std::string> what = carried(form, run, start, size)) {
            const std::string bracketed = "[" + *what + "]";
            shown.append(bracketed.begin(), bracketed.end());
        }
    }
    return shown;
}

}  // namespace storytest

#include "engine/export/stories/ReplayedShowing.h"

#include "model/story/CStory.h"
#include "model/story/StoryKinds.h"

namespace {

bool isRepeatedText(const XForm& run) {
    return (static_cast<std::uint32_t>(run.txtType) >> 16) == storycode::kRepeatedText;
}

}  // namespace

bool ReplayedShowing::take(CStory& story, const RepeatedRange& asked) {
    if (opened != &story) {
        std::int32_t type = 0;
        std::int32_t mark = 0;
        char name[kStoryNameBytes] = {};
        story.openText(text, &type, &mark, &name, nullptr, 0);
        forms.open(story, nullptr);
        opened = &story;
        taken = false;
    }
    if (taken && range == asked) return valid;
    range = asked;
    taken = true;
    held = false;
    heldRuns.clear();
    valid = readRuns();
    if (!valid) heldRuns.clear();
    return valid;
}

// Reads the range's runs once, holding them while they are few, and the range's units, which the window
// then keeps for the replays to come: a range of a record of its kind, or one the text or the runs do not
// reach, stands for nothing.
bool ReplayedShowing::readRuns() {
    if (range.start < 0 || range.length < 1 || range.length > text.length() - range.start) return false;
    if (static_cast<std::int32_t>(text.units(range.start, range.length).size()) != range.length) return false;
    const std::int32_t end = range.start + range.length;
    bool holding = true;
    for (std::int32_t position = range.start; position < end;) {
        const XForm* run = nullptr;
        std::int32_t entry = -1;
        const std::int32_t distance = forms.findAt(position, &run, &entry);
        if (run == nullptr || distance <= 0) return false;
        if (isRepeatedText(*run)) return false;
        holding = holding && heldRuns.size() < kMostHeldRuns;
        if (holding) {
            heldRuns.emplace_back();
            copyXForm(&heldRuns.back(), run);
            heldRuns.back().picData = nullptr;
            heldRuns.back().position = position;
        } else {
            heldRuns.clear();
        }
        position = distance >= end - position ? end : position + distance;
    }
    held = holding;
    return true;
}

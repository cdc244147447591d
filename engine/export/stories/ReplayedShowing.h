#pragma once
// The first showing that a record of a repeated text names (model/story/RepeatedText.h), read apart from
// the delivery's own place: a second window on the story's text and a second walk over its character
// runs, kept on the showing, so that a replay never moves the delivery's window or walk back, and a
// record after record of one text replays it without decoding the story again.
//
// The window is asked for the whole range at once, so it keeps the range while the same text is replayed
// (StoredTextWindow.h); the range's runs are read once and held while they are few (a rich-text string
// has a handful). A range of more runs is walked again for each replay. The story must outlive the
// showing, which frees what it holds when it goes.
#include <climits>
#include <cstdint>
#include <vector>

#include "model/records/character/XForm.h"
#include "model/storage/StoredTextWindow.h"
#include "model/story/RepeatedText.h"
#include "model/story/StoryRunWalk.h"

class CStory;

class ReplayedShowing {
public:
    // The most runs of a range held between two replays: some 6 KB each.
    static constexpr std::size_t kMostHeldRuns = 64;

    ReplayedShowing() = default;
    ReplayedShowing(const ReplayedShowing&) = delete;
    ReplayedShowing& operator=(const ReplayedShowing&) = delete;

    // Makes the range the one replayed, opening the story's text and runs the first time: false when the
    // range stands for nothing, since it holds a record of its kind (no replay leads to another) or its
    // runs or units are not all there. Raises what opening the story's text and walking its runs raise.
    bool take(CStory& story, const RepeatedRange& range);
    // The range's units, whole; valid until the next request of the window.
    std::u16string_view units(std::int32_t position, std::int32_t count) { return text.units(position, count); }
    StoredTextWindow& window() { return text; }
    // Calls visit(run, from, to) for each run of the range taken, in order: the run's record, and the
    // units [from, to) of the range it covers.
    template <typename Visit>
    void forEachRun(Visit visit);

private:
    bool readRuns();

    CStory* opened = nullptr;
    StoredTextWindow text;
    StoryRunWalk<XForm> forms;
    RepeatedRange range;
    bool taken = false;   // range is the one whose runs were read
    bool valid = false;   // and it stands for text
    bool held = false;    // and heldRuns holds its runs
    std::vector<XForm> heldRuns;  // each with its first unit of the range as its position
};

template <typename Visit>
void ReplayedShowing::forEachRun(Visit visit) {
    const std::int32_t end = range.start + range.length;
    if (held) {
        for (std::size_t index = 0; index < heldRuns.size(); ++index) {
            const std::int32_t to = index + 1 < heldRuns.size() ? heldRuns[index + 1].position : end;
            visit(heldRuns[index], heldRuns[index].position, to);
        }
        return;
    }
    for (std::int32_t position = range.start; position < end;) {
        const XForm* run = nullptr;
        std::int32_t entry = -1;
        const std::int32_t distance = forms.findAt(position, &run, &entry);
        if (run == nullptr || distance <= 0) return;
        const std::int32_t to = distance >= end - position ? end : position + distance;
        visit(*run, position, to);
        position = to;
    }
}

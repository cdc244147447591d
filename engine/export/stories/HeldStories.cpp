// Side stories an exporter writes where the main text refers to them, asked for one at a time.
//
// A note, a comment or a header delivered before the main text has to be held whole by an exporter that
// writes it at its reference (a document of long notes, or of a header with a table of thousands of
// rows). Such an exporter asks the engine, while it handles the begin of a sheet, to hold the kind: the
// sheet's stories of that kind are then not delivered before the main text, and the exporter asks for
// each where it writes it, as it asks for a table at its anchor. Notes and comments come in the order
// the storage numbers them, the order they would have before the main text; a header or footer is found
// by its mark, as often as the sections refer to it.
#include <algorithm>
#include <memory>
#include <utility>

#include "engine/export/CExportEngine.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/memory/Memory.h"
#include "model/storage/CStream.h"
#include "model/story/CStory.h"
#include "model/story/StoryKeys.h"
#include "model/story/StoryKinds.h"

namespace {

// The held kinds' slots: header to graphic.
int heldSlot(StoryKind kind) {
    if (kind < StoryKind::header || kind > StoryKind::graphic) return -1;
    return storyNumberOf(kind) - storyNumberOf(StoryKind::header);
}

// Orders a header kind's (mark, number) pairs against a mark alone.
struct MarkOrder {
    bool operator()(const std::pair<std::int32_t, std::int32_t>& entry, std::int32_t mark) const { return entry.first < mark; }
    bool operator()(std::int32_t mark, const std::pair<std::int32_t, std::int32_t>& entry) const { return mark < entry.first; }
};

bool holdable(StoryKind kind) {
    return kind == StoryKind::header || kind == StoryKind::footer || kind == StoryKind::comment ||
           kind == StoryKind::footnote || kind == StoryKind::endnote;
}

}  // namespace

void CExportEngine::holdStoriesForReferences(std::int16_t exportKind) {
    const StoryKind kind = storyKindOfExportCode(exportKind);
    const int slot = heldSlot(kind);
    if (slot < 0 || !holdable(kind) || reachOf(kind) != StoryReach::asStory) return;
    heldStories[slot].held = true;
}

bool CExportEngine::holdsStories(StoryKind kind) const {
    const int slot = heldSlot(kind);
    return slot >= 0 && heldStories[slot].held;
}

const CExportEngine::HeldStories& CExportEngine::heldStoriesOf(StoryKind kind) const {
    return heldStories[heldSlot(kind)];
}

void CExportEngine::releaseHeldStories() {
    for (HeldStories& kind : heldStories) kind = HeldStories{};
}

void CExportEngine::keepHeldMarks(StoryKind kind, std::vector<std::int32_t> marks) {
    const int slot = heldSlot(kind);
    if (slot < 0) return;
    HeldStories& held = heldStories[slot];
    held.marks = std::move(marks);
    held.taken = 0;
    held.numbersByMark.clear();
    if (kind != StoryKind::header && kind != StoryKind::footer) return;
    // A story's number in the storage is not the mark its sections know it by: that one is in its header.
    for (const std::int32_t number : held.marks) {
        const std::unique_ptr<CStory> story = openNumberedStory(kind, number, nullptr);
        if (story == nullptr) continue;
        std::int32_t mark = 0;
        story->getStoryStream()->readAttribute(storykey::kMark.name, storykey::kMark.letter, &mark);
        raisingOutOfMemory(__LINE__, unit::kExportEngine, [&] { held.numbersByMark.emplace_back(mark, number); });
    }
    std::sort(held.numbersByMark.begin(), held.numbersByMark.end());
}

std::int16_t CExportEngine::exportNextHeldStory(std::int16_t exportKind) {
    const StoryKind kind = storyKindOfExportCode(exportKind);
    if (!holdsStories(kind) || sheetStream == nullptr) return 0;
    HeldStories& held = heldStories[heldSlot(kind)];
    // A stored story without text was never delivered before the main text either: the next one is.
    while (held.taken < held.marks.size()) {
        const std::int32_t mark = held.marks[held.taken++];
        std::unique_ptr<CStory> story = openNumberedStory(kind, mark, nullptr);
        if (story != nullptr && playStoryOnDemand(std::move(story), kind)) return 1;
    }
    return 0;
}

std::int16_t CExportEngine::exportHeldStoryByMark(std::int16_t exportKind, std::int32_t mark) {
    const StoryKind kind = storyKindOfExportCode(exportKind);
    if (!holdsStories(kind) || sheetStream == nullptr) return 0;
    const auto& numbersByMark = heldStories[heldSlot(kind)].numbersByMark;
    auto [first, end] = std::equal_range(numbersByMark.begin(), numbersByMark.end(), mark, MarkOrder{});
    // The first story of the mark with text is the one its sections get, as when all came before the
    // main text.
    for (; first != end; ++first) {
        std::unique_ptr<CStory> story = openNumberedStory(kind, first->second, nullptr);
        if (story != nullptr && playStoryOnDemand(std::move(story), kind)) return 1;
    }
    return 0;
}

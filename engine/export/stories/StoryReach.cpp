#include "engine/export/stories/StoryReach.h"

#include "engine/translators/TranslatorRequest.h"
#include "model/story/StoryKinds.h"

namespace {

// What the handling of a kind the exporter does not take can make of it.
struct KindReach {
    std::int16_t exportKind;
    bool handled;       // the preferences' handling decides; else the kind always reaches as `otherwise`
    bool hasAnchor;     // handled in place, it comes at its anchor
    StoryReach otherwise;  // neither listed nor in place
};

constexpr KindReach kKindReaches[] = {
    {exportkind::kHeader, true, false, StoryReach::none},
    {exportkind::kFooter, true, false, StoryReach::none},
    {exportkind::kField, true, true, StoryReach::none},
    {exportkind::kComment, true, false, StoryReach::none},
    {exportkind::kBookmark, true, false, StoryReach::none},
    {exportkind::kFootnote, true, true, StoryReach::none},
    {exportkind::kEndnote, true, true, StoryReach::none},
    {exportkind::kGraphic, true, true, StoryReach::withPicture},
    {exportkind::kTable, false, false, StoryReach::atAnchor},
    {exportkind::kMain, false, false, StoryReach::asStory},
};

const KindReach* kindReachOf(std::int16_t exportKind) {
    for (const KindReach& row : kKindReaches)
        if (row.exportKind == exportKind) return &row;
    return nullptr;
}

}  // namespace

bool takesStoryKind(std::uint16_t storyMask, std::int16_t exportKind) {
    if (exportKind == exportkind::kTable) return (storyMask & 0x001u) != 0;
    if (exportKind < exportkind::kHeader || exportKind > exportkind::kGraphic) return false;
    return (storyMask & (1u << (exportKind - 1))) != 0;
}

StoryReach storyReach(std::uint16_t storyMask, const std::int16_t (&storyOptions)[kStoryOptionCount],
                      std::int16_t exportKind) {
    const KindReach* row = kindReachOf(exportKind);
    if (row == nullptr) return StoryReach::none;
    if (takesStoryKind(storyMask, exportKind)) return StoryReach::asStory;
    if (!row->handled) return row->otherwise;
    const std::int16_t handling = storyOptions[exportKind];
    if (handling == storyhandling::kListed) return StoryReach::listed;
    if (handling == storyhandling::kInPlace && row->hasAnchor) return StoryReach::atAnchor;
    return row->otherwise;
}

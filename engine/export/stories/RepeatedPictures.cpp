// The pictures the sheet being written will draw more than once (see StoryOnDemand.h): a writer that
// writes a picture at every drawing learns what they will add before it writes any. The main text's
// repeated pictures are counted by their drawings; a header or footer held for its references is written
// at every section that names it, so each of its pictures counts its drawings in the story times those
// sections.
#include <map>
#include <memory>
#include <utility>

#include "engine/export/CExportEngine.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "model/storage/StoredTextWindow.h"
#include "model/story/CStory.h"
#include "model/story/StoredPictures.h"
#include "model/story/StoryKinds.h"
#include "model/story/StoryRunWalk.h"

namespace {

using HeaderKey = std::pair<StoryKind, std::int32_t>;  // header or footer, mark

// Counts, for each header and footer mark, the sections of the main text whose page record names it: a
// section starts at the text's start and after each section break, and its record is the one in force
// where it starts. A break among the text's last two units starts no section that is written (the
// closing paragraph end is not), so it is not counted: the counts never exceed what will be written.
void countSectionsNaming(CStory& main, std::map<HeaderKey, std::int64_t>& writings) {
    StoredTextWindow text;
    main.openText(text, nullptr, nullptr, nullptr, nullptr, 0);
    StoryRunWalk<XPage> pages;
    pages.open(main, nullptr);
    const std::int32_t length = text.length();
    auto countSectionAt = [&](std::int32_t start) {
        const XPage* page = nullptr;
        std::int32_t entry = 0;
        // The answer is a distance, INT32_MAX for the last run as well: a run was found when one is named.
        pages.findAt(start, &page, &entry);
        if (page == nullptr) return;
        const HeaderKey refs[] = {
            {StoryKind::header, page->evenHeaderRef},   {StoryKind::header, page->defaultHeaderRef},
            {StoryKind::header, page->firstHeaderRef},  {StoryKind::footer, page->evenFooterRef},
            {StoryKind::footer, page->defaultFooterRef}, {StoryKind::footer, page->firstFooterRef}};
        for (const auto& [kind, mark] : refs)
            if (mark != 0 && writings.contains(HeaderKey{kind, mark})) ++writings[HeaderKey{kind, mark}];
    };
    if (length > 0) countSectionAt(0);
    constexpr std::int32_t kStep = StoredTextWindow::kWindowUnits;
    for (std::int32_t at = 0; at < length; at += kStep) {
        const std::u16string_view units = text.units(at, kStep);
        for (std::size_t i = 0; i < units.size(); ++i) {
            const std::int32_t position = at + static_cast<std::int32_t>(i);
            if (units[i] == storycode::kSectionBreak && position + 2 < length) countSectionAt(position + 1);
        }
    }
}

}  // namespace

void CExportEngine::visitRepeatedPictures(const std::function<void(const CPicture&, std::int64_t drawings)>& visit) {
    if (sheetStream == nullptr) return;
    std::unique_ptr<CStory> main;
    try {
        main = std::make_unique<CStory>(nullptr, sheetStream, nullptr, storykind::kMain, -1, 0);
    } catch (const CFail&) {
        return;  // no main text stored: nothing drawn
    }
    main->visitRepeatedPictures(visit);
    visitRepeatedHeaderPictures(*main, visit);
}

void CExportEngine::visitRepeatedHeaderPictures(CStory& main,
                                                const std::function<void(const CPicture&, std::int64_t drawings)>& visit) {
    // The stories a section of each mark gets: the first stored of its mark. Only those holding a picture
    // are worth the walk over the main text.
    std::map<HeaderKey, std::int32_t> storyOfMark;
    for (const StoryKind kind : {StoryKind::header, StoryKind::footer}) {
        if (!holdsStories(kind)) continue;
        for (const auto& [mark, number] : heldStoriesOf(kind).numbersByMark) {
            if (storyOfMark.contains(HeaderKey{kind, mark})) continue;
            const std::unique_ptr<CStory> story = openNumberedStory(kind, number, nullptr);
            if (story != nullptr && storesPictures(story->getStoryStream()))
                raisingOutOfMemory(__LINE__, unit::kExportEngine, [&] { storyOfMark.emplace(HeaderKey{kind, mark}, number); });
        }
    }
    if (storyOfMark.empty()) return;
    std::map<HeaderKey, std::int64_t> writings;
    raisingOutOfMemory(__LINE__, unit::kExportEngine, [&] {
        for (const auto& [key, number] : storyOfMark) writings.emplace(key, 0);
    });
    countSectionsNaming(main, writings);
    for (const auto& [key, number] : storyOfMark) {
        const std::int64_t times = writings[key];
        // Written once, a header's pictures are no more than what the file holds anyway.
        if (times < 2) continue;
        const std::unique_ptr<CStory> story = openNumberedStory(key.first, number, nullptr);
        if (story == nullptr) continue;
        visitDrawnPictures(story->getStoryStream(),
                           [&](const CPicture& picture, std::int64_t drawings) { visit(picture, drawings * times); });
    }
}

// Text or a single unit that no stored story holds, delivered in place as a story of one run: marker
// lines around a side story written in place, numbered references, and a graphic's picture (see
// CExportEngine.h).
//
// The piece is made into a scratch story outside every document and played through a copy of the
// caller's block: the caller's block keeps its request code, its run and its records; only what both
// point to (the run buffer) changes. Text is UTF-16 as the string table holds it.
#include <memory>
#include <new>

#include "engine/LetterPage.h"
#include "engine/export/CExportEngine.h"
#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/memory/Memory.h"
#include "model/params/XParamBlock.h"
#include "model/story/CStory.h"

namespace {
// Plays the units as a story of their own under the working block's records. A picture in the
// record goes into the scratch story with the picture anchor; the working block keeps its pointer.
void playAsOneRunStory(CExportEngine& engine, XParamBlock& working, const char16_t* units, std::int32_t length) {
    std::unique_ptr<CStory> story(new (std::nothrow) CStory());
    throwIfNull(story.get(), __LINE__, unit::kExportEngine);
    XForm form = working.form;
    XRule rule = working.rule;
    XPage page = working.page;
    story->appendText(units, length, &form, &rule, &page, -1);
    engine.exportStory(std::move(story), kStoryInline, -1, nullptr, &working);
}
}  // namespace

void CExportEngine::deliverTextStory(XParamBlock* block, const char16_t* text, std::int32_t length) {
    if (text == nullptr || length <= 0) return;
    // A plain copy: it shares what the block points to and is never disposed.
    XParamBlock working = *block;
    initXForm(&working.form);
    initXRule(&working.rule);
    initXPage(&working.page, kLetterPageCode);
    playAsOneRunStory(*this, working, text, length);
}

void CExportEngine::deliverCharacterStory(XParamBlock* block, char16_t unit) {
    XParamBlock working = *block;
    playAsOneRunStory(*this, working, &unit, 1);
}

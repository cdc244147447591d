// The pictures the main text of the sheet being written draws more than once (see StoryOnDemand.h): a
// writer that writes a picture at every drawing learns what they will add before it writes any.
#include <memory>

#include "engine/export/CExportEngine.h"
#include "foundation/CFail.h"
#include "model/story/CStory.h"
#include "model/story/StoryKinds.h"

void CExportEngine::visitRepeatedMainPictures(const std::function<void(const CPicture&, std::int64_t drawings)>& visit) {
    if (sheetStream == nullptr) return;
    std::unique_ptr<CStory> story;
    try {
        story = std::make_unique<CStory>(nullptr, sheetStream, nullptr, storykind::kMain, -1, 0);
    } catch (const CFail&) {
        return;  // no main text stored: nothing drawn
    }
    story->visitRepeatedPictures(visit);
}

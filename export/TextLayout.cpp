#include "export/TextLayout.h"

#include "engine/export/stories/StoryOnDemand.h"

TextLayout currentTextLayout() {
    const StoryOnDemand* engine = currentStoryOnDemand();
    return engine != nullptr && !engine->currentSheetName().empty() ? TextLayout::kSheet : TextLayout::kDocument;
}

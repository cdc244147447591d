/*
 * Answers layout questions from the bound engine's sheet name and the paragraph's frame record.
 */
#include "export/TextLayout.h"

#include "engine/export/stories/StoryOnDemand.h"
#include "model/records/paragraph/XRule.h"

TextLayout currentTextLayout() {
    const StoryOnDemand* engine = currentStoryOnDemand();
    return engine != nullptr && !engine->currentSheetName().empty() ? TextLayout::kSheet : TextLayout::kDocument;
}

bool joinsNextParagraph(const XRule& rule) {
    // Any nonzero drop cap type joins.
    return rule.frame.dropcapType != 0;
}

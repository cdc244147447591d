#include "model/story/LoadedStoryParts.h"

#include "foundation/memory/Memory.h"

void freeRunLevelTexts(XRule* rules, std::int32_t records) {
    if (rules == nullptr) return;
    // A paragraph run shares its level text with the run before it when it only copied it; a run that
    // read its own "LEVEL" holds a new one. All of them are alive until here, so a text that differs
    // from the previous run's is one not freed yet.
    const char16_t* previous = nullptr;
    for (std::int32_t i = 0; i < records; ++i) {
        char16_t* levelText = rules[i].level.text;
        if (levelText == nullptr || levelText == previous) continue;
        previous = levelText;
        freeMemory(levelText);
    }
}

void freeLoadedStory(char16_t*& text, XForm*& forms, XRule*& rules, std::int32_t ruleCount, XPage*& pages) {
    freeRunLevelTexts(rules, ruleCount - 1);  // the last entry is the sentinel
    freeMemory(text);
    freeMemory(forms);
    freeMemory(rules);
    freeMemory(pages);
}

#pragma once
// What CStory::loadAll hands out (CStory.h): the text and the three run arrays, each ended by its
// sentinel, freed when the holder goes.
#include <cstdint>

#include "model/records/character/XForm.h"
#include "model/records/paragraph/XRule.h"
#include "model/records/section/XPage.h"

// Frees what loadAll handed out: the text, the three run arrays and the level texts that the paragraph
// runs read (consecutive runs share one by copy), and nulls the variables. Counts below 1 free no level
// text.
void freeLoadedStory(char16_t*& text, XForm*& forms, XRule*& rules, std::int32_t ruleCount, XPage*& pages);
// Frees the level texts that the first `records` paragraph runs of a loaded array hold.
void freeRunLevelTexts(XRule* rules, std::int32_t records);

// The parts, owned; null and 0 while nothing is loaded into them.
struct LoadedStoryParts {
    LoadedStoryParts() = default;
    ~LoadedStoryParts() { freeLoadedStory(text, forms, rules, ruleCount, pages); }
    LoadedStoryParts(const LoadedStoryParts&) = delete;
    LoadedStoryParts& operator=(const LoadedStoryParts&) = delete;

    char16_t* text = nullptr;
    std::int32_t textLength = 0;
    XForm* forms = nullptr;
    std::int32_t formCount = 0;
    XRule* rules = nullptr;
    std::int32_t ruleCount = 0;
    XPage* pages = nullptr;
    std::int32_t pageCount = 0;
};

#include "engine/import/MainStoryPace.h"

#include <algorithm>

#include "engine/task/ProgressWindow.h"
#include "model/params/XParamBlock.h"

namespace {
std::int32_t clampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, INT32_MAX));
}
}  // namespace

MainStoryPace::MainStoryPace(const XParamBlock& block, std::int64_t fileSize) {
    walkCounted = block.mainStoryElements > 0;
    if (walkCounted) {
        totalNow = block.mainStoryElements;
    } else {
        totalNow = block.expectedLength != 0 ? block.expectedLength : clampToInt32(fileSize);
    }
}

// A document of a hundred thousand paragraphs would otherwise format the status line for each of
// them: only a new percentage, or the count passing its total, is worth showing.
bool MainStoryPace::advance(const XParamBlock& block) {
    const std::int32_t percentBefore = progressPercent(doneNow, totalNow);
    const bool pastBefore = doneNow > totalNow;
    if (walkCounted) {
        // An importer's count is taken as far as it can go: never back, never past the end.
        doneNow = std::max(doneNow, std::clamp(block.mainStoryElementsWalked, 0, totalNow));
    } else {
        if (block.textLength > 0) received += block.textLength;
        doneNow = clampToInt32(received);
    }
    return progressPercent(doneNow, totalNow) != percentBefore || (doneNow > totalNow) != pastBefore;
}

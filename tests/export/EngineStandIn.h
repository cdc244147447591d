#pragma once
// The export engine as a writer sees it while a test plays runs to it: it names the sheet being written
// (none for a document) and hands over the runs' text as the stored text, which the plain-text writer
// reads to choose its code page. It stands in from its making to its end.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/export/CharacterCensus.h"
#include "engine/export/stories/StoryOnDemand.h"
#include "tests/export/RequestPlayer.h"

namespace exporttest {

class EngineStandIn final : public StoryOnDemand {
public:
    explicit EngineStandIn(std::string sheetName, std::vector<PlayedRun> runs = {})
        : sheetName(std::move(sheetName)), runs(std::move(runs)) {
        setCurrentStoryOnDemand(this);
    }
    ~EngineStandIn() { setCurrentStoryOnDemand(nullptr); }
    EngineStandIn(const EngineStandIn&) = delete;
    EngineStandIn& operator=(const EngineStandIn&) = delete;

    std::int16_t exportStoryByName(const char*) override { return 0; }
    std::int16_t exportStoryByMark(std::int32_t) override { return 0; }
    std::string currentSheetName() const override { return sheetName; }
    void readDocumentText(CharacterCensus& census) override {
        for (const PlayedRun& run : runs) census.addUnits(run.text);
    }

private:
    std::string sheetName;
    std::vector<PlayedRun> runs;
};

}  // namespace exporttest

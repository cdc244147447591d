// One stored story played to the exporter: the export engine's exportStory and the two ways an exporter
// asks for a story while it writes (see CExportEngine.h).
//
// A story is played as its kind (StoryKind): its begin and end requests carry the kind's export codes
// (exportBeginCode), the block's storyNumber its stored number. A story played in place (kStoryInline)
// gets no begin or end request: its runs join those of the story around it. Which stories are played, and
// how, is the kind's reach (StoryReach.h). The walk owns every story it plays.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <string_view>

#include "engine/LetterPage.h"
#include "engine/ProgramPreferences.h"
#include "engine/export/CExportEngine.h"
#include "engine/export/stories/DeliveredStory.h"
#include "engine/import/RequestFailure.h"
#include "engine/task/ProgressWindow.h"
#include "engine/translators/CTranslator.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/StopPollCounter.h"
#include "foundation/memory/Memory.h"
#include "model/params/XParamBlock.h"
#include "model/storage/CStream.h"
#include "model/story/CStory.h"
#include "model/story/StoryKeys.h"
#include "model/story/StoryKinds.h"

namespace {
// The side stories that may be listed after the main text, in the order they are listed.
constexpr StoryKind kListedKinds[] = {StoryKind::header,   StoryKind::footer,   StoryKind::field,
                                      StoryKind::comment,  StoryKind::bookmark, StoryKind::footnote,
                                      StoryKind::endnote,  StoryKind::graphic};

// A story without any text has no runs either; any other story that cannot be loaded is damaged.
bool storyHasText(CStory& story) {
    CStream* storyStream = story.getStoryStream();
    if (storyStream == nullptr) return false;
    CStream textStream(storyStream, "TEXT", 0);
    char* text = nullptr;
    std::int32_t length = 0;
    textStream.getText(&text, &length);
    freeMemory(text);
    return length > 0;
}

// The walk's nesting depth while it runs.
struct DepthScope {
    std::int32_t& depth;
    explicit DepthScope(std::int32_t& counter) : depth(counter) { ++depth; }
    ~DepthScope() { --depth; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;
};
}  // namespace

StoryReach CExportEngine::reachOf(StoryKind kind) const {
    return storyReach(exporterDescriptor->storyMask, gPreferences.storyOptions, exportBeginCode(kind));
}

std::int16_t CExportEngine::exportStory(std::unique_ptr<CStory> story, std::optional<StoryKind> kind,
                                       std::int32_t mark, CStream* parent, XParamBlock* block) {
    if (storyDepth >= kMaxStoryDepth) return 0;
    const DepthScope depth(storyDepth);
    if (kind != kStoryInline) block->storyNumber = storyNumberOf(*kind);
    if (story == nullptr) {
        if (kind == kStoryInline || parent == nullptr) return 1;
        try {
            story.reset(new (std::nothrow) CStory(block, parent, nullptr, block->storyNumber, mark, 0));
        } catch (const CFail&) {
            return 1;  // not stored: nothing to play
        }
        throwIfNull(story.get(), __LINE__, unit::kExportEngine);
    }
    playStory(*story, kind, block);
    return 1;
}

bool CExportEngine::playStory(CStory& story, std::optional<StoryKind> kind, XParamBlock* block) {
    const bool mainStory = kind == StoryKind::main;
    ++recordGeneration;
    DeliveredStory loaded;
    try {
        // The run lists first: a story that cannot be walked leaves the block's header as it was.
        loaded.startWalks(story);
        story.openText(loaded.text, &block->storyType, &block->storyMark, &block->storyName,
                       mainStory ? progressWindow : nullptr, storyLoadArg);
    } catch (const CFail& failure) {
        if (failure.error == result::kNullObject && !storyHasText(story)) return false;
        rethrowFailure();
    }
    loaded.textLength = loaded.text.length();
    if (loaded.textLength <= 0) return false;
    if (mainStory) {
        // Only the last units decide: the text's end is known from its count, without reading it again.
        const std::u16string_view ending = loaded.text.lastUnits();
        const auto endingLength = static_cast<std::int32_t>(ending.size());
        loaded.textLength -= endingLength - withoutClosingParagraph(ending.data(), endingLength);
        mainStoryLength = loaded.textLength;
        if (loaded.textLength == 0) return false;
    }
    block->storyRows = story.readRows();

    if (kind != kStoryInline) {
        throwIfRequestFailed(exporterRegistry->send(exportBeginCode(*kind), block), *block, __LINE__, unit::kExportEngine);
        if (block->selector != request::kAnswerYes) return false;
    }
    initXForm(&block->form);
    // The export takes every paragraph run with copyXRule and reads no cell past the count.
    startXRuleInUse(&block->rule);
    initXPage(&block->page, kLetterPageCode);
    deliverStoryText(loaded, story, mainStory, block);
    if (mainStory) listSideStoriesAfterMainText(block);
    if (kind != kStoryInline)
        throwIfRequestFailed(exporterRegistry->send(static_cast<std::int16_t>(exportBeginCode(*kind) + request::kEndStoryOffset), block), *block, __LINE__, unit::kExportEngine);
    return true;
}

// The import closes every main story with a paragraph end of its own. After the document's own last
// paragraph end it is an empty paragraph the document does not hold, and it is not written; after a table
// or a break it ends the text, and it stays. A workbook's sheet (a named one) whose cells hold no value
// has that paragraph end alone: it is no row, and the sheet writes nothing. A document's text is never
// left empty by it.
std::int32_t CExportEngine::withoutClosingParagraph(const char16_t* text, std::int32_t length) const {
    const bool closingAlone = length == 1 && text[0] == storycode::kParagraphEnd;
    if (closingAlone && !sheetName.empty()) return 0;
    const bool doubled = length >= 2 && text[length - 1] == storycode::kParagraphEnd &&
                         text[length - 2] == storycode::kParagraphEnd;
    return doubled ? length - 1 : length;
}

void CExportEngine::deliverStoryText(DeliveredStory& loaded, CStory& story, bool mainStory, XParamBlock* block) {
    const std::int32_t total = loaded.textLength;
    if (mainStory) shownPercent = -1;  // loading it showed a status of its own
    // A stretch (a paragraph, a sheet's row) may be delivered in thousands of runs: Stop is asked by the
    // units delivered, once every 64 Ki of them, a run counting at least 64 since a run of one unit still
    // costs the exporter a request: a millisecond or so between two asks, whatever the runs' lengths.
    // Besides, it is asked before each stretch, and the main story's progress shown after it.
    constexpr std::uint32_t kLeastUnitsOfARun = 64;
    StopPollCounter runStopPolls(1 << 16);
    loaded.stretchEnded = true;
    for (std::int32_t position = 0; position < total;) {
        if (loaded.stretchEnded) pollStop();
        const std::int32_t delivered = deliverText(loaded, total - position, position, &story, block);
        position += delivered;
        runStopPolls.stepBy(std::max<std::uint32_t>(static_cast<std::uint32_t>(delivered), kLeastUnitsOfARun),
                            __LINE__, unit::kExportEngine);
        if (position >= total) loaded.stretchEnded = true;
        if (mainStory && loaded.stretchEnded) progress(position, total);
    }
}

void CExportEngine::listSideStoriesAfterMainText(XParamBlock* block) {
    for (std::int32_t& counter : storyCounters) counter = 0;
    for (const StoryKind kind : kListedKinds) {
        if (reachOf(kind) != StoryReach::listed) continue;
        if (kind == StoryKind::graphic) {
            listGraphicStories(block);
            continue;
        }
        // The marks run from 0 without a gap, however many there are (a document of 40,000 notes).
        for (std::int32_t mark = 0; mark < INT32_MAX; ++mark) {
            std::unique_ptr<CStory> story = openNumberedStory(kind, mark, block);
            if (story == nullptr) break;  // the marks end at the first one not stored
            exportStory(std::move(story), kStoryInline, mark, sheetStream, block);
        }
    }
    progress(mainStoryLength, mainStoryLength);
}

// Graphic stories are stored unnumbered, under the names their anchors' shapes refer to them by: they
// are listed in the order they were stored, each once, found by its name (or by its mark when it has
// none). Looked for by number, as the other kinds are, not one was ever found and their text was lost.
void CExportEngine::listGraphicStories(XParamBlock* block) {
    if (sheetStream == nullptr || sheetStream->getNode() == nullptr) return;
    char elementName[kStoryElementNameBytes];
    storyElementName(elementName, storykind::kGraphic, -1);
    std::set<std::string> listedNames;
    std::set<std::int32_t> listedMarks;
    for (xmlNode* element = CStream::findChild(sheetStream->getNode()->children, elementName, nullptr, nullptr, 0);
         element != nullptr; element = CStream::findChild(element->next, elementName, nullptr, nullptr, 0)) {
        std::string name;
        std::unique_ptr<CStory> story;
        if (attributeValue(element, storykey::kName.name, name) && !name.empty()) {
            if (!listedNames.insert(name).second) continue;
            story = findStory(StoryKind::graphic, name.c_str(), nullptr, block);
        } else {
            std::string markText;
            if (!attributeValue(element, storykey::kMark.name, markText)) continue;
            const std::int32_t mark = std::atoi(markText.c_str());
            if (!listedMarks.insert(mark).second) continue;
            story = findStory(StoryKind::graphic, nullptr, &mark, block);
        }
        if (story != nullptr) exportStory(std::move(story), kStoryInline, -1, sheetStream, block);
    }
}

std::int16_t CExportEngine::exportStoryByName(const char* name) {
    if (name == nullptr) return 0;
    return exportStoryOnDemand(StoryKind::graphic, name, nullptr);
}

std::int16_t CExportEngine::exportStoryByMark(std::int32_t mark) {
    return exportStoryOnDemand(StoryKind::table, nullptr, &mark);
}

std::int16_t CExportEngine::exportStoryOnDemand(StoryKind kind, const char* name, const std::int32_t* mark) {
    if (sheetStream == nullptr) return 0;
    std::unique_ptr<CStory> story = findStory(kind, name, mark, nullptr);
    if (story == nullptr) return 0;
    playStoryOnDemand(std::move(story), kind);
    return 1;
}

bool CExportEngine::playStoryOnDemand(std::unique_ptr<CStory> story, StoryKind kind) {
    // Not cleared here: initStoryParamBlock, before anything can fail, sets every byte the release reads.
    XParamBlock own;
    struct BlockRelease {
        XParamBlock& block;
        ~BlockRelease() { disposeXParamBlock(&block); }
    } blockRelease{own};
    // Set up without the task, whose buffers it would clear while the exporter still handles the run
    // that asked for the story; the runs of this story go through the engine's own run buffer.
    initStoryParamBlock(&own);
    own.textBuffer = runBuffer();
    if (storyDepth >= kMaxStoryDepth) return false;
    const DepthScope depth(storyDepth);
    own.storyNumber = storyNumberOf(kind);
    return playStory(*story, kind, &own);
}

std::unique_ptr<CStory> CExportEngine::findStory(StoryKind kind, const char* name, const std::int32_t* mark,
                                                 XParamBlock* block) {
    if (sheetStream == nullptr) return nullptr;
    std::unique_ptr<CStory> story;
    const std::int16_t number = storyNumberOf(kind);
    try {
        story.reset(name != nullptr
                        ? new (std::nothrow) CStory(block, sheetStream, nullptr, number, -1, 0, "StoryName", name,
                                                    childmatch::kText)
                        : new (std::nothrow) CStory(block, sheetStream, nullptr, number, -1, 0, "StoryMark", mark,
                                                    childmatch::kInteger));
    } catch (const CFail&) {
        return nullptr;
    }
    throwIfNull(story.get(), __LINE__, unit::kExportEngine);
    return story;
}

std::unique_ptr<CStory> CExportEngine::openNumberedStory(StoryKind kind, std::int32_t number, XParamBlock* block) {
    if (sheetStream == nullptr) return nullptr;
    std::unique_ptr<CStory> story;
    try {
        story.reset(new (std::nothrow) CStory(block, sheetStream, nullptr, storyNumberOf(kind), number, 0));
    } catch (const CFail&) {
        return nullptr;
    }
    throwIfNull(story.get(), __LINE__, unit::kExportEngine);
    return story;
}

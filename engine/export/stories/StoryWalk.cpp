// One stored story played to the exporter: the export engine's exportStory and the two ways an exporter
// asks for a story while it writes (see CExportEngine.h).
//
// Requests use the export story kinds (exportkind in StoryKinds.h); the storage and the block's
// storyNumber use the storage kinds. A story played in place (kStoryInline) gets no begin or end
// request: its runs join those of the story around it. Which stories are played, and how, is the
// kind's reach (StoryReach.h).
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
constexpr std::int16_t kFirstListedKind = exportkind::kHeader;
constexpr std::int16_t kLastListedKind = exportkind::kGraphic;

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

// Releases a story the walk owns however the walk ends.
struct StoryRelease {
    CStory* story;
    ~StoryRelease() { disposeObject(story); }
};

// The walk's nesting depth while it runs.
struct DepthScope {
    std::int32_t& depth;
    explicit DepthScope(std::int32_t& counter) : depth(counter) { ++depth; }
    ~DepthScope() { --depth; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;
};
}  // namespace

StoryReach CExportEngine::reachOf(std::int16_t exportKind) const {
    return storyReach(exporterDescriptor->storyMask, gPreferences.storyOptions, exportKind);
}

std::int16_t CExportEngine::exportStory(CStory* story, std::int16_t kind, std::int32_t mark, CStream* parent,
                                       XParamBlock* block, std::int16_t owns) {
    StoryRelease release{owns == 1 ? story : nullptr};
    if (storyDepth >= kMaxStoryDepth) return 0;
    const DepthScope depth(storyDepth);
    if (kind != kStoryInline) block->storyNumber = exportkind::storageKindOf(kind);
    if (story == nullptr) {
        if (kind == kStoryInline || parent == nullptr) return 1;
        try {
            story = new (std::nothrow) CStory(block, parent, nullptr, block->storyNumber, mark, 0);
        } catch (const CFail&) {
            return 1;  // not stored: nothing to play
        }
        throwIfNull(story, __LINE__, unit::kExportEngine);
        release.story = story;
    }
    playStory(*story, kind, block);
    return 1;
}

bool CExportEngine::playStory(CStory& story, std::int16_t kind, XParamBlock* block) {
    const bool mainStory = kind == exportkind::kMain;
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
        throwIfRequestFailed(exporterRegistry->send(kind, block), *block, __LINE__, unit::kExportEngine);
        if (block->selector != request::kAnswerYes) return false;
    }
    initXForm(&block->form);
    initXRule(&block->rule);
    initXPage(&block->page, kLetterPageCode);
    deliverStoryText(loaded, story, mainStory, block);
    if (mainStory) listSideStoriesAfterMainText(block);
    if (kind != kStoryInline)
        throwIfRequestFailed(exporterRegistry->send(static_cast<std::int16_t>(kind + request::kEndStoryOffset), block), *block, __LINE__, unit::kExportEngine);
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
    for (std::int16_t kind = kFirstListedKind; kind <= kLastListedKind; ++kind) {
        if (reachOf(kind) != StoryReach::listed) continue;
        if (kind == exportkind::kGraphic) {
            listGraphicStories(block);
            continue;
        }
        // The marks run from 0 without a gap, however many there are (a document of 40,000 notes).
        for (std::int32_t mark = 0; mark < INT32_MAX; ++mark) {
            CStory* story = openNumberedStory(kind, mark, block);
            if (story == nullptr) break;  // the marks end at the first one not stored
            exportStory(story, kStoryInline, mark, sheetStream, block, 1);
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
            story.reset(findStory(exportkind::kGraphic, name.c_str(), nullptr, block));
        } else {
            std::string markText;
            if (!attributeValue(element, storykey::kMark.name, markText)) continue;
            const std::int32_t mark = std::atoi(markText.c_str());
            if (!listedMarks.insert(mark).second) continue;
            story.reset(findStory(exportkind::kGraphic, nullptr, &mark, block));
        }
        if (story != nullptr) exportStory(story.release(), kStoryInline, -1, sheetStream, block, 1);
    }
}

std::int16_t CExportEngine::exportStoryByName(const char* name) {
    if (name == nullptr) return 0;
    return exportStoryOnDemand(exportkind::kGraphic, name, nullptr);
}

std::int16_t CExportEngine::exportStoryByMark(std::int32_t mark) {
    return exportStoryOnDemand(exportkind::kTable, nullptr, &mark);
}

std::int16_t CExportEngine::exportStoryOnDemand(std::int16_t kind, const char* name, const std::int32_t* mark) {
    if (sheetStream == nullptr) return 0;
    CStory* story = findStory(kind, name, mark, nullptr);
    if (story == nullptr) return 0;
    playStoryOnDemand(story, kind);
    return 1;
}

bool CExportEngine::playStoryOnDemand(CStory* story, std::int16_t kind) {
    StoryRelease release{story};
    XParamBlock own{};
    struct BlockRelease {
        XParamBlock& block;
        ~BlockRelease() { disposeXParamBlock(&block); }
    } blockRelease{own};
    // Set up without the task, whose buffers it would clear while the exporter still handles the run
    // that asked for the story; the runs of this story go through the engine's own run buffer.
    initXParamBlock(nullptr, &own);
    own.textBuffer = runBuffer();
    if (storyDepth >= kMaxStoryDepth) return false;
    const DepthScope depth(storyDepth);
    own.storyNumber = exportkind::storageKindOf(kind);
    return playStory(*story, kind, &own);
}

CStory* CExportEngine::findStory(std::int16_t kind, const char* name, const std::int32_t* mark, XParamBlock* block) {
    if (sheetStream == nullptr) return nullptr;
    CStory* story = nullptr;
    const std::int16_t storageKind = exportkind::storageKindOf(kind);
    try {
        story = name != nullptr
                    ? new (std::nothrow) CStory(block, sheetStream, nullptr, storageKind, -1, 0, "StoryName", name,
                                                childmatch::kText)
                    : new (std::nothrow) CStory(block, sheetStream, nullptr, storageKind, -1, 0, "StoryMark", mark,
                                                childmatch::kInteger);
    } catch (const CFail&) {
        return nullptr;
    }
    throwIfNull(story, __LINE__, unit::kExportEngine);
    return story;
}

CStory* CExportEngine::openNumberedStory(std::int16_t kind, std::int32_t number, XParamBlock* block) {
    if (sheetStream == nullptr) return nullptr;
    CStory* story = nullptr;
    try {
        story = new (std::nothrow) CStory(block, sheetStream, nullptr, exportkind::storageKindOf(kind), number, 0);
    } catch (const CFail&) {
        return nullptr;
    }
    throwIfNull(story, __LINE__, unit::kExportEngine);
    return story;
}

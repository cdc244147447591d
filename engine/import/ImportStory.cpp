// Story import: one story of the current sheet, asked for and stored chunk by chunk (see
// CImportEngine.h).
//
// A story runs: begin request (answer -1: present), text requests until the importer answers -1 with
// no text, the end request (begin + 12). A table story also ends at the first chunk whose paragraph is
// not in a table cell. The engine closes every main story with a paragraph end of its own, so the
// main story is never empty. The user may stop before every text request.
#include <algorithm>
#include <new>

#include "engine/ProgramPreferences.h"
#include "engine/import/CImportEngine.h"
#include "engine/import/MainStoryPace.h"
#include "engine/import/RequestFailure.h"
#include "engine/translators/CTranslator.h"
#include "engine/import/ImporterAnswers.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/files/CFile.h"
#include "foundation/FieldMask.h"
#include "foundation/memory/Memory.h"
#include "model/story/CStory.h"
#include "model/story/CTable.h"
#include "model/story/StoryKinds.h"
#include "model/dumps/ParamBlockDump.h"
#include "model/params/XParamBlock.h"

static_assert((storycode::anchor(storycode::kPicture, kMaxStoryPictures) & 0xFFFF) == kMaxStoryPictures &&
                  (storycode::anchor(storycode::kPicture, kMaxStoryPictures + 1) & 0xFFFF) == 0,
              "the last picture a story takes is the last its anchors can number");

namespace {
constexpr int kListMembershipBit = 43;  // XRule's change bit of its list membership
constexpr char16_t kParagraphEnd = 13;

// The story number of an import begin code; raises 22 for a code that begins no story.
std::int16_t storyNumberOf(std::int16_t beginCode) {
    for (const StoryRequestCodes& kind : storyRequestCodes)
        if (kind.importBegin == beginCode) return kind.storyNumber;
    throwFail(result::kNullObject, __LINE__, unit::kImportEngine);
}

// The paragraph end that closes a main story: the last records, out of any list.
void closeMainStory(CStory& story, const XParamBlock& block) {
    XForm form;
    XRule rule;
    XPage page;
    copyXForm(&form, &block.form);
    copyXRule(&rule, &block.rule);
    copyXPage(&page, &block.page);
    if (rule.level.ls != 0) {
        setMaskBit(rule.changeBits, kListMembershipBit);
        rule.level.ls = 0;
    }
    story.appendText(&kParagraphEnd, 1, &form, &rule, &page, 0);
}
}  // namespace

std::int16_t CImportEngine::importStory(std::int16_t kind, std::int32_t index, XParamBlock* block) {
    const std::int16_t storyNumber = storyNumberOf(kind);
    block->storyNumber = storyNumber;
    // Only the importer of this story may say how far its walk has come.
    block->mainStoryElements = 0;
    block->mainStoryElementsWalked = 0;
    throwIfRequestFailed(importerRegistry->send(kind, block), *block, __LINE__);
    if (block->selector != request::kAnswerYes) return 0;

    const bool mainStory = storyNumber == storykind::kMain;
    const bool tableStory = storyNumber == storykind::kTable;
    MainStoryPace pace(*block, mainStory && inputFile != nullptr ? inputFile->sizeOrZero() : 0);
    // The bar takes the text up from the end of the opening (or from 0), whatever the importer showed
    // while it gathered the story.
    if (mainStory && reportsRunProgress()) showStoryProgress(0, pace.total());
    CStory* story = new (std::nothrow) CStory(block, sheetStream, this, storyNumber, index, 1);
    throwIfNull(story, __LINE__, unit::kImportEngine);
    // A workbook is written as CSV or text only, and neither sets a script apart.
    if (namedSheet) story->leaveScriptsOutOfRuns();
    try {
        raisingOutOfMemory(__LINE__, unit::kImportEngine, [&] {
            receiveText(*story, block, tableStory, mainStory ? &pace : nullptr);
            if (mainStory) {
                closeMainStory(*story, *block);
                showStoryProgress(pace.total(), pace.total());
            }
            if (tableStory) countStoryRows(block, story);
            // The story's run counts are stored once it has all its runs; a count the storage refuses
            // fails the file, as a story without it cannot be read back.
            story->writeRunCounts();
            throwIfError(importerRegistry->send(static_cast<std::int16_t>(kind + request::kEndStoryOffset), block),
                         __LINE__, unit::kImportEngine);
        });
    } catch (const CFail&) {
        disposeObject(story);
        rethrowFailure();
    }
    disposeObject(story);
    return 1;
}

// An importer may show its own progress while its story is read (a workbook's cells).
bool CImportEngine::reportsRunProgress() const {
    return importerDescriptor == nullptr || (importerDescriptor->flags1 & kNoRunProgressBit) == 0;
}

void CImportEngine::receiveText(CStory& story, XParamBlock* block, bool tableStory, MainStoryPace* pace) {
    const bool reportRuns = reportsRunProgress();
    std::int32_t requests = 0;
    std::int32_t emptyAnswers = 0;
    for (;;) {
        if (stopRequested()) throwFail(result::kStopQuietly, __LINE__, unit::kImportEngine);
        if (requests < INT32_MAX) ++requests;
        throwIfRequestFailed(importerRegistry->send(request::kSelText, block), *block, __LINE__);
        if (gPreferences.dumpParamBlocks != 0) {
            dumpXParamBlock(inputSpec->name, *block, static_cast<std::int16_t>(std::min(requests, 32767)), reportLog);
        }
        if (tableStory && block->rule.cellOfRow != 1) break;
        checkTextAnswer(*block);
        if (block->selector == request::kAnswerYes && block->textLength == 0) break;
        if (block->textLength == 0) {
            // An importer that never ends its story is given up rather than asked for ever.
            if (++emptyAnswers > kMaxEmptyTextAnswers) throwFail(result::kNullObject, __LINE__, unit::kImportEngine);
            continue;
        }
        emptyAnswers = 0;
        story.appendChunk(block);
        if (story.getPictureCount() > kMaxStoryPictures) {
            throwFailOfKind(result::kNullObject, FailureKind::tooLarge, __LINE__, unit::kImportEngine,
                                u"the document has more than 65,535 pictures in one part of its text (the body, a "
                                u"table, a note, a header, a footer or a text box), the most one part can number");
        }
        if (pace != nullptr && pace->advance(*block) && reportRuns) showStoryProgress(pace->done(), pace->total());
    }
}

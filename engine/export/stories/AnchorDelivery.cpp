// What reaches the exporter for a run that carries a story-text anchor (see CExportEngine.h).
//
// The kind's reach (StoryReach.h) decides. An exporter that takes a kind of side story gets the anchor
// itself, one unit holding its code, and places the story, which reaches it through the story walk. For
// an exporter that does not take tables, a table comes in place (InPlaceStories.cpp); a side story that
// comes at its anchor is played there between two marker lines (a graphic that keeps a picture of
// itself comes as that picture); one listed after the main text leaves a numbered reference in place of
// the anchor, when numbering is on; anything else leaves the anchor out.
// A field's start is a side-story anchor and a field boundary at once: after whatever the handling
// delivers, every exporter gets the code itself, as it gets the separator and the end, so that a writer
// of what a reader sees can tell the field's instruction from its result.
// Pictures are read for their anchors whatever the exporter. The start and end of a table send
// nothing: the table itself comes through the table machinery, and a marker there would put words
// into the document that its author never wrote.
#include <memory>

#include "engine/ProgramPreferences.h"
#include "engine/export/CExportEngine.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/language/UIStrings.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/TextFormat.h"
#include "foundation/text/UniText.h"
#include "model/params/XParamBlock.h"
#include "model/records/PictureOwnership.h"
#include "model/story/CStory.h"
#include "model/story/StoryKinds.h"
#include "resources/UIStringIds.h"

namespace {
constexpr std::int16_t kNumberingOn = 1;
constexpr int kNumberingOffset = 10;  // the numbering values follow the ten handling values
constexpr std::int32_t kTextUnits = 512;
// The number a graphic story keeps the picture of the whole graphic under, beside the pictures of its
// own text.
constexpr std::int32_t kWholeGraphicPicture = 12345;

constexpr std::int16_t kNoKind = 0;

// What an anchor code becomes.
enum class AnchorUse {
    oneUnit,    // the code itself, for every exporter
    picture,    // the code, with the picture read for it
    sideStory,  // the code when the exporter takes the kind; else the kind's handling decides
    fieldStart, // as sideStory, and then the code itself in any case
    nothing,    // nothing, for every exporter
};

struct AnchorRule {
    char16_t code;
    AnchorUse use;
    std::int16_t exportKind;    // sideStory: the kind of side story
    std::uint16_t numberedId;   // the numbered reference's UI string, 0 = none
    std::uint16_t startId;      // the in-place marker lines' UI strings, 0 = never in place
    std::uint16_t endId;
};

constexpr AnchorRule kAnchorRules[] = {
    {storycode::kPicture, AnchorUse::picture, kNoKind, 0, 0, 0},
    {storycode::kFootnoteMark, AnchorUse::sideStory, exportkind::kFootnote, uistring::kNoteMarkNumber, 0, 0},
    {storycode::kEndnoteMark, AnchorUse::sideStory, exportkind::kEndnote, uistring::kNoteMarkNumber, 0, 0},
    {storycode::kMergeBreak, AnchorUse::oneUnit, kNoKind, 0, 0, 0},
    {storycode::kLineBreak, AnchorUse::oneUnit, kNoKind, 0, 0, 0},
    {storycode::kColumnBreak, AnchorUse::oneUnit, kNoKind, 0, 0, 0},
    {storycode::kPageBreak, AnchorUse::oneUnit, kNoKind, 0, 0, 0},
    {storycode::kSectionBreak, AnchorUse::oneUnit, kNoKind, 0, 0, 0},
    {storycode::kTab, AnchorUse::oneUnit, kNoKind, 0, 0, 0},
    {storycode::kTable, AnchorUse::sideStory, exportkind::kTable, 0, 0, 0},
    {storycode::kHeader, AnchorUse::oneUnit, kNoKind, 0, 0, 0},
    {storycode::kFooter, AnchorUse::oneUnit, kNoKind, 0, 0, 0},
    {storycode::kParagraphEnd, AnchorUse::oneUnit, kNoKind, 0, 0, 0},
    {storycode::kComment, AnchorUse::sideStory, exportkind::kComment, uistring::kCommentReference, 0, 0},
    {storycode::kBookmark, AnchorUse::sideStory, exportkind::kBookmark, 0, 0, 0},
    {storycode::kCellEnd, AnchorUse::oneUnit, kNoKind, 0, 0, 0},
    {storycode::kGraphic, AnchorUse::sideStory, exportkind::kGraphic, uistring::kGraphicReference,
     uistring::kGraphicStartMarker, uistring::kGraphicEndMarker},
    {storycode::kOptionalHyphen, AnchorUse::oneUnit, kNoKind, 0, 0, 0},
    {storycode::kNonBreakingHyphen, AnchorUse::oneUnit, kNoKind, 0, 0, 0},
    {storycode::kFieldStart, AnchorUse::fieldStart, exportkind::kField, uistring::kFieldReference,
     uistring::kFieldStartMarker, uistring::kFieldEndMarker},
    {storycode::kFieldSeparator, AnchorUse::oneUnit, kNoKind, 0, 0, 0},
    {storycode::kFieldEnd, AnchorUse::oneUnit, kNoKind, 0, 0, 0},
    {storycode::kFootnoteReference, AnchorUse::sideStory, exportkind::kFootnote, uistring::kFootnoteReference,
     uistring::kFootnoteStartMarker, uistring::kFootnoteEndMarker},
    {storycode::kEndnoteReference, AnchorUse::sideStory, exportkind::kEndnote, uistring::kEndnoteReference,
     uistring::kEndnoteStartMarker, uistring::kEndnoteEndMarker},
    {storycode::kSpecialCharacter, AnchorUse::oneUnit, kNoKind, 0, 0, 0},
    {storycode::kTableStart, AnchorUse::nothing, kNoKind, 0, 0, 0},
    {storycode::kTableEnd, AnchorUse::nothing, kNoKind, 0, 0, 0},
    {28, AnchorUse::oneUnit, kNoKind, 0, 0, 0},
    {29, AnchorUse::oneUnit, kNoKind, 0, 0, 0},
    // A record of a sheet's empty places never comes here: TextRunDelivery.cpp sends its tabs.
    {30, AnchorUse::oneUnit, kNoKind, 0, 0, 0},
    // Nor does a record of a repeated text: TextRunDelivery.cpp replays the showing it names.
    {31, AnchorUse::oneUnit, kNoKind, 0, 0, 0},
};

const AnchorRule* ruleOf(char16_t code) {
    for (const AnchorRule& rule : kAnchorRules)
        if (rule.code == code) return &rule;
    return nullptr;
}

void emptyRun(XParamBlock* block) {
    block->textLength = 0;
    block->textBuffer[0] = 0;
}

void oneUnitRun(XParamBlock* block, char16_t code) {
    block->textBuffer[0] = code;
    block->textLength = 1;
}
}  // namespace

void CExportEngine::decideAnchor(XParamBlock* block, CStory* story) {
    const auto type = static_cast<std::uint32_t>(block->form.txtType);
    const auto code = static_cast<char16_t>(type >> 16);
    const auto id = static_cast<std::int32_t>(type & 0xFFFFu);
    emptyRun(block);
    const AnchorRule* rule = ruleOf(code);
    if (rule == nullptr || rule->use == AnchorUse::nothing) return;
    if (rule->use == AnchorUse::oneUnit) return oneUnitRun(block, code);
    if (rule->use == AnchorUse::picture) {
        throwIfNullObject(story, __LINE__, unit::kExportEngine);
        block->form.picData = story->readPicture(id);
        throwIfNull(block->form.picData, __LINE__, unit::kExportEngine);
        return oneUnitRun(block, code);
    }
    const StoryReach reach = reachOf(storyKindOfExportCode(rule->exportKind));
    if (reach == StoryReach::asStory) return oneUnitRun(block, code);
    if (rule->exportKind == exportkind::kTable) {
        playTableInPlace(block);
        return emptyRun(block);
    }
    if (reach == StoryReach::listed && rule->numberedId != 0) {
        deliverNumberedForm(block, rule->exportKind, rule->numberedId);
    } else if (reach == StoryReach::atAnchor && rule->startId != 0) {
        deliverInPlace(block, rule->exportKind, rule->startId, rule->endId);
    }
    if (rule->use == AnchorUse::fieldStart) return oneUnitRun(block, code);
    emptyRun(block);
}

void CExportEngine::deliverNumberedForm(XParamBlock* block, std::int16_t exportKind, std::uint16_t stringId) {
    if (gPreferences.storyOptions[kNumberingOffset + exportKind] != kNumberingOn) return;
    // Numbered from 1: the number is the count of references numbered so far.
    const std::int32_t number = takeNumber(exportKind) + 1;
    char16_t text[kTextUnits];
    formatUniResource(text, stringId, number);
    deliverTextStory(block, text, uniStrLen(text));
}

void CExportEngine::deliverInPlace(XParamBlock* block, std::int16_t exportKind, std::uint16_t startId,
                                   std::uint16_t endId) {
    // Each reference takes the next story of its kind, however many came before it.
    const std::int32_t index = takeNumber(exportKind);
    // Graphic stories are stored unnumbered, as the stories an exporter asks for by name are, and told
    // apart by the mark in their header; the other kinds are numbered in the order of their anchors.
    const StoryKind kind = storyKindOfExportCode(exportKind);
    std::unique_ptr<CStory> side = kind == StoryKind::graphic ? findStory(kind, nullptr, &index, block)
                                                              : openNumberedStory(kind, index, block);
    if (side == nullptr) return;  // no stored story for this reference: nothing is written for it
    // A graphic story may keep a picture of the whole graphic: that picture then comes in place of the
    // story's text. It goes into the anchor run's record at once, whose delivery releases it however
    // this ends.
    if (kind == StoryKind::graphic) {
        block->form.picData = side->readPicture(kWholeGraphicPicture);
        if (block->form.picData != nullptr) side.reset();
    }
    deliverMarkerText(block, startId);
    if (side == nullptr) {
        deliverCharacterStory(block, storycode::kPicture);
        // Released now: its text boxes came with it, and would come a second time after the anchor.
        disposePicture(block->form.picData);
    } else {
        exportStory(std::move(side), kStoryInline, index, sheetStream, block);
    }
    deliverMarkerText(block, endId);
}

void CExportEngine::deliverMarkerText(XParamBlock* block, std::uint16_t stringId) {
    char16_t text[kTextUnits];
    loadUniText(text, stringId);
    deliverTextStory(block, text, uniStrLen(text));
}

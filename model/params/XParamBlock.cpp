/*
 * Sets a parameter block up and takes it down again. Set-up zeroes the block, writes the default
 * records, then makes the owned tables and links the task's buffers if there is a task. Disposal
 * works from the inside out, releasing what the list arrays point to before the arrays themselves.
 * The warnings record is made only when a first warning arrives, and goes with the rest at
 * disposal.
 */
#include "model/params/XParamBlock.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/memory/Memory.h"
#include "model/params/ParamBlockHost.h"
#include "model/records/PictureOwnership.h"
#include "model/tables/CAuthorArray.h"
#include "model/tables/CColorArray.h"
#include "model/tables/CFontArray.h"
#include "model/tables/CStyleArray.h"
#include "model/warnings/FileWarnings.h"
#include "package/theme/CTheme.h"

namespace {

// The page-size code of blocks set up without a task: the letter page.
constexpr std::int16_t kNoTaskPageSize = 2;

template <typename Record>
std::int32_t recordSize() {
    return static_cast<std::int32_t>(sizeof(Record));
}

std::int32_t releaseListDefs(XParamBlock* block) {
    std::int32_t freed = 0;
    // The block's count outlives a disposal while the array becomes null, so the loop's bound
    // comes from clampListCount and not from the field itself.
    const std::int32_t count = clampListCount(block->listDefCount, block->listDefs, recordSize<XListDef>());
    for (std::int32_t i = 0; i < count; ++i) freed += releaseDefinitionLevels(block->listDefs[i]);
    return freed;
}

std::int32_t releaseListOvrs(XParamBlock* block) {
    std::int32_t freed = 0;
    const std::int32_t count = clampListCount(block->listOvrCount, block->listOvrs, recordSize<XListOvr>());
    for (std::int32_t i = 0; i < count; ++i) freed += releaseOverrideLevels(block->listOvrs[i]);
    return freed;
}

std::int32_t releaseListPictures(XParamBlock* block) {
    std::int32_t freed = 0;
    const std::int32_t count = clampListCount(block->listPicCount, block->listPics, recordSize<XListPic>());
    for (std::int32_t i = 0; i < count; ++i) {
        // A bullet without a picture is skipped, so the count holds only pictures that were really
        // disposed.
        if (block->listPics[i].picture == nullptr) continue;
        disposePicture(block->listPics[i].picture);
        ++freed;
    }
    return freed;
}

// The pointer comes by reference so that the block's own field, not a copy, is handed to
// freeMemory. The 0 or 1 returned lets the caller add up the arrays that were there.
template <typename Record>
std::int32_t releaseArray(Record*& array) {
    if (array == nullptr) return 0;
    freeMemory(array);
    return 1;
}

}  // namespace

static_assert(std::is_standard_layout_v<XParamBlock>, "initXParamBlock clears the block around its records by offset");

namespace {

// The block set up as initXParamBlock says, its paragraph record by startRule.
void setUpBlock(ParamBlockHost* task, XParamBlock* block, void (*startRule)(XRule*)) {
    // Nothing the block pointed to before is released here: the clearing overwrites owned
    // pointers, so a block in use has to be disposed before it is set up again.
    throwIfNullObject(block, __LINE__, unit::kEngine);
    // Every byte but the paragraph record's is cleared: startRule below writes what it holds.
    auto* bytes = reinterpret_cast<unsigned char*>(block);
    // The paragraph record splits the block into two ranges, before and after it. A field added on
    // either side is zeroed without a change here.
    constexpr std::size_t ruleStart = offsetof(XParamBlock, rule);
    constexpr std::size_t ruleEnd = ruleStart + sizeof(XRule);
    std::memset(bytes, 0, ruleStart);
    std::memset(bytes + ruleEnd, 0, sizeof(XParamBlock) - ruleEnd);
    // The defaults go over zeroed bytes, so these calls have to stay below the two memsets.
    block->textEncoding = kUtf16TextEncoding;
    initXForm(&block->form);
    startRule(&block->rule);
    initXPage(&block->page, task != nullptr ? task->defaultPageSize() : kNoTaskPageSize);
    initXHead(&block->head);

    // Each object goes into its field before it is checked, so a failure leaves the field null and every
    // object made before it in place for the disposal.
    block->theme = new (std::nothrow) CTheme();
    throwIfNull(block->theme, __LINE__, unit::kEngine);
    block->authors = new (std::nothrow) CAuthorArray();
    throwIfNull(block->authors, __LINE__, unit::kEngine);
    block->colors = new (std::nothrow) CColorArray();
    throwIfNull(block->colors, __LINE__, unit::kEngine);
    block->fonts = new (std::nothrow) CFontArray();
    throwIfNull(block->fonts, __LINE__, unit::kEngine);
    block->styles = new (std::nothrow) CStyleArray();
    throwIfNull(block->styles, __LINE__, unit::kEngine);

    if (task != nullptr) {
        // The buffers are shared by the blocks of a batch, so setting up a block with a task wipes
        // any text an earlier block left in them.
        task->clearBuffers();
        block->textBuffer = task->textBuffer();
        block->backgroundText = task->sideBuffer();
    }
}

}  // namespace

void initXParamBlock(ParamBlockHost* task, XParamBlock* block) {
    setUpBlock(task, block, initXRule);
}

// With no task, textBuffer and backgroundText stay null from the clearing, and the page starts
// from kNoTaskPageSize; the caller supplies the text buffer.
void initStoryParamBlock(XParamBlock* block) {
    setUpBlock(nullptr, block, startXRuleInUse);
}

ParamBlockRelease disposeXParamBlock(XParamBlock* block) {
    ParamBlockRelease released{0, 0, 0};
    if (block == nullptr) return released;
    // Level texts and pictures are reached through the list arrays, so they go first; once the
    // arrays are freed there is no way left to find them.
    released.levelTexts = releaseListDefs(block) + releaseListOvrs(block);
    released.pictures = releaseListPictures(block);
    // Between 0 and 3, one for each list array that was not null.
    released.arrays = releaseArray(block->listDefs) + releaseArray(block->listOvrs) + releaseArray(block->listPics);
    disposeObject(block->theme);
    disposeObject(block->authors);
    disposeObject(block->colors);
    disposeObject(block->fonts);
    disposeObject(block->styles);
    freeMemory(block->reasonText);
    disposeObject(block->warnings);
    return released;
}

void addWarning(XParamBlock& block, WarningKind kind, std::string place, std::u16string line) {
    // If the record cannot be made, the field stays null and the block can still be disposed as
    // usual.
    if (block.warnings == nullptr) {
        block.warnings = new (std::nothrow) FileWarnings();
        throwIfNull(block.warnings, __LINE__, unit::kEngine);
    }
    block.warnings->add(kind, std::move(place), std::move(line));
}

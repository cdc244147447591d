#include "import/wordml/lists/ListHandOver.h"

#include <climits>
#include <cstddef>
#include <cstring>

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/StopPollCounter.h"
#include "foundation/memory/Memory.h"
#include "import/wordml/lists/TListDefsArray.h"
#include "model/params/XParamBlock.h"
#include "model/records/PictureOwnership.h"

namespace {

// A zeroed array of count records of the memory layer; a size beyond 32 bits does not fit (12).
template <typename Record>
Record* newRecordArray(std::size_t count) {
    const std::uint64_t bytes = static_cast<std::uint64_t>(count) * sizeof(Record);
    if (bytes > static_cast<std::uint64_t>(INT_MAX)) throwFail(result::kOutOfMemory, __LINE__, unit::kWordMLImport);
    void* array = allocMemory(static_cast<std::int32_t>(bytes));
    throwIfNull(array, __LINE__, unit::kWordMLImport);
    std::memset(array, 0, static_cast<std::size_t>(bytes));
    return static_cast<Record*>(array);
}

char16_t* copyLevelText(const char16_t* text, std::int32_t length) {
    if (length < 0 || length >= INT_MAX / 2) length = 0;
    auto* copy = static_cast<char16_t*>(allocMemory((length + 1) * static_cast<std::int32_t>(sizeof(char16_t))));
    throwIfNull(copy, __LINE__, unit::kWordMLImport);
    if (length > 0) std::memcpy(copy, text, static_cast<std::size_t>(length) * sizeof(char16_t));
    copy[length] = 0;
    return copy;
}

// Copies the level into the record's own, its text into a block of its own. The text pointer is stored
// only once its copy exists, so the record never points at the table's texts.
void copyLevel(const XListLevel& source, XListLevel& target) {
    target = source;
    target.levelText = nullptr;
    if (source.levelText == nullptr) return;
    target.levelText = copyLevelText(source.levelText, source.levelTextLength);
}

void copyLevels(const XListLevel (&source)[kListLevels], XListLevel (&target)[kListLevels]) {
    for (int i = 0; i < kListLevels; ++i) copyLevel(source[i], target[i]);
}

// The record gets the definition's levels, which the definition goes on reading there; each text is
// replaced by a copy of the record's own. The record's levels are made without texts before any copy is
// made, so that the record never owns a text of the table, even when memory lacks.
void handOverDefinitionLevels(TListDef& definition, XListDef& record) {
    const char16_t* tableTexts[kListLevels] = {};
    for (int i = 0; i < kListLevels; ++i) {
        if (definition.def.levels[i] == nullptr) continue;
        auto level = editDefinitionLevel(record, i);
        *level = definitionLevel(definition.def, i);
        tableTexts[i] = level->levelText;
        level->levelText = nullptr;
    }
    for (int i = 0; i < kListLevels; ++i) {
        dropDefinitionLevel(definition.def, i);
        definition.def.levels[i] = record.levels[i];
    }
    definition.levelsHandedOver = true;
    for (int i = 0; i < kListLevels; ++i) {
        if (tableTexts[i] == nullptr) continue;
        auto level = editDefinitionLevel(record, i);
        level->levelText = copyLevelText(tableTexts[i], level->levelTextLength);
    }
}

// Thousands of lists take a while to hand over, each a few levels of some kilobytes copied: Stop is asked
// between two, every 64 (a millisecond or so). A list table Stop cut short stays as it must be disposed
// of: the records not reached are cleared, and own nothing.
constexpr std::uint32_t kListsHandedOverBetweenStopPolls = 64;

void handOverDefinitions(TListDefsArray& table, XParamBlock* block) {
    const auto& definitions = table.definitions();
    if (definitions.empty() || block->listDefs != nullptr) return;
    block->listDefs = newRecordArray<XListDef>(definitions.size());
    block->listDefCount = static_cast<std::int16_t>(definitions.size());
    StopPollCounter stopPolls(kListsHandedOverBetweenStopPolls);
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        stopPolls.step(__LINE__, unit::kWordMLImport);
        XListDef& record = block->listDefs[i];
        std::memcpy(static_cast<void*>(&record), &definitions[i]->def, offsetof(XListDef, levels));
        handOverDefinitionLevels(*definitions[i], record);
    }
}

void handOverInstances(const TListDefsArray& table, XParamBlock* block) {
    const auto& instances = table.instances();
    if (instances.empty() || block->listOvrs != nullptr) return;
    block->listOvrs = newRecordArray<XListOvr>(instances.size());
    block->listOvrCount = static_cast<std::int16_t>(instances.size());
    StopPollCounter stopPolls(kListsHandedOverBetweenStopPolls);
    for (std::size_t i = 0; i < instances.size(); ++i) {
        stopPolls.step(__LINE__, unit::kWordMLImport);
        XListOvr& record = block->listOvrs[i];
        std::memcpy(static_cast<void*>(&record), &instances[i]->ovr, offsetof(XListOvr, levels));
        if (instances[i]->ovr.levels == nullptr) continue;
        XListLevels* levels = ownOverrideLevels(record);
        throwIfNull(levels, __LINE__, unit::kWordMLImport);
        copyLevels(*instances[i]->ovr.levels, *levels);
    }
}

void handOverBullets(const TListDefsArray& table, XParamBlock* block) {
    const auto& bullets = table.bullets();
    if (bullets.empty() || block->listPics != nullptr) return;
    block->listPics = newRecordArray<XListPic>(bullets.size());
    block->listPicCount = static_cast<std::int16_t>(bullets.size());
    StopPollCounter stopPolls(kListsHandedOverBetweenStopPolls);
    for (std::size_t i = 0; i < bullets.size(); ++i) {
        stopPolls.step(__LINE__, unit::kWordMLImport);
        block->listPics[i].listPicBulletId = bullets[i]->pic.listPicBulletId;
        block->listPics[i].picture = clonePicture(bullets[i]->pic.picture);
    }
}

}  // namespace

void handOverLists(TListDefsArray& table, XParamBlock* block) {
    throwIfNullObject(block, __LINE__, unit::kWordMLImport);
    static_assert(TListDefsArray::kMaxEntries <= 32767, "the block counts each kind with 16 bits");
    handOverDefinitions(table, block);
    handOverInstances(table, block);
    handOverBullets(table, block);
}

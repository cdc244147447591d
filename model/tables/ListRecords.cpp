#include "model/tables/ListRecords.h"

#include <cstddef>
#include <cstring>
#include <exception>
#include <new>
#include <utility>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/memory/Memory.h"
#include "model/BoundedCount.h"
#include "model/records/PackedRecord.h"
#include "model/tables/DocumentRecordTables.h"

namespace {
const XListLevel kClearedLevel{};

bool isLevelIndex(int index) { return index >= 0 && index < kListLevels; }

std::int32_t releaseLevelText(XListLevel& level) {
    if (level.levelText == nullptr) return 0;
    freeMemory(level.levelText);
    return 1;
}

// A cleared block of `bytes` bytes of the memory layer; null when memory lacks.
void* newClearedBlock(std::size_t bytes) {
    void* block = allocMemory(static_cast<std::int32_t>(bytes));
    if (block != nullptr) std::memset(block, 0, bytes);
    return block;
}

// Only the level's text, of all its fields: freeing thousands of lists reads nothing else.
char16_t* definitionLevelText(const XListDef& definition, int index) {
    char16_t* text = nullptr;
    if (isLevelIndex(index) && definition.levels[index] != nullptr)
        definition.levels[index]->unpackPart(&text, sizeof(XListLevel), offsetof(XListLevel, levelText), sizeof text);
    return text;
}

}  // namespace

std::int32_t releaseLevelTexts(XListLevel (&levels)[kListLevels]) {
    std::int32_t freed = 0;
    for (XListLevel& level : levels) freed += releaseLevelText(level);
    return freed;
}

XListLevel definitionLevel(const XListDef& definition, int index) {
    // Unpacking writes every byte of the record, or clears it: clearing it first would write it twice. One
    // record is answered on every path, so it is made in the caller's place, never copied.
    XListLevel level;
    if (isLevelIndex(index) && definition.levels[index] != nullptr) {
        definition.levels[index]->unpack(&level, sizeof level);
    } else {
        std::memset(static_cast<void*>(&level), 0, sizeof level);
    }
    return level;
}

void unpackDefinitionLevelHead(const XListDef& definition, int index, XListLevel& level) {
    if (!isLevelIndex(index) || definition.levels[index] == nullptr) {
        std::memset(static_cast<void*>(&level), 0, kListLevelHeadBytes);
        return;
    }
    definition.levels[index]->unpackPart(&level, sizeof level, 0, kListLevelHeadBytes);
}

DefinitionLevelEdit::DefinitionLevelEdit(XListDef& definition, int index)
    : definition(definition), index(index), exceptionsAtStart(std::uncaught_exceptions()),
      level(definitionLevel(definition, index)), textAtStart(level.levelText) {}

DefinitionLevelEdit::~DefinitionLevelEdit() noexcept(false) {
    if (std::uncaught_exceptions() == exceptionsAtStart) {
        storeOrReleaseNewText();
        return;
    }
    try {
        storeOrReleaseNewText();
    } catch (...) {
        // Already leaving by an exception: a second one would end the program.
    }
}

// A level owns its text: a text the edit gave it goes with the level when the level cannot be stored,
// for nothing else holds it then.
void DefinitionLevelEdit::storeOrReleaseNewText() {
    try {
        store();
    } catch (...) {
        if (level.levelText != textAtStart) releaseLevelText(level);
        throw;
    }
}

void DefinitionLevelEdit::store() {
    if (!isLevelIndex(index)) return;
    // Packing works in a vector of its own: lacking memory there is lacking memory all the same.
    PackedRecord packed = raisingOutOfMemory(__LINE__, unit::kCommon, [&] { return PackedRecord(&level, sizeof level); });
    PackedRecord*& slot = definition.levels[index];
    if (slot == nullptr) {
        slot = new (std::nothrow) PackedRecord();
        throwIfNull(slot, __LINE__, unit::kCommon);
    }
    *slot = std::move(packed);
}

DefinitionLevelEdit editDefinitionLevel(XListDef& definition, int index) {
    return DefinitionLevelEdit(definition, index);
}

void dropDefinitionLevel(XListDef& definition, int index) {
    if (!isLevelIndex(index)) return;
    delete definition.levels[index];
    definition.levels[index] = nullptr;
}

// The lists are freed as a conversion ends, or as Stop ends it, and thousands of lists hold nine levels of
// some kilobytes each: of a level only its text is read, and a level never set is not read at all.
std::int32_t releaseDefinitionLevels(XListDef& definition) {
    std::int32_t freed = 0;
    for (int index = 0; index < kListLevels; ++index) {
        if (definition.levels[index] == nullptr) continue;
        if (char16_t* text = definitionLevelText(definition, index)) {
            freeMemory(text);
            ++freed;
        }
        dropDefinitionLevel(definition, index);
    }
    return freed;
}

const XListLevels& overrideLevels(const XListOvr& listOverride) {
    static const XListLevels cleared{};
    return listOverride.levels != nullptr ? *listOverride.levels : cleared;
}

XListLevels* ownOverrideLevels(XListOvr& listOverride) {
    if (listOverride.levels != nullptr) return listOverride.levels;
    listOverride.levels = static_cast<XListLevels*>(newClearedBlock(sizeof(XListLevels)));
    return listOverride.levels;
}

std::int32_t releaseOverrideLevels(XListOvr& listOverride) {
    if (listOverride.levels == nullptr) return 0;
    const std::int32_t freed = releaseLevelTexts(*listOverride.levels);
    freeMemory(listOverride.levels);
    listOverride.levels = nullptr;
    return freed;
}

bool replacesLevel(const XListOvr& listOverride, int index) {
    return listOverride.levels != nullptr && index >= 0 && index < kListLevels &&
           !equalXListLevel((*listOverride.levels)[index], kClearedLevel);
}

bool restartsLevel(const XListOvr& listOverride, int index) {
    return listOverride.listOverrideCount > 0 && index >= 0 && index < kListLevels &&
           listOverride.startOverride[index] != 0;
}

std::int32_t listArrayCapacity(const void* array, std::int32_t recordSize) {
    if (array == nullptr || recordSize <= 0) return 0;
    return memorySize(array) / recordSize;
}

std::int32_t clampListCount(std::int32_t count, const void* array, std::int32_t recordSize) {
    return boundedCount(count, listArrayCapacity(array, recordSize));
}

bool equalXListLevel(const XListLevel& a, const XListLevel& b) {
    return equalRecords(kXListLevelTable, &a, &b);
}

bool equalXListDef(const XListDef& a, const XListDef& b) {
    return equalRecords(kXListDefTable, &a, &b);
}

bool equalXListOvr(const XListOvr& a, const XListOvr& b) {
    return equalRecords(kXListOvrTable, &a, &b);
}

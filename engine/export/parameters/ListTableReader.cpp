#include "engine/export/parameters/ListTableReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <new>

#include "engine/export/parameters/RequiredElement.h"
#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/StopPoll.h"
#include "foundation/memory/Memory.h"
#include "model/CPicture.h"
#include "model/records/RecordKeys.h"
#include "model/records/character/XFormReader.h"
#include "model/records/paragraph/XRuleReader.h"
#include "model/storage/CStream.h"
#include "model/storage/ElementImage.h"
#include "model/storage/IndexedKeyNames.h"
#include "model/storage/IndexedName.h"
#include "model/tables/DocumentRecordTables.h"

namespace {

// A cleared array of count records for the block. When it cannot be had the count goes back to 0, so
// the block's disposal never walks a missing array.
template <typename Record>
Record* newListArray(std::int16_t& count, std::int32_t line) {
    const std::int64_t bytes = static_cast<std::int64_t>(count) * static_cast<std::int64_t>(sizeof(Record));
    void* array = bytes <= INT32_MAX ? allocMemory(static_cast<std::int32_t>(bytes)) : nullptr;
    if (array == nullptr) {
        count = 0;
        throwFail(result::kOutOfMemory, line, unit::kExportEngine);
    }
    std::memset(array, 0, static_cast<std::size_t>(bytes));
    return static_cast<Record*>(array);
}

// Whether the record stores its level `index`: a definition leaves out the levels it never set, an
// override all nine when it replaces none.
bool storesLevel(CStream& element, std::int32_t index) {
    return raisingOutOfMemory(__LINE__, unit::kExportEngine, [&] {
        return element.findOwnChild(IndexedName("LEVEL%03d", index).c_str(), nullptr, nullptr, 0) != nullptr;
    });
}

// A level left out reads as a cleared one.
void readLevels(CStream& element, XListLevel (&levels)[kListLevels]) {
    for (std::int32_t level = 0; level < kListLevels; ++level)
        if (storesLevel(element, level)) readListLevel(element, level, levels[level]);
}

// A definition keeps only the levels it stores that are more than a cleared level: one that gives a
// level nothing costs no memory for it.
void readDefinitionLevels(CStream& element, XListDef& definition) {
    static const XListLevel cleared{};
    for (std::int32_t index = 0; index < kListLevels; ++index) {
        if (!storesLevel(element, index)) continue;
        bool keepsNothing = false;
        {
            auto level = editDefinitionLevel(definition, index);
            readListLevel(element, index, *level);
            keepsNothing = equalXListLevel(*level, cleared);
        }
        if (keepsNothing) dropDefinitionLevel(definition, index);
    }
}

void readDefinitions(CStream& lists, XParamBlock& block) {
    lists.readValues(nullptr, nullptr, "listDefCount %d", &block.listDefCount);
    if (block.listDefCount <= 0) return;
    block.listDefs = newListArray<XListDef>(block.listDefCount, __LINE__);
    for (std::int32_t i = 0; i < block.listDefCount; ++i) {
        raiseIfStopRequested(__LINE__, unit::kExportEngine);
        RequiredElement element(lists, IndexedName("LISTDEF%03d", i).c_str());
        readRecordKeys(*element, kXListDefTable, &block.listDefs[i]);
        readDefinitionLevels(*element, block.listDefs[i]);
    }
}

// The start override keys' names, level by level, and the letter of their values.
struct StartOverrideKeys {
    const FieldSpec& row = tableRow(kXListOvrTable, "startOverride");
    IndexedKeyNames<kListLevels> names{row.key};
};

// The value of each level's key that the library element carries, found in one walk over its attributes:
// an override carries dozens of keys, and a search by name for each level cost a walk over all of them.
// The first attribute of a name is the level's, as a search by name finds it. Answers false when a
// value must be read by name: an element kept as an image, or a value in several pieces.
bool findStartOverrideValues(CStream& element, const IndexedKeyNames<kListLevels>& keys,
                             std::array<const char*, kListLevels>& values) {
    const xmlNode* node = element.getNode();
    if (element.getImage() != nullptr || node == nullptr || node->type != XML_ELEMENT_NODE ||
        ElementImages::of(node) != nullptr)
        return false;
    std::array<bool, kListLevels> found{};
    bool joined = false;
    visitAttributes(node, [&](const char* name, const char* value) {
        const int level = keys.indexOf(name);
        if (level < 0 || found[level]) return;
        found[level] = true;
        values[level] = value;
        if (value == nullptr) joined = true;
    });
    return !joined;
}

void readStartOverrides(CStream& element, XListOvr& listOverride) {
    static const StartOverrideKeys keys;
    const char letter = keys.row.letter;
    std::array<const char*, kListLevels> values{};
    if (!findStartOverrideValues(element, keys.names, values)) {
        for (std::int32_t level = 0; level < kListLevels; ++level)
            element.readAttribute(keys.names.name(level), letter, &listOverride.startOverride[level]);
        return;
    }
    for (std::int32_t level = 0; level < kListLevels; ++level) {
        if (values[level] != nullptr) element.readAttributeValue(values[level], letter, &listOverride.startOverride[level]);
    }
}

bool allCleared(const XListLevels& levels) {
    static const XListLevel cleared{};
    return std::all_of(std::begin(levels), std::end(levels), [](const XListLevel& level) { return equalXListLevel(level, cleared); });
}

// An override keeps the levels it stores only when one of them is more than a cleared level, as the
// override of a document that replaces no level stores them.
void readOverrideLevels(CStream& element, XListOvr& listOverride) {
    bool storesAny = false;
    for (std::int32_t index = 0; index < kListLevels && !storesAny; ++index) storesAny = storesLevel(element, index);
    if (!storesAny) return;
    XListLevels* levels = ownOverrideLevels(listOverride);
    throwIfNull(levels, __LINE__, unit::kExportEngine);
    readLevels(element, *levels);
    if (allCleared(*levels)) releaseOverrideLevels(listOverride);
}

void readOverrides(CStream& lists, XParamBlock& block) {
    lists.readValues(nullptr, nullptr, "listOvrCount %d", &block.listOvrCount);
    if (block.listOvrCount <= 0) return;
    block.listOvrs = newListArray<XListOvr>(block.listOvrCount, __LINE__);
    for (std::int32_t i = 0; i < block.listOvrCount; ++i) {
        raiseIfStopRequested(__LINE__, unit::kExportEngine);
        RequiredElement element(lists, IndexedName("LISTOVR%03d", i).c_str());
        readRecordKeys(*element, kXListOvrTable, &block.listOvrs[i]);
        readStartOverrides(*element, block.listOvrs[i]);
        readOverrideLevels(*element, block.listOvrs[i]);
    }
}

// The picture writes "fName" first whenever there is one; a bullet without it had no picture.
void readBulletPicture(CStream& element, XListPic& bullet) {
    if (!hasAttribute(element, "fName")) return;
    bullet.picture = new (std::nothrow) CPicture();
    throwIfNull(bullet.picture, __LINE__, unit::kExportEngine);
    throwIfError(bullet.picture->readFromStorage(&element), __LINE__, unit::kExportEngine);
}

void readPictureBullets(CStream& lists, XParamBlock& block) {
    lists.readValues(nullptr, nullptr, "listPicCount %d", &block.listPicCount);
    if (block.listPicCount <= 0) return;
    block.listPics = newListArray<XListPic>(block.listPicCount, __LINE__);
    for (std::int32_t i = 0; i < block.listPicCount; ++i) {
        raiseIfStopRequested(__LINE__, unit::kExportEngine);
        RequiredElement element(lists, IndexedName("LISTPIC%03d", i).c_str());
        readBulletPicture(*element, block.listPics[i]);
        readRecordKeys(*element, kXListPicTable, &block.listPics[i]);
    }
}
}  // namespace

void readListLevel(CStream& parent, std::int32_t index, XListLevel& level) {
    RequiredElement element(parent, IndexedName("LEVEL%03d", index).c_str());
    char16_t* text = nullptr;
    std::int32_t length = 0;
    element->readValues(&text, &length, nullptr);
    level.levelText = text;
    level.levelTextLength = text != nullptr ? length : 0;
    readRecordKeys(*element, kXListLevelTable, &level);
    {
        RequiredElement form(*element, "levelForm");
        throwIfError(readXForm(&*form, &level.levelForm), __LINE__, unit::kExportEngine);
    }
    RequiredElement rule(*element, "levelRule");
    throwIfError(readXRule(&*rule, &level.levelRule), __LINE__, unit::kExportEngine);
}

// Thousands of lists take seconds to read back: Stop is heard between two.
void readListTables(CStream& documentElement, XParamBlock& block) {
    RequiredElement lists(documentElement, "LISTS");
    readDefinitions(*lists, block);
    readOverrides(*lists, block);
    readPictureBullets(*lists, block);
}

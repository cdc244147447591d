/*
 * Stores the list tables of a parameter block as a tree of named child elements: one "LISTS"
 * element under the document element, and below it a numbered element for each definition,
 * override and picture bullet. Definitions and overrides both hand their levels to the same level
 * writer, so a level has one stored form wherever it hangs. The block travels down with the calls
 * because the character and paragraph record writers at the bottom take it. Each element is held
 * by a local object, so a parent stays alive for as long as its children are being written.
 */
#include "engine/import/ListTableWriter.h"

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/StopPoll.h"
#include "model/CPicture.h"
#include "model/records/RecordWriting.h"
#include "model/records/character/XFormWriter.h"
#include "model/records/paragraph/XRuleWriter.h"
#include "model/storage/IndexedName.h"

namespace {

// Used for overrides, whose levels come as one whole array: all of them are written, LEVEL000 to
// LEVEL008, with none skipped.
void writeLevels(CStream& element, const XListLevel (&levels)[kListLevels], XParamBlock* block) {
    for (int level = 0; level < kListLevels; ++level) writeListLevel(element, level, levels[level], block);
}

// The element is numbered by the definition's place in the table, not by its ids, which are stored
// as values. The number is padded to at least three digits: place 7 gives LISTDEF007, place 1200
// gives LISTDEF1200.
void writeDefinition(CStream& lists, std::int32_t index, const XListDef& definition, XParamBlock* block) {
    ChildElement element(lists, IndexedName("LISTDEF%03d", index).c_str());
    element->writeValues(nullptr, 0,
                         "XListDef_listDefId %l XListDef_listId %l XListDef_listTemplateId %l XListDef_listSimple %d "
                         "XListDef_listMultiLevel %d XListDef_listHybrid %d XListDef_listRestartHdn %d "
                         "XListDef_listName %s XListDef_listStyleId %s XListDef_listStyleName %s",
                         definition.listDefId, definition.listId, definition.listTemplateId, definition.listSimple,
                         definition.listMultiLevel, definition.listHybrid, definition.listRestartHdn,
                         definition.listName, definition.listStyleId, definition.listStyleName);
    // A level the definition never set is left out: it reads back as the cleared level it is, and a
    // definition of one level stores one, not nine.
    for (int level = 0; level < kListLevels; ++level)
        if (definition.levels[level] != nullptr) writeListLevel(*element, level, definitionLevel(definition, level), block);
}

void writeOverride(CStream& lists, std::int32_t index, const XListOvr& listOverride, XParamBlock* block) {
    ChildElement element(lists, IndexedName("LISTOVR%03d", index).c_str());
    element->writeValues(nullptr, 0, "XListOvr_listIlst %l XListOvr_listIlfo %l XListOvr_listOverrideCount %d",
                         listOverride.listIlst, listOverride.listIlfo, listOverride.listOverrideCount);
    for (int level = 0; level < kListLevels; ++level) {
        // The name is formatted twice. The doubled percent sign survives the first pass, so level
        // 3 gives "XListOvr_startOverride003 %d", which writeValues then takes as its own format.
        // Every level's value is written, whatever listOverrideCount says.
        element->writeValues(nullptr, 0, IndexedName("XListOvr_startOverride%03d %%d", level).c_str(),
                             listOverride.startOverride[level]);
    }
    // Most overrides replace no level and store none.
    if (listOverride.levels != nullptr) writeLevels(*element, *listOverride.levels, block);
}

void writePictureBullet(CStream& lists, std::int32_t index, const XListPic& bullet) {
    ChildElement element(lists, IndexedName("LISTPIC%03d", index).c_str());
    // A bullet without a picture still gets its element and its id.
    if (bullet.picture != nullptr) bullet.picture->writeToStorage(&*element);
    element->writeValues(nullptr, 0, "XListPic_listPicBulletId %l", bullet.listPicBulletId);
}
}  // namespace

void writeListLevel(CStream& parent, std::int32_t index, const XListLevel& level, XParamBlock* block) {
    ChildElement element(parent, IndexedName("LEVEL%03d", index).c_str());
    // A length without text, or a negative one, stores no text.
    const bool hasText = level.levelText != nullptr && level.levelTextLength > 0;
    element->writeValues(hasText ? level.levelText : nullptr, hasText ? level.levelTextLength : 0,
                         "XListLevel_levelStartAt %d XListLevel_levelNfc %d XListLevel_levelJc %d "
                         "XListLevel_levelNfcn %d XListLevel_levelJcn %d XListLevel_levelOld %d XListLevel_levelPrev %d "
                         "XListLevel_levelPrevSpace %d XListLevel_levelIndent %d XListLevel_levelSpace %d "
                         "XListLevel_levelnumbers %s XListLevel_levelTplc %l XListLevel_levelTentative %d "
                         "XListLevel_levelFollow %d XListLevel_levelLegal %d XListLevel_levelNoRestart %d "
                         "XListLevel_levelHasPicture %d XListLevel_levelPicture %d",
                         level.levelStartAt, level.levelNfc, level.levelJc, level.levelNfcn, level.levelJcn,
                         level.levelOld, level.levelPrev, level.levelPrevSpace, level.levelIndent, level.levelSpace,
                         level.levelnumbers, level.levelTplc, level.levelTentative, level.levelFollow,
                         level.levelLegal, level.levelNoRestart, level.levelHasPicture, level.levelPicture);
    {
        // The inner braces end the life of the "levelForm" element before its sibling "levelRule"
        // is opened under the same level.
        ChildElement form(*element, "levelForm");
        throwIfError(writeXForm(&*form, &level.levelForm, block), __LINE__, unit::kImportEngine);
    }
    ChildElement rule(*element, "levelRule");
    throwIfError(writeXRule(&*rule, &level.levelRule, block), __LINE__, unit::kImportEngine);
}

// Thousands of lists take seconds to store: Stop is heard between two.
void writeListTables(XParamBlock& block, CStream& documentElement) {
    ChildElement lists(documentElement, "LISTS");
    // The count is written before the table pointer is tested, so a null table still leaves its
    // count here, with no LISTDEF elements after it. The overrides and bullets below follow the
    // same pattern.
    lists->writeValues(nullptr, 0, "listDefCount %d", block.listDefCount);
    if (block.listDefs != nullptr) {
        for (std::int32_t i = 0; i < block.listDefCount; ++i) {
            raiseIfStopRequested(__LINE__, unit::kImportEngine);
            writeDefinition(*lists, i, block.listDefs[i], &block);
        }
    }
    lists->writeValues(nullptr, 0, "listOvrCount %d", block.listOvrCount);
    if (block.listOvrs != nullptr) {
        for (std::int32_t i = 0; i < block.listOvrCount; ++i) {
            raiseIfStopRequested(__LINE__, unit::kImportEngine);
            writeOverride(*lists, i, block.listOvrs[i], &block);
        }
    }
    lists->writeValues(nullptr, 0, "listPicCount %d", block.listPicCount);
    if (block.listPics != nullptr) {
        for (std::int32_t i = 0; i < block.listPicCount; ++i) {
            raiseIfStopRequested(__LINE__, unit::kImportEngine);
            writePictureBullet(*lists, i, block.listPics[i]);
        }
    }
}

// The list table and the list override table of the document head, both always written, also without
// any list. A list definition is written with its levels (number format, alignment, start, number text,
// changed character and paragraph properties); a definition that only refers to a numbering style takes
// its levels from the definition that defines that style. Paragraphs name a list by an override's
// number ("\ls"); an override names its definition by "\listid".
//
// A list number that restarts its list's numbering (a start value on some level) is written as a list of
// its own, a copy of its definition under a fresh list id with those start values: readers number
// separate lists separately, while start values inside an override are not honoured by all of them.
// The body's later paragraphs that count on from such a restart are written with its number
// (RTFListContinuation.h).
// A list number that replaces levels of its definition writes them in its override ("\lfolevel"), one
// group for each level up to the last it replaces, since readers place the groups by their order; when
// it also restarts the numbering, its own list takes the replaced levels instead.
//
// A level that names no font, size or colour for its number is drawn, by Word, in those of each
// paragraph's mark; readers that take a number's look from the list table alone get the ones the
// level's paragraphs share, gathered while the body was written.
#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_set>
#include <vector>

#include "export/numbering/NumberFormatCodes.h"
#include "export/rtf/CRTFFile.h"
#include "export/rtf/head/RTFDefinitionLevels.h"
#include "export/rtf/head/RTFFontNumber.h"
#include "export/rtf/head/RTFLevelFollow.h"
#include "export/rtf/head/RTFLevelText.h"
#include "export/rtf/head/RTFListNumberOverrides.h"
#include "export/rtf/head/RTFTableEntryName.h"
#include "export/rtf/text/RTFCharacterPropertyChanges.h"
#include "export/rtf/text/RTFParagraphPropertyChanges.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/StopPoll.h"
#include "model/params/ParamBlockTables.h"
#include "model/params/XParamBlock.h"
#include "model/tables/ListRecords.h"

namespace {

// \levelnfc is read by every RTF reader and \levelnfcn by those that know the later formats, which prefer
// it. The formats added after the first list tables (hex, chicago, and the Hindi, Thai, Vietnamese,
// dashed and Russian forms) are unknown to many readers, which then write no number at all: for them the
// older word says decimal, and \levelnfcn keeps the format.
std::int16_t olderReadersFormat(std::int16_t format) {
    const bool laterFormat = format == numberformat::kHex || format == numberformat::kChicago ||
                             (format >= numberformat::kHindiVowels && format < numberformat::kNone);
    return laterFormat ? numberformat::kDecimal : format;
}

bool isEmpty(const char (&text)[kListNameBytes]) {
    return text[0] == '\0';
}

// The list id under which each definition is written: its own, or, when an earlier definition has
// the same one (documents that state no list ids give every definition 0), a fresh one above every
// definition's; readers take a shared id for one list and would number two lists as one.
std::vector<std::int32_t> definitionListIds(const XParamBlock& block, std::int32_t definitions, long long& fresh) {
    fresh = std::numeric_limits<std::int32_t>::min();
    for (std::int32_t i = 0; i < definitions; ++i) fresh = std::max<long long>(fresh, block.listDefs[i].listId);
    std::vector<std::int32_t> ids = raisingOutOfMemory(
        __LINE__, unit::kRtfExport, [&] { return std::vector<std::int32_t>(static_cast<std::size_t>(definitions), 0); });
    // Fresh ids lie above every definition's own: only an earlier definition's own id can be taken.
    std::unordered_set<std::int32_t> earlier;
    for (std::int32_t i = 0; i < definitions; ++i) {
        raiseIfStopRequested(__LINE__, unit::kRtfExport);
        const std::int32_t own = block.listDefs[i].listId;
        ids[i] = own;
        const bool taken = raisingOutOfMemory(__LINE__, unit::kRtfExport, [&] { return !earlier.insert(own).second; });
        // With no id left above the others the shared id stays.
        if (taken && fresh < std::numeric_limits<std::int32_t>::max()) ids[i] = static_cast<std::int32_t>(++fresh);
    }
    return ids;
}

// The list id under which each override is written: its definition's, a fresh one above every
// definition's for an override that restarts the numbering, or 0 when it names no definition.
std::vector<std::int32_t> overrideListIds(const XParamBlock& block, const ListNumberIndex& numbers,
                                          const std::vector<std::int32_t>& definitionIds, long long fresh,
                                          std::int32_t overrides, std::vector<bool>& restarted) {
    std::vector<std::int32_t> ids = raisingOutOfMemory(__LINE__, unit::kRtfExport, [&] {
        restarted.assign(static_cast<std::size_t>(overrides), false);
        return std::vector<std::int32_t>(static_cast<std::size_t>(overrides), 0);
    });
    for (std::int32_t i = 0; i < overrides; ++i) {
        raiseIfStopRequested(__LINE__, unit::kRtfExport);
        const XListOvr& entry = block.listOvrs[i];
        const XListDef* definition = numbers.definitionOf(entry, block);
        if (definition == nullptr) continue;
        ids[i] = definitionIds[static_cast<std::size_t>(definition - block.listDefs)];
        // With no id left above the others the list number is written plainly.
        if (restartsNumbering(entry) && fresh < std::numeric_limits<std::int32_t>::max()) {
            ids[i] = static_cast<std::int32_t>(++fresh);
            restarted[i] = true;
        }
    }
    return ids;
}

}  // namespace

void CRTFFile::writeListTables() {
    const std::int32_t definitions = clampListCount(block->listDefCount, block->listDefs, sizeof(XListDef));
    const std::int32_t overrides = clampListCount(block->listOvrCount, block->listOvrs, sizeof(XListOvr));
    long long fresh = 0;
    const std::vector<std::int32_t> definitionIds = definitionListIds(*block, definitions, fresh);
    std::vector<bool> restarted;
    const ListNumberIndex& numbers = listNumbers();
    const std::vector<std::int32_t> listIds =
        overrideListIds(*block, numbers, definitionIds, fresh, overrides, restarted);
    writeFormat("{\\*\\listtable");
    writeListPictures();
    // Thousands of lists take a while: Stop is heard between two.
    for (std::int32_t i = 0; i < definitions; ++i) {
        raiseIfStopRequested(__LINE__, unit::kRtfExport);
        writeListDefinition(block->listDefs[i], definitionIds[i], nullptr);
    }
    for (std::int32_t i = 0; i < overrides; ++i) {
        raiseIfStopRequested(__LINE__, unit::kRtfExport);
        if (!restarted[i]) continue;
        const XListOvr& entry = block->listOvrs[i];
        writeListDefinition(*numbers.definitionOf(entry, *block), listIds[i], &entry);
    }
    writeFormat("}");
    writeFormat("{\\*\\listoverridetable");
    for (std::int32_t i = 0; i < overrides; ++i) {
        raiseIfStopRequested(__LINE__, unit::kRtfExport);
        const XListOvr& entry = block->listOvrs[i];
        // The start values and replaced levels went into the list of its own.
        XListDef* definition = restarted[i] ? nullptr : numbers.definitionOf(entry, *block);
        writeListOverride(entry, listIds[i], restarted[i], definition);
    }
    writeFormat("}");
}

void CRTFFile::writeListOverride(const XListOvr& entry, std::int32_t listId, bool restarted, XListDef* definition) {
    const int span = definition != nullptr ? replacedLevelSpan(entry) : 0;
    if (span == 0) {
        const std::int16_t levelOverrides = restarted ? 0 : entry.listOverrideCount;
        writeFormat("{\\listoverride\\listid%d\\listoverridecount%d\\ls%d}", listId, levelOverrides, entry.listIlfo);
        return;
    }
    writeFormat("{\\listoverride\\listid%d\\listoverridecount%d", listId, span);
    const XListDef& resolved = *findListDefByName(definition, block, listNumbers());
    for (int i = 0; i < span; ++i) {
        writeFormat("{\\lfolevel");
        if (replacesLevel(entry, i)) {
            const XListLevel& level = (*entry.levels)[i];
            writeFormat("\\listoverrideformat");
            writeListLevel(level, resolved, i, level.levelStartAt);
        }
        writeFormat("}");
    }
    writeFormat("\\ls%d}", entry.listIlfo);
}

void CRTFFile::writeListDefinition(XListDef& definition, std::int32_t listId, const XListOvr* restarting) {
    int levels = kListLevels;
    writeFormat("{\\list\\listemplateid%d", definition.listTemplateId);
    if (definition.listSimple == 1) {
        writeFormat("\\listsimple");
        if (definition.listMultiLevel != 1) {
            writeFormat("1");
            levels = 1;
        }
    } else if (definition.listHybrid == 1) {
        writeFormat("\\listhybrid");
    }
    const XListDef& resolved = *findListDefByName(&definition, block, listNumbers());
    RTFDefinitionLevels definitionLevels;
    for (int i = 0; i < levels; ++i) {
        const bool replaced = restarting != nullptr && replacesLevel(*restarting, i);
        const XListLevel& level = replaced ? (*restarting->levels)[i] : definitionLevels.level(resolved, i);
        const std::int16_t restart = restarting != nullptr ? restarting->startOverride[i] : 0;
        writeListLevel(level, resolved, i, restart != 0 ? restart : level.levelStartAt);
    }
    const std::string name = rtfTableEntryName(definition.listName, sizeof definition.listName);
    writeFormat("{\\listname %s;}\\listid%d", name.c_str(), listId);
    if (!isEmpty(definition.listStyleId)) {
        writeFormat("\\liststyleid%d", resolved.listId);
    } else if (!isEmpty(definition.listStyleName) && restarting == nullptr) {
        const std::string styleName = rtfTableEntryName(definition.listStyleName, sizeof definition.listStyleName);
        writeFormat("{\\*\\liststylename %s;}", styleName.c_str());
    }
    writeFormat("}");
}

void CRTFFile::writeListLevel(const XListLevel& level, const XListDef& resolved, int index, std::int16_t startAt) {
    writeFormat("{\\listlevel\\levelnfc%d\\levelnfcn%d\\leveljc%d\\leveljcn%d", olderReadersFormat(level.levelNfc), level.levelNfcn,
                level.levelJc, level.levelJcn);
    writeFormat("\\levelfollow%d\\levelstartat%d\\levelspace%d\\levelindent%d", rtfLevelFollow(level.levelFollow),
                startAt, level.levelSpace, level.levelIndent);
    if (level.levelText != nullptr) {
        const RTFLevelText text = buildRTFLevelText(level.levelText, level.levelTextLength);
        writeFormat("{\\leveltext");
        if (resolved.listHybrid == 1) writeFormat("\\leveltemplateid%d", level.levelTplc);
        writeFormat("\\'%02x", static_cast<unsigned>(text.count));
        writeBytes(text.text.data(), static_cast<std::int32_t>(text.text.size()));
        writeFormat(";}{\\levelnumbers");
        writeBytes(text.numbers.data(), static_cast<std::int32_t>(text.numbers.size()));
        writeFormat(";}");
    }
    if (level.levelHasPicture == 1) writeFormat("\\levelpicture%d", level.levelPicture);
    writeRTFCharacterProps(*this, *block, level.levelForm);
    const RTFListMarks::Look marks = listMarks.lookOf(resolved.listDefId, index);
    writeRTFUnchangedLook(*this, level.levelForm, marks.font, marks.size, marks.colour);
    writeRTFParagraphProps(*this, *block, level.levelRule);
    writeFormat("}");
}

void CRTFFile::noteListMark(const XForm& form, const XRule& rule) {
    const XLevel& level = rule.level;
    if (level.ls == 0 || level.ilvl < 0 || level.ilvl >= kListLevels) return;
    XListDef* definition = listNumbers().definitionOfNumber(level.ls, *block);
    if (definition == nullptr) return;
    const XListDef* resolved = findListDefByName(definition, block, listNumbers());
    listMarks.note(resolved->listDefId, level.ilvl, rtfFontNumber(form, *block), form.txtSize, form.txtFore);
}

std::int32_t CRTFFile::writtenListNumber(std::int32_t listNumber) {
    return listContinuation.numberFor(listNumber, *block, listNumbers());
}

const ListNumberIndex& CRTFFile::listNumbers() {
    if (!listNumberIndex.indexes(*block)) listNumberIndex = ListNumberIndex(*block);
    return listNumberIndex;
}

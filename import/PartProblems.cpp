#include "import/PartProblems.h"

#include <algorithm>
#include <climits>
#include <unordered_set>

#include "foundation/encoding/Utf8Codec.h"
#include "foundation/text/ShownFileName.h"
#include "foundation/text/TextFormat.h"
#include "model/params/XParamBlock.h"
#include "package/CRelationshipsTable.h"
#include "package/DamagedPart.h"
#include "package/PartName.h"
#include "package/PartState.h"

namespace {
// The kind of warning that tells a part of each role without content left out.
struct RoleKind {
    PartRole role;
    WarningKind kind;
};
constexpr RoleKind kRoleKinds[] = {
    {PartRole::formatting, WarningKind::partFormattingLeftOut},
    {PartRole::listStyles, WarningKind::partListStylesLeftOut},
    {PartRole::properties, WarningKind::partPropertiesLeftOut},
    {PartRole::applicationProperties, WarningKind::partApplicationPropertiesLeftOut},
    {PartRole::embeddedDocument, WarningKind::embeddedDocumentLeftOut},
};

WarningKind warningKindOf(PartRole role) {
    for (const RoleKind& row : kRoleKinds) {
        if (row.role == role) return row.kind;
    }
    return WarningKind::partFormattingLeftOut;  // a content part is never left out; formatting is the least it could be
}

// The part's name as a message shows a name (ShownFileName.h), in UTF-8 for the sentence's '%s'.
std::string shownPartName(const std::string& part) {
    return utf16ToUtf8String(shownFileName(utf8ToUtf16String(part)));
}

// Adds the warning of the kind's sentence for the part to the block's: the part is its place.
template <typename... Values>
void addPartWarning(XParamBlock& block, WarningKind kind, WarningSentence sentence, const std::string& part,
                    const Values&... more) {
    const std::string shown = shownPartName(part);
    addWarning(block, kind, part, formatUniResourceToString(sentenceOf(kind, sentence), shown.c_str(), more...));
}
}  // namespace

bool checkPartRead(const CRelationshipsTable& package, XParamBlock& block, std::int16_t code, const std::string& part,
                   PartRole role, std::int32_t line, const char* unit) {
    switch (partStateOf(code)) {
    case PartState::read:
        return true;
    case PartState::missing:
        return false;
    case PartState::damaged:
        break;
    }
    raiseIfLackOfMemory(package, code, part, line, unit);
    if (role == PartRole::content || isDamagedPackage(code)) raiseDamagedPart(package, code, part, line, unit);
    const XmlReadRefusal* refusal = code == kXmlRefusedCode ? package.xmlRefusalOf(part) : nullptr;
    // A part whose XML the read refused is told with what was refused (an entity, too deep a nesting...).
    if (refusal != nullptr) warnPartLeftOutSince(block, part, role, xmlRefusalReason(*refusal));
    else warnPartLeftOut(block, part, role);
    return false;
}

void warnPartsStoredTwice(const CRelationshipsTable& package, XParamBlock& block,
                          const std::vector<std::string>& partsNotRead) {
    std::unordered_set<std::string> notRead;
    for (const std::string& part : partsNotRead) notRead.insert(comparablePartName(part));
    for (const std::string& part : package.sharedParts())
        if (!notRead.contains(comparablePartName(part))) addPartWarning(block, WarningKind::partStoredTwice, WarningSentence::one, part);
}

void warnPartLeftOut(XParamBlock& block, const std::string& part, PartRole role) {
    addPartWarning(block, warningKindOf(role), WarningSentence::partDamaged, part);
}

void warnPartMissing(XParamBlock& block, const std::string& part, PartRole role) {
    addPartWarning(block, warningKindOf(role), WarningSentence::partMissing, part);
}

void warnPartLeftOutSince(XParamBlock& block, const std::string& part, PartRole role, const std::u16string& reason) {
    addPartWarning(block, warningKindOf(role), WarningSentence::partRefused, part, reason.c_str());
}

void warnListLabelsLeftOut(XParamBlock& block, const std::string& numberingPart) {
    addPartWarning(block, WarningKind::listLabelsLeftOut, WarningSentence::partMissing, numberingPart);
}

void warnEmbeddedDocumentPartsLeftOut(XParamBlock& block, const std::string& part) {
    addPartWarning(block, WarningKind::embeddedDocumentPartsLeftOut, WarningSentence::one, part);
}

// Told once a file: the depth is the storage's, the same for every table.
void warnTablesKeptAsParagraphs(XParamBlock& block, int levelsHeld) {
    constexpr WarningKind kind = WarningKind::tablesKeptAsParagraphs;
    addWarning(block, kind, std::string(),
               formatUniResourceToString(sentenceOf(kind, WarningSentence::one), levelsHeld, levelsHeld));
}

void warnStyleChainCut(XParamBlock& block, const std::string& styleName, int stylesFollowed) {
    constexpr WarningKind kind = WarningKind::styleChainsCut;
    addWarning(block, kind, std::string(),
               formatUniResourceToString(sentenceOf(kind, WarningSentence::one), styleName.c_str(), stylesFollowed,
                                         stylesFollowed));
}

void warnStyleChainLoop(XParamBlock& block, const std::string& styleName, int stylesInChain) {
    constexpr WarningKind kind = WarningKind::styleChainLoops;
    addWarning(block, kind, std::string(),
               formatUniResourceToString(sentenceOf(kind, WarningSentence::one), styleName.c_str(), stylesInChain));
}

namespace {
// Told once a workbook, counting every sheet's: the sheet of the first is its place. More values, where
// the kind's sentences take them, follow the cell.
template <typename... Values>
void warnCells(XParamBlock& block, WarningKind kind, std::int64_t count, const std::string& sheet,
               const std::string& cell, const Values&... more) {
    if (count == 1) {
        addWarning(block, kind, sheet,
                   formatUniResourceToString(sentenceOf(kind, WarningSentence::one), sheet.c_str(), cell.c_str(),
                                             more...));
        return;
    }
    // A count past what the message shows is shown as its largest.
    const auto shown = static_cast<std::int32_t>(std::min<std::int64_t>(count, INT32_MAX));
    addWarning(block, kind, sheet,
               formatUniResourceToString(sentenceOf(kind, WarningSentence::many), shown, sheet.c_str(), cell.c_str(),
                                         more...));
}
}  // namespace

void warnFormulasWithoutResult(XParamBlock& block, std::int64_t count, const std::string& sheet,
                               const std::string& cell) {
    warnCells(block, WarningKind::formulasWithoutResult, count, sheet, cell);
}

void warnFormulaResultsMayBeStale(XParamBlock& block, std::int64_t count, const std::string& sheet,
                                  const std::string& cell) {
    warnCells(block, WarningKind::formulaResultsMayBeStale, count, sheet, cell);
}

// The code is shown as a name is, so that a line end inside a quoted literal keeps the warning one line.
void warnCellsShownInGeneral(XParamBlock& block, std::int64_t count, const std::string& sheet,
                             const std::string& cell, std::u16string_view code) {
    const std::u16string shown = shownFileName(code);
    warnCells(block, WarningKind::cellsShownInGeneral, count, sheet, cell, shown.c_str());
}

// The part is the place: two sheets never share one part worth telling twice.
void warnSheetWithoutWorksheet(XParamBlock& block, const std::string& sheet, const std::string& part,
                               const std::string& root) {
    constexpr WarningKind kind = WarningKind::sheetWithoutWorksheet;
    const std::string shown = shownPartName(part);
    addWarning(block, kind, part,
               formatUniResourceToString(sentenceOf(kind, WarningSentence::one), sheet.c_str(), shown.c_str(),
                                 root.c_str()));
}

void warnCellsShownInWesternDigits(XParamBlock& block, std::int64_t count, const std::string& sheet,
                                   const std::string& cell, std::u16string_view code) {
    const std::u16string shown = shownFileName(code);
    warnCells(block, WarningKind::cellsShownInWesternDigits, count, sheet, cell, shown.c_str());
}

// The sheet is the place: each damaged sheet is told.
void warnSheetPartDamaged(XParamBlock& block, const std::string& sheet, const std::u16string& reason) {
    constexpr WarningKind kind = WarningKind::sheetPartDamaged;
    addWarning(block, kind, sheet,
               formatUniResourceToString(sentenceOf(kind, WarningSentence::one), sheet.c_str(), reason.c_str()));
}

void warnSheetOfEmptyCells(XParamBlock& block, const std::string& sheet, const char16_t* output) {
    constexpr WarningKind kind = WarningKind::sheetOfEmptyCells;
    addWarning(block, kind, sheet,
               formatUniResourceToString(sentenceOf(kind, WarningSentence::one), sheet.c_str(), output));
}

void warnChosenSheetWithoutCells(XParamBlock& block, const std::string& sheet, const char16_t* output) {
    constexpr WarningKind kind = WarningKind::chosenSheetWithoutCells;
    addWarning(block, kind, sheet,
               formatUniResourceToString(sentenceOf(kind, WarningSentence::one), sheet.c_str(), output));
}

// Told once a workbook: the workbook is its place.
void warnWorkbookWithoutCells(XParamBlock& block, const char16_t* output) {
    constexpr WarningKind kind = WarningKind::workbookWithoutCells;
    addWarning(block, kind, std::string(), formatUniResourceToString(sentenceOf(kind, WarningSentence::one), output));
}

void checkRelationshipsRead(const CRelationshipsTable& table, std::int32_t line, const char* unit) {
    if (partStateOf(table.relationshipsCode()) == PartState::damaged)
        raiseDamagedPart(table, table.relationshipsCode(), table.relationshipsPart(), line, unit);
}

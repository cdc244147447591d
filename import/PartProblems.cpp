#include "import/PartProblems.h"

#include <algorithm>
#include <climits>

#include "foundation/CFail.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/TextFormat.h"
#include "model/params/XParamBlock.h"
#include "package/CRelationshipsTable.h"
#include "package/PartState.h"

namespace {
constexpr const char* kUnit = "BPartProblems";
constexpr std::uint16_t kTablesKeptText = 30306;  // "tables nested more than %d deep were kept as paragraphs ..."
constexpr std::uint16_t kFormulasText = 30308;  // "%d formula cells hold no stored result ..., in the sheet \"%s\" at %s; ..."
constexpr std::uint16_t kFormulaText = 30309;   // "a formula cell in the sheet \"%s\" at %s holds no stored result ..."
constexpr std::uint16_t kEmbeddedPartsLeftOutText = 30832;  // "the embedded document '%s' was read without ..."
constexpr std::int32_t kWarningUnits = 2048;

// The sentences that tell a part left out, one row for each role of a part without content: the part
// damaged, missing though a relationship names it, or refused by the XML read ("since %u").
struct LossSentences {
    PartRole role;
    std::uint16_t damaged;
    std::uint16_t missing;
    std::uint16_t refused;
};
constexpr LossSentences kLossSentences[] = {
    // "... left out with the formatting it holds; the text is whole"
    {PartRole::formatting, 30300, 30628, 30307},
    // "... left out with the formatting and the list labels its styles held; paragraphs that take a style
    // from it may have lost their list labels"
    {PartRole::listStyles, 30820, 30821, 30822},
    // "... left out with the document's properties it holds (its author, title and dates); the text and its
    // formatting are whole"
    {PartRole::properties, 30823, 30824, 30825},
    // "the embedded document '%s' ... was left out with its text"
    {PartRole::embeddedDocument, 30826, 30827, 30828},
};

const LossSentences& lossSentencesOf(PartRole role) {
    for (const LossSentences& row : kLossSentences) {
        if (row.role == role) return row;
    }
    return kLossSentences[0];  // a content part is never left out; formatting is the least it could be
}

// Adds the warning line to the block's, one line each.
void addWarningLine(XParamBlock& block, const char16_t* line) {
    std::u16string warnings = block.warningText != nullptr ? std::u16string(block.warningText) + u"\n" : std::u16string();
    // A line is told once, however often its part was looked at.
    std::u16string listed = u"\n";
    listed += warnings;
    std::u16string thisLine = u"\n";
    thisLine += line;
    thisLine += u'\n';
    if (block.warningText != nullptr && listed.find(thisLine) != std::u16string::npos)
        return;
    warnings += line;
    char16_t* kept = duplicateWString(warnings.c_str());
    throwIfNull(kept, __LINE__, kUnit);
    freeMemory(block.warningText);
    block.warningText = kept;
}

// Adds the warning of the text for the part to the block's.
void addPartWarning(XParamBlock& block, std::uint16_t text, const std::string& part) {
    char16_t line[kWarningUnits];
    addWarningLine(block, formatUniResource(line, text, part.c_str()));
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
    if (role == PartRole::content || isDamagedPackage(code)) raiseDamagedPart(package, code, part, line, unit);
    const XmlReadRefusal* refusal = code == kXmlRefusedCode ? package.xmlRefusalOf(part) : nullptr;
    // A part whose XML the read refused is told with what was refused (an entity, too deep a nesting...).
    if (refusal != nullptr) warnPartLeftOutSince(block, part, role, xmlRefusalReason(*refusal));
    else warnPartLeftOut(block, part, role);
    return false;
}

void warnPartLeftOut(XParamBlock& block, const std::string& part, PartRole role) {
    addPartWarning(block, lossSentencesOf(role).damaged, part);
}

void warnPartMissing(XParamBlock& block, const std::string& part, PartRole role) {
    addPartWarning(block, lossSentencesOf(role).missing, part);
}

void warnPartLeftOutSince(XParamBlock& block, const std::string& part, PartRole role, const std::u16string& reason) {
    char16_t line[kWarningUnits];
    addWarningLine(block, formatUniResource(line, lossSentencesOf(role).refused, part.c_str(), reason.c_str()));
}

void warnEmbeddedDocumentPartsLeftOut(XParamBlock& block, const std::string& part) {
    addPartWarning(block, kEmbeddedPartsLeftOutText, part);
}

void warnTablesKeptAsParagraphs(XParamBlock& block, int levelsHeld) {
    char16_t line[kWarningUnits];
    addWarningLine(block, formatUniResource(line, kTablesKeptText, levelsHeld, levelsHeld));
}

void warnFormulasWithoutResult(XParamBlock& block, std::int64_t count, const std::string& sheet,
                               const std::string& cell) {
    char16_t line[kWarningUnits];
    if (count == 1) {
        addWarningLine(block, formatUniResource(line, kFormulaText, sheet.c_str(), cell.c_str()));
        return;
    }
    // A count past what the message shows is shown as its largest.
    const auto shown = static_cast<std::int32_t>(std::min<std::int64_t>(count, INT32_MAX));
    addWarningLine(block, formatUniResource(line, kFormulasText, shown, sheet.c_str(), cell.c_str()));
}

void checkRelationshipsRead(const CRelationshipsTable& table, std::int32_t line, const char* unit) {
    if (partStateOf(table.relationshipsCode()) == PartState::damaged)
        raiseDamagedPart(table, table.relationshipsCode(), table.relationshipsPart(), line, unit);
}

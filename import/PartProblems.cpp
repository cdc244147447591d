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
constexpr std::uint16_t kLeftOutText = 30300;  // "the part '%s' is damaged and was left out: ..."
constexpr std::uint16_t kMissingText = 30628;  // "the part '%s' of its package is missing, and the formatting ..."
constexpr std::uint16_t kTablesKeptText = 30306;  // "tables nested more than %d deep were kept as paragraphs ..."
constexpr std::uint16_t kRefusedText = 30307;  // "the part '%s' of its package was left out ..., since %u; ..."
constexpr std::uint16_t kFormulasText = 30308;  // "%d formula cells hold no stored result ..., in the sheet \"%s\" at %s; ..."
constexpr std::uint16_t kFormulaText = 30309;   // "a formula cell in the sheet \"%s\" at %s holds no stored result ..."
constexpr std::int32_t kWarningUnits = 2048;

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

// A part whose XML the read refused is told with what was refused (an entity, too deep a nesting...).
void warnPartRefused(XParamBlock& block, const std::string& part, const XmlReadRefusal& refusal) {
    char16_t line[kWarningUnits];
    addWarningLine(block, formatUniResource(line, kRefusedText, part.c_str(), xmlRefusalReason(refusal).c_str()));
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
    if (refusal != nullptr) warnPartRefused(block, part, *refusal);
    else warnPartLeftOut(block, part);
    return false;
}

void warnPartLeftOut(XParamBlock& block, const std::string& part) { addPartWarning(block, kLeftOutText, part); }

void warnPartMissing(XParamBlock& block, const std::string& part) { addPartWarning(block, kMissingText, part); }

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

#include "import/spreadsheet/MissingPartReason.h"

#include <cstdint>

#include "foundation/language/UIStrings.h"
#include "foundation/text/TextFormat.h"
#include "package/CRelationship.h"

namespace {

constexpr std::uint16_t kMissingSheetText = 30635;       // "the part '%s' of the workbook is missing: ... the sheet '%s'"
constexpr std::uint16_t kUnknownSheetIdText = 30636;     // "the part of the sheet '%s' is missing: ... the relationship '%s' ..."
constexpr std::uint16_t kSheetWithoutIdText = 30643;  // "the part of the sheet '%s' cannot be found: ... no relationship"
constexpr std::uint16_t kSheetLinkText = 30644;       // "... the relationship '%s', whose target '%s' is a link ..."
constexpr std::uint16_t kSheetNoPartText = 30645;     // "... whose target '%s' names no part inside the package ..."
constexpr std::uint16_t kMissingStylesText = 30637;      // "the part '%s' of the workbook is missing: ... as its styles ..."
constexpr std::uint16_t kMissingWorkbookRelsText = 30638;  // "the part '%s' of the workbook is missing: it names the parts ..."

}  // namespace

std::u16string missingSheetPartReason(const std::string& part, const std::string& sheetName) {
    return formatUniResourceToString(kMissingSheetText, part.c_str(), sheetName.c_str());
}

std::u16string unknownSheetRelationshipReason(const std::string& sheetName, const std::string& relationshipId) {
    return formatUniResourceToString(kUnknownSheetIdText, sheetName.c_str(), relationshipId.c_str());
}

std::u16string sheetWithoutRelationshipReason(const std::string& sheetName) {
    return formatUniResourceToString(kSheetWithoutIdText, sheetName.c_str());
}

std::u16string sheetTargetOutsideReason(const std::string& sheetName, const std::string& relationshipId,
                                        std::int16_t mode, const std::string& target) {
    const std::uint16_t text = mode == CRelationship::kExternal ? kSheetLinkText : kSheetNoPartText;
    return formatUniResourceToString(text, sheetName.c_str(), relationshipId.c_str(), target.c_str());
}

std::u16string missingStylesReason(const std::string& part) {
    return formatUniResourceToString(kMissingStylesText, part.c_str());
}

std::u16string missingWorkbookRelationshipsReason(const std::string& part) {
    return formatUniResourceToString(kMissingWorkbookRelsText, part.c_str());
}

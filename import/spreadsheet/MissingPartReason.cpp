#include "import/spreadsheet/MissingPartReason.h"

#include <cstdint>

#include "foundation/language/UIStrings.h"
#include "foundation/text/TextFormat.h"
#include "package/CRelationship.h"
#include "resources/UIStringIds.h"

std::u16string missingSheetPartReason(const std::string& part, const std::string& sheetName) {
    return formatUniResourceToString(uistring::kMissingSheetPartReason, part.c_str(), sheetName.c_str());
}

std::u16string unknownSheetRelationshipReason(const std::string& sheetName, const std::string& relationshipId) {
    return formatUniResourceToString(uistring::kUnknownSheetRelationshipReason, sheetName.c_str(),
                                     relationshipId.c_str());
}

std::u16string sheetWithoutRelationshipReason(const std::string& sheetName) {
    return formatUniResourceToString(uistring::kSheetWithoutRelationshipReason, sheetName.c_str());
}

std::u16string sheetTargetOutsideReason(const std::string& sheetName, const std::string& relationshipId,
                                        std::int16_t mode, const std::string& target) {
    const std::uint16_t text =
        mode == CRelationship::kExternal ? uistring::kSheetLinkReason : uistring::kSheetOutsidePackageReason;
    return formatUniResourceToString(text, sheetName.c_str(), relationshipId.c_str(), target.c_str());
}

std::u16string missingStylesReason(const std::string& part) {
    return formatUniResourceToString(uistring::kMissingStylesPartReason, part.c_str());
}

std::u16string missingWorkbookRelationshipsReason(const std::string& part) {
    return formatUniResourceToString(uistring::kMissingWorkbookRelationshipsReason, part.c_str());
}

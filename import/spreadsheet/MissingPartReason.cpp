#include "import/spreadsheet/MissingPartReason.h"

#include <cstdint>

#include "foundation/language/UIStrings.h"
#include "foundation/text/TextFormat.h"

namespace {

constexpr std::uint16_t kMissingSheetText = 30635;       // "the part '%s' of the workbook is missing: ... the sheet '%s'"
constexpr std::uint16_t kUnknownSheetIdText = 30636;     // "the part of the sheet '%s' is missing: ... the relationship '%s' ..."
constexpr std::uint16_t kMissingStylesText = 30637;      // "the part '%s' of the workbook is missing: ... as its styles ..."
constexpr std::uint16_t kMissingWorkbookRelsText = 30638;  // "the part '%s' of the workbook is missing: it names the parts ..."

}  // namespace

std::u16string missingSheetPartReason(const std::string& part, const std::string& sheetName) {
    return formatUniResourceToString(kMissingSheetText, part.c_str(), sheetName.c_str());
}

std::u16string unknownSheetRelationshipReason(const std::string& sheetName, const std::string& relationshipId) {
    return formatUniResourceToString(kUnknownSheetIdText, sheetName.c_str(), relationshipId.c_str());
}

std::u16string missingStylesReason(const std::string& part) {
    return formatUniResourceToString(kMissingStylesText, part.c_str());
}

std::u16string missingWorkbookRelationshipsReason(const std::string& part) {
    return formatUniResourceToString(kMissingWorkbookRelsText, part.c_str());
}

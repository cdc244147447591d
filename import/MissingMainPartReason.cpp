#include "import/MissingMainPartReason.h"

#include <cstdint>

#include "foundation/language/UIStrings.h"
#include "foundation/text/TextFormat.h"
#include "resources/UIStringIds.h"

namespace {

struct MissingMainPartTexts {
    std::uint16_t named;         // the package names the missing part as its main part
    std::uint16_t conventional;  // the package names no main part, and the conventional one is missing
};

constexpr MissingMainPartTexts kDocumentTexts = {uistring::kNamedMainDocumentMissing,
                                                 uistring::kConventionalMainDocumentMissing};
constexpr MissingMainPartTexts kWorkbookTexts = {uistring::kNamedWorkbookMissing,
                                                 uistring::kConventionalWorkbookMissing};

}  // namespace

std::u16string missingMainPartReason(MainPartKind kind, const MainPartName& name) {
    const MissingMainPartTexts& texts = kind == MainPartKind::workbook ? kWorkbookTexts : kDocumentTexts;
    return formatUniResourceToString(name.named ? texts.named : texts.conventional, name.path.c_str());
}

#include "import/MissingMainPartReason.h"

#include <cstdint>

#include "foundation/language/UIStrings.h"
#include "foundation/text/TextFormat.h"

namespace {

struct MissingMainPartTexts {
    std::uint16_t named;         // "it is damaged: the part '%s' of its package is missing: the package names it as ..."
    std::uint16_t conventional;  // "it is damaged: its package holds no ...: the part '%s' is missing, and ..."
};

constexpr MissingMainPartTexts kDocumentTexts = {30639, 30640};
constexpr MissingMainPartTexts kWorkbookTexts = {30641, 30642};

}  // namespace

std::u16string missingMainPartReason(MainPartKind kind, const MainPartName& name) {
    const MissingMainPartTexts& texts = kind == MainPartKind::workbook ? kWorkbookTexts : kDocumentTexts;
    return formatUniResourceToString(name.named ? texts.named : texts.conventional, name.path.c_str());
}

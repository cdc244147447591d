#include "import/PackageFamily.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/translators/FileNameExtension.h"
#include "import/PartContentTypes.h"
#include "import/docx/PartDocument.h"
#include "package/CRelationshipsTable.h"
#include "package/PartState.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

struct KindSigns {
    // Where the other kind's main part conventionally lies: a package that holds it is that kind's.
    const char* otherKindMainPart;
    // Words of the main part's content type ("...wordprocessingml.document.main+xml",
    // "application/vnd.ms-excel.sheet.macroEnabled.main+xml").
    std::array<std::string_view, 2> contentTypeWords;
    std::array<const char*, 4> extensions;
};

constexpr KindSigns kDocumentSigns = {"xl/workbook.xml", {"wordprocessingml", "ms-word"}, {"docx", "docm", "dotx", "dotm"}};
constexpr KindSigns kWorkbookSigns = {"word/document.xml", {"spreadsheetml", "ms-excel"}, {"xlsx", "xlsm", "xltx", "xltm"}};

bool holdsPart(CRelationshipsTable& package, const char* part) {
    xmlDoc* parsed = nullptr;
    xmlNode* root = nullptr;
    const std::int16_t code = package.parsePartRoot(part, &parsed, &root);
    const PartDocument document(parsed);
    return partStateOf(code) != PartState::missing;
}

}  // namespace

bool isPackageOfKind(CRelationshipsTable& package, const PascalWString& fileName, const std::string& mainPart,
                     MainPartKind kind) {
    const KindSigns& signs = kind == MainPartKind::workbook ? kWorkbookSigns : kDocumentSigns;
    // Content types that are missing or cannot be read give none: the extension decides.
    if (const std::optional<std::string> type = PartContentTypes::readFrom(package).overrideFor(mainPart)) {
        for (std::string_view word : signs.contentTypeWords)
            if (type->find(word) != std::string::npos) return true;
        return false;
    }
    return hasExtensionAmong(fileName, signs.extensions) && !holdsPart(package, signs.otherKindMainPart);
}

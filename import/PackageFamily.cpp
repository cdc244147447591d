#include "import/PackageFamily.h"

#include <strings.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/translators/FileNameExtension.h"
#include "import/docx/PartDocument.h"
#include "package/CRelationshipsTable.h"
#include "package/PartState.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

constexpr const char* kContentTypesPart = "[Content_Types].xml";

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

// The content type the package's content types give the part by name, if any. Content types that are
// missing or cannot be read give none: the extension decides.
std::optional<std::string> contentTypeOf(CRelationshipsTable& package, const std::string& part) {
    xmlDoc* parsed = nullptr;
    xmlNode* root = nullptr;
    if (package.parsePart(kContentTypesPart, &parsed, &root) != 0) return std::nullopt;
    const PartDocument types(parsed);
    const std::string partName = "/" + part;
    for (const xmlNode* child = root != nullptr ? root->children : nullptr; child != nullptr; child = child->next) {
        if (!xmlIsElement(child, nullptr, "Override")) continue;
        std::int16_t present = 0;
        // Part names compare without regard to case. The attribute reader's buffer is shared: the name is
        // compared before the type is read.
        const char* name = xmlGetAttrString(child, nullptr, "PartName", &present);
        if (name == nullptr || strcasecmp(name, partName.c_str()) != 0) continue;
        const char* type = xmlGetAttrString(child, nullptr, "ContentType", &present);
        return type != nullptr ? std::optional<std::string>(type) : std::nullopt;
    }
    return std::nullopt;
}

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
    if (const std::optional<std::string> type = contentTypeOf(package, mainPart)) {
        for (std::string_view word : signs.contentTypeWords)
            if (type->find(word) != std::string::npos) return true;
        return false;
    }
    return hasExtensionAmong(fileName, signs.extensions) && !holdsPart(package, signs.otherKindMainPart);
}

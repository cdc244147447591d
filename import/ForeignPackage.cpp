#include "import/ForeignPackage.h"

#include <cstdint>
#include <string_view>

#include "engine/translators/ForeignTypes.h"
#include "import/PartContentTypes.h"
#include "foundation/memory/Memory.h"
#include "package/CRelationshipsTable.h"
#include "resources/UIStringIds.h"

namespace {

struct ForeignKind {
    std::string_view mediaType;
    std::uint16_t kind;
};

constexpr ForeignKind kOpenDocumentKinds[] = {
    {"application/vnd.oasis.opendocument.text", uistring::kOpenDocumentTextKind},
    {"application/vnd.oasis.opendocument.spreadsheet", uistring::kOpenDocumentSpreadsheetKind},
    {"application/vnd.oasis.opendocument.presentation", uistring::kOpenDocumentPresentationKind},
};

// Main parts of other documents in an Office package, by their media type (in lower case).
constexpr ForeignKind kForeignMainParts[] = {
    {"application/vnd.ms-excel.sheet.binary.macroenabled.main", uistring::kExcelBinaryWorkbookKind},
};

bool holdsPart(CRelationshipsTable& package, const char* part, std::string* bytes) {
    void* buffer = nullptr;
    std::int32_t size = 0;
    if (package.readPart(part, &buffer, &size) != 0) return false;
    if (bytes != nullptr) bytes->assign(static_cast<const char*>(buffer), static_cast<std::size_t>(size));
    freeMemory(buffer);
    return true;
}

}  // namespace

std::optional<std::u16string> foreignPackageReason(CRelationshipsTable& package) {
    if (holdsPart(package, "[Content_Types].xml", nullptr)) return std::nullopt;
    std::string mediaType;
    if (holdsPart(package, "mimetype", &mediaType)) {
        for (const ForeignKind& known : kOpenDocumentKinds)
            if (mediaType.starts_with(known.mediaType) &&
                (mediaType.size() == known.mediaType.size() || mediaType[known.mediaType.size()] == '-'))
                return foreignKindReason(known.kind);
    }
    // The folders of an Office package: one that lost its main part still holds some of them.
    if (package.holdsPartUnder({"_rels/", "word/", "xl/", "docProps/", "customXml/"})) return std::nullopt;
    return foreignKindReason(uistring::kZipWithoutOfficeDocumentKind);
}

std::optional<std::u16string> foreignMainPartReason(CRelationshipsTable& package, const std::string& mainPart) {
    const std::optional<std::string> type = PartContentTypes::readFrom(package).typeOf(mainPart);
    if (!type) return std::nullopt;
    const std::string mediaType = mediaTypeOf(*type);
    for (const ForeignKind& known : kForeignMainParts)
        if (mediaType == known.mediaType) return foreignKindReason(known.kind);
    return std::nullopt;
}

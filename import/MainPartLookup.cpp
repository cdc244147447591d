#include "import/MainPartLookup.h"

#include "foundation/CFail.h"
#include "import/ForeignPackage.h"
#include "import/MissingMainPartReason.h"
#include "package/CRelationshipsTable.h"
#include "package/PackageParts.h"
#include "package/PartState.h"

namespace {

std::int16_t parseMainPart(CRelationshipsTable& package, const std::string& path, MainPartParse parse,
                           const XmlElementEnd* elementEnd, xmlDoc** parsed, xmlNode** root) {
    if (parse == MainPartParse::rootOnly) return package.parsePartRootStart(path.c_str(), parsed, root);
    if (elementEnd != nullptr) return package.parsePartTellingElementEnds(path.c_str(), parsed, root, *elementEnd);
    return package.parsePart(path.c_str(), parsed, root);
}

}  // namespace

MainPart findMainPart(CRelationshipsTable& package, const char* conventionalPath, MainPartKind kind,
                      MainPartParse parse, const char* unit, const XmlElementEnd* elementEnd) {
    const MainPartName name = mainPartName(package, conventionalPath);
    xmlDoc* parsed = nullptr;
    xmlNode* root = nullptr;
    const std::int16_t code = parseMainPart(package, name.path, parse, elementEnd, &parsed, &root);
    if (code == 0) return MainPart{PartDocument(parsed), root, name.path};
    if (partStateOf(code) == PartState::damaged) {
        if (std::optional<std::u16string> foreign = foreignMainPartReason(package, name.path))
            throwFailWithReason(code, __LINE__, unit, *foreign);
        raiseDamagedPart(package, code, name.path, __LINE__, unit);
    }
    if (!name.named) {
        if (std::optional<std::u16string> foreign = foreignPackageReason(package))
            throwFailWithReason(code, __LINE__, unit, *foreign);
    }
    throwFailWithReason(code, __LINE__, unit, missingMainPartReason(kind, name));
}

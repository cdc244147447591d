#include "import/MainPartLookup.h"

#include "engine/translators/TranslatorRequest.h"
#include "foundation/CFail.h"
#include "import/ForeignPackage.h"
#include "import/MissingMainPartReason.h"
#include "package/CRelationshipsTable.h"
#include "package/PackageParts.h"
#include "package/DamagedPart.h"
#include "package/PartState.h"

namespace {

std::int16_t parseMainPart(CRelationshipsTable& package, const std::string& path, MainPartParse parse,
                           const XmlElementEnd* elementEnd, XmlAttributeSkip skip, xmlDoc** parsed, xmlNode** root) {
    if (parse == MainPartParse::rootOnly) return package.parsePartRootStart(path.c_str(), parsed, root);
    if (elementEnd != nullptr || skip)
        return package.parseMainPartTellingElementEnds(path.c_str(), parsed, root,
                                                       elementEnd != nullptr ? *elementEnd : XmlElementEnd{}, skip);
    return package.parsePart(path.c_str(), parsed, root);
}

}  // namespace

MainPart findMainPart(CRelationshipsTable& package, const char* conventionalPath, MainPartKind kind,
                      MainPartParse parse, const char* unit, const XmlElementEnd* elementEnd, XmlAttributeSkip skip) {
    const MainPartName name = mainPartName(package, conventionalPath);
    xmlDoc* parsed = nullptr;
    xmlNode* root = nullptr;
    const std::int16_t code = parseMainPart(package, name.path, parse, elementEnd, skip, &parsed, &root);
    if (code == 0) return MainPart{PartDocument(parsed), root, name.path};
    if (partStateOf(code) == PartState::damaged) {
        if (std::optional<std::u16string> foreign = foreignMainPartReason(package, name.path))
            throwFailOfKind(code, FailureKind::unknownFormat, __LINE__, unit, *foreign);
        // Told as the look that tells what the package is tells it: the file cannot be read, for the reason
        // the part's own fault gives. The look reads only as far as the root's start tag, so most damage is
        // found here. A lack of memory is no damage: it passes on as one.
        raiseIfLackOfMemory(package, code, name.path, __LINE__, unit);
        throwFailOfKind(result::kErrInaccessible, damagedPartKind(package, code, name.path), __LINE__, unit,
                        damagedPartReason(package, code, name.path));
    }
    if (!name.named) {
        if (std::optional<std::u16string> foreign = foreignPackageReason(package))
            throwFailOfKind(code, FailureKind::unknownFormat, __LINE__, unit, *foreign);
    }
    // A main part its relationships name and the package lacks is damage; one at no named place, a
    // package of another kind.
    throwFailOfKind(code, name.named ? FailureKind::damaged : FailureKind::unknownFormat, __LINE__, unit,
                    missingMainPartReason(kind, name));
}
